// The siren's tone: the Y key and the pair of buttons beside the siren swap the wail for the yelp
// and back, the vehicle's siren takes the tone chosen when it is switched on, and the buttons show
// only the tone that can be chosen.
#include <gtest/gtest.h>

#include "game/driving/siren_trigger.h"
#include "platform/vehicle/siren_lights.h"
#include "tests/world/driving_scene_fixture.h"

namespace ll {
namespace {

class SirenToneTest : public DrivingSceneTest {
 protected:
  SirenLights& siren() { return *scene().FindFirstOfType<SirenLights>(); }
  bool Shown(const char* path) { return scene().FindByPath(path)->activeInHierarchy(); }
  void TapToneKey() {
    bool tap = true;
    engine_->onInput = [&] {
      engine_->input().SetKey(SirenTrigger::kToneKey, tap);
      tap = false;
    };
    Run(0.05f);
    engine_->onInput = nullptr;
  }
};

TEST_F(SirenToneTest, TheKeyAndTheButtonsSwapTheWailForTheYelpAndBack) {
  EXPECT_FALSE(siren().yelp);
  EXPECT_TRUE(Shown("Canvas/sirenyelp"));
  EXPECT_FALSE(Shown("Canvas/sirenwail"));
  TapToneKey();
  EXPECT_TRUE(siren().yelp);
  EXPECT_FALSE(Shown("Canvas/sirenyelp"));
  EXPECT_TRUE(Shown("Canvas/sirenwail"));
  // Switched on, the siren sounds the tone chosen; the key swaps it back while it sounds.
  GameObject* controls = scene().FindByName("SirenControls");
  ASSERT_NE(controls, nullptr);
  ASSERT_TRUE(engine_->CallOperation(*controls, "SirenOn"));
  EXPECT_EQ(siren().mode, SirenLights::kOn);
  EXPECT_TRUE(siren().yelp);
  TapToneKey();
  EXPECT_FALSE(siren().yelp);
  EXPECT_TRUE(Shown("Canvas/sirenyelp"));
  ASSERT_TRUE(engine_->CallOperation(*controls, "Yelp"));
  EXPECT_TRUE(siren().yelp);
  ASSERT_TRUE(engine_->CallOperation(*controls, "Wail"));
  EXPECT_FALSE(siren().yelp);
}

}  // namespace
}  // namespace ll
