// The settings record: its setters' ranges, the handling behaviour reaching the vehicles, and
// its section of the state dump.
#include "platform/vehicle/vehicle_settings.h"

#include <gtest/gtest.h>

#include "platform/console/state_dump.h"
#include "tests/vehicle/vehicle_scene_fixture.h"

namespace ll {
namespace {

// Exercises the settings record alone and then inside an engine. Alone, each setter must take the
// numbers in its range and refuse those outside it. Inside an engine, the record is fetched
// through VehicleSettingsOf and must outlast a scene load, and changes to it have to show in the
// state dump and, once frames have run, in the tuning of spawned vehicles.
TEST(VehicleSettingsTest, SettersTakeOnlyNumbersThatNameSomething) {
  VehicleSettings s;
  struct Case {
    bool (VehicleSettings::*set)(int);
    int VehicleSettings::*field;
    int first, last;
  };
  for (const Case& c : {Case{&VehicleSettings::SetMobileController, &VehicleSettings::mobileController, 0, 3},
                        Case{&VehicleSettings::SetBehavior, &VehicleSettings::behaviorIndex, 0, 2},
                        Case{&VehicleSettings::SetController, &VehicleSettings::controllerIndex, 0, 5}}) {
    for (int n = c.first; n <= c.last; ++n) {
      EXPECT_TRUE((s.*c.set)(n));
      EXPECT_EQ(s.*c.field, n);
    }
    // The loop above leaves the field at its last valid number, and a refused call must keep it:
    // SetBehavior turns down -1, 3 and 1000 while the field stays 2.
    for (int bad : {c.first - 1, c.last + 1, 1000}) {
      EXPECT_FALSE((s.*c.set)(bad));
      EXPECT_EQ(s.*c.field, c.last) << bad;
    }
  }
}

TEST_F(VehicleSceneTest, SettingsOutlastTheSceneAndShowInTheDump) {
  Load();
  VehicleSettings& s = VehicleSettingsOf(*engine_);
  s.SetMobileController(1);
  s.gyroSensitivity = 0.4f;
  s.SetController(2);
  // Loads the scene anew in the same engine, so values kept with the scene would be back at their
  // defaults in the dump.
  ASSERT_TRUE(engine_->LoadSceneNow(0));
  engine_->Frame(kFrame);
  const nlohmann::json dump = DumpState(*engine_);
  ASSERT_TRUE(dump.contains("vehicleSettings"));
  const auto& section = dump["vehicleSettings"];
  EXPECT_EQ(section["mobileController"], 1);
  EXPECT_FLOAT_EQ(section["gyroSensitivity"].get<float>(), 0.4f);
  EXPECT_FLOAT_EQ(section["buttonSensitivity"].get<float>(), VehicleSettings::kDefaultButtonSensitivity);
  EXPECT_EQ(section["behaviorIndex"], 0);
  EXPECT_EQ(section["controllerIndex"], 2);
}

TEST_F(VehicleSceneTest, BehaviourReachesTheVehicleOnTheMove) {
  Load();
  VehicleController& v = Spawn(2);
  VehicleSettings& s = VehicleSettingsOf(*engine_);
  ASSERT_TRUE(s.SetBehavior(int(HandlingPreset::Drift)));
  // The vehicle takes up a new behaviour while frames run, so the tuning is not read straight
  // after the setter.
  Run(kFrame * 2);
  EXPECT_EQ(v.dynamics()->tuning().handlingPreset, HandlingPreset::Drift);
  EXPECT_LT(v.dynamics()->tuning().handling.rearGrip, 1);
  // A vehicle made later starts with the behaviour in force.
  VehicleController& later = Spawn(3, Vec3(10, 0.1f, 0));
  EXPECT_EQ(later.dynamics()->tuning().handlingPreset, HandlingPreset::Drift);
  s.SetBehavior(int(HandlingPreset::Grip));
  Run(kFrame * 2);
  // Back on Grip the scale must equal the default again, so nothing of Drift's lowered rear grip
  // stays behind.
  EXPECT_EQ(v.dynamics()->tuning().handling, HandlingScale{});
}

}  // namespace
}  // namespace ll
