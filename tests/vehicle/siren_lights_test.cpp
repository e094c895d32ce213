// The siren lamps of a vehicle template: dark when off, red and blue in turn when on, stopped by
// a pause.
#include "platform/vehicle/siren_lights.h"

#include <gtest/gtest.h>

#include "tests/vehicle/vehicle_scene_fixture.h"

namespace ll {
namespace {

bool Lit(GameObject* lamp) { return lamp->light->on && lamp->renderer->visible; }

TEST_F(VehicleSceneTest, SirenFlashesRedAndBlueInTurn) {
  Load();
  VehicleController& v = Spawn(1);
  auto* siren = v.gameObject()->GetComponent<SirenLights>();
  ASSERT_NE(siren, nullptr);
  GameObject* red = v.gameObject()->FindChild("SirenBar/SirenRed");
  GameObject* blue = v.gameObject()->FindChild("SirenBar/SirenBlue");
  ASSERT_TRUE(red && blue && red->light && blue->light);
  EXPECT_FALSE(red->light->on || blue->light->on);

  siren->SetMode(SirenLights::kOn);
  EXPECT_TRUE(Lit(red));
  EXPECT_FALSE(Lit(blue));
  int swaps = 0;
  bool redWasLit = true;
  for (int frame = 0; frame < 60; ++frame) {  // one second
    Run(kFrame);
    EXPECT_NE(Lit(red), Lit(blue)) << "exactly one colour lit, frame " << frame;
    if (Lit(red) != redWasLit) ++swaps;
    redWasLit = Lit(red);
  }
  EXPECT_GE(swaps, 3);
  EXPECT_LE(swaps, 4);

  // SirenOn twice keeps flashing; a pause holds the colour.
  siren->SetMode(SirenLights::kOn);
  engine_->SetTimeScale(0);
  const bool redBefore = Lit(red);
  Run(1);
  EXPECT_EQ(Lit(red), redBefore);
  engine_->SetTimeScale(1);

  siren->SetMode(SirenLights::kOff);
  EXPECT_FALSE(Lit(red) || Lit(blue));
  // Switched through the field, as a script would.
  siren->mode = SirenLights::kOn;
  Run(kFrame);
  EXPECT_TRUE(Lit(red) || Lit(blue));
  siren->mode = SirenLights::kOff;
  Run(kFrame);
  EXPECT_FALSE(red->light->on || blue->light->on);
}

}  // namespace
}  // namespace ll
