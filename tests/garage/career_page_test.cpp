// The career page reads what deliveries stored: the count, the average of every rated delivery,
// the vehicle most used, and the best rating of each job under the job's place; before any
// delivery, that no job is finished yet.
#include "game/garage/career_page.h"

#include <gtest/gtest.h>

#include "game/register_game_types.h"
#include "platform/engine/engine.h"

namespace ll {
namespace {

TEST(CareerPageTest, ShowsCountsAverageVehicleAndEachJobsBest) {
  EngineOptions options;
  options.dataDir = LL_DATA_DIR;
  options.echoLog = false;
  options.seed = 1;
  Engine engine(options, RegisterAllTypes);
  ASSERT_TRUE(engine.LoadSceneNow(0)) << engine.log().lines().back().text;
  const std::string fresh = CareerPage::Text(*engine.scene(), engine.store());
  // Before the first delivery the page says so, and counts nothing that reads as broken.
  EXPECT_EQ(fresh.rfind("No jobs finished yet\n", 0), 0u) << fresh;
  EXPECT_EQ(fresh.find("none yet"), std::string::npos) << fresh;
  EXPECT_EQ(fresh.find("Patients delivered"), std::string::npos) << fresh;
  EXPECT_NE(fresh.find("School: not yet"), std::string::npos);

  for (auto [key, value] : {std::pair{"jobsDone", 7},
                            {"jobsRated", 6},
                            {"jobStarsSum", 25},
                            {"jobStars4", 5},
                            {"jobStars8", 2},
                            {"jobsByCar1", 2},
                            {"jobsByCar3", 5}})
    engine.store().SetInt(key, value);
  const std::string page = CareerPage::Text(*engine.scene(), engine.store());
  EXPECT_NE(page.find("Patients delivered: 7\nAverage rating: 4.2 stars\n"), std::string::npos) << page;
  EXPECT_NE(page.find("(5)"), std::string::npos) << "slot 3, used five times";
  EXPECT_NE(page.find("School: \u2605\u2605\u2605\u2605\u2605\n"), std::string::npos);
  EXPECT_NE(page.find("Factory: \u2605\u2605\u2606\u2606\u2606\n"), std::string::npos);
}

}  // namespace
}  // namespace ll
