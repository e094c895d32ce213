// The career page reads what deliveries stored: the count, the average of every rated delivery,
// the vehicle most used, and the best rating of each job under the job's place.
#include <gtest/gtest.h>

#include "game/garage/career_page.h"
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
  EXPECT_NE(fresh.find("Patients delivered: 0\nAverage rating: none yet\nVehicle used most: none yet"), std::string::npos) << fresh;
  EXPECT_NE(fresh.find("School: not yet"), std::string::npos);

  for (auto [key, value] : {std::pair{"jobsDone", 7}, {"jobsRated", 6}, {"jobStarsSum", 25}, {"jobStars4", 5},
                            {"jobStars8", 2}, {"jobsByCar1", 2}, {"jobsByCar3", 5}})
    engine.store().SetInt(key, value);
  const std::string page = CareerPage::Text(*engine.scene(), engine.store());
  EXPECT_NE(page.find("Patients delivered: 7\nAverage rating: 4.2 stars\n"), std::string::npos) << page;
  EXPECT_NE(page.find("(5)"), std::string::npos) << "slot 3, used five times";
  EXPECT_NE(page.find("School: \u2605\u2605\u2605\u2605\u2605\n"), std::string::npos);
  EXPECT_NE(page.find("Factory: \u2605\u2605\u2606\u2606\u2606\n"), std::string::npos);
}

}  // namespace
}  // namespace ll
