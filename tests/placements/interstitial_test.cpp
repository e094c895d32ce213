// The interstitial asks whether the service's default placement is ready, not "video" itself,
// and then shows "video". A data folder of its own sets a default placement of another name.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "game/register_game_types.h"
#include "platform/engine/engine.h"
#include "tests/common/test_engine.h"

namespace ll {
namespace {

TEST(InterstitialTest, ReadinessIsThatOfTheDefaultPlacementAndTheShowIsOfVideo) {
  std::string pattern = (std::filesystem::temp_directory_path() / "ll-placements-XXXXXX").string();
  std::string dir = mkdtemp(pattern.data());
  std::ofstream(dir + "/config.json") << R"({"scenes": ["ads.json"], "gameId1": "1234567", "gameId2": "7654321",
                                            "ads": {"defaultPlacement": "house"}})";
  std::ofstream(dir + "/ads.json") << R"({"objects": [{"name": "Ads", "components": [{"type": "SimpleAds"}]}]})";
  {
    auto engineOwner = StartTestEngine({.dataDir = dir, .types = RegisterAllTypes});
    Engine& engine = *engineOwner;
    engine.adsSimulation()->SetReady("video", true);
    engine.adsSimulation()->SetReady("house", false);
    ASSERT_TRUE(engine.LoadSceneNow(0));
    engine.Frame(1.0f / 60);  // SimpleAds starts and asks once
    EXPECT_EQ(engine.adsSimulation()->shows("video"), 0);
    ASSERT_FALSE(engine.log().lines().empty());
    EXPECT_EQ(engine.log().lines().back().text, "Interstitial ad not ready at the moment! Please try again later!");

    GameObject& ads = *engine.scene()->FindByName("Ads");
    engine.adsSimulation()->SetReady("house", true);
    ASSERT_TRUE(engine.CallOperation(ads, "ShowInterstitialAd"));
    EXPECT_EQ(engine.adsSimulation()->shows("video"), 1);
    EXPECT_EQ(engine.adsSimulation()->shows("house"), 0) << "the show names \"video\", not the default placement";

    // The default placement ready and "video" not: the request goes out (no not-ready line) and
    // it is the service that turns it down.
    engine.adsSimulation()->SetReady("video", false);
    size_t lines = engine.log().total();
    ASSERT_TRUE(engine.CallOperation(ads, "ShowInterstitialAd"));
    EXPECT_EQ(engine.log().total(), lines);
    EXPECT_EQ(engine.adsSimulation()->shows("video"), 1);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ll
