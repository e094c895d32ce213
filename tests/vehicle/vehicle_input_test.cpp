// The player's devices reaching the player's vehicle: which device each controller setting reads,
// the on-screen button steering ramp, and fields left to scripts while no device is active.
#include "platform/vehicle/vehicle_input.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/input/input_state.h"
#include "platform/vehicle/vehicle_settings.h"
#include "tests/vehicle/vehicle_scene_fixture.h"

namespace ll {
namespace {

// Follows input from a device to a vehicle in two stages. ReadPlayerDrive is first called directly
// with a hand-filled InputState and settings, and gives back pedals and steering, or no value when
// the chosen device has nothing to say. Then a running scene shows keys reaching a
// VehicleController over several frames, where inputs set by a script hold until a device takes
// over. Steering by on-screen buttons builds on the previous steering value, so the caller feeds
// each result into the next call.
struct DeviceCase {
  const char* what;
  int controller;
  int mobileKind;
  std::function<void(InputState&)> press;
  PlayerDrive expected;
};

TEST(ReadPlayerDriveTest, EachControllerReadsItsOwnDevice) {
  // Pushing a stick up is negative, so RightY at -0.6 gives throttle 0.6 and LeftY at 0.4 gives
  // brake 0.4. A LeftX of 0.05 falls in the dead zone under setting 2 but passes unchanged under
  // setting 4.
  const DeviceCase cases[] = {
      {"keyboard W and D",
       0,
       0,
       [](InputState& in) { in.SetKey("W", true), in.SetKey("D", true); },
       {.throttle = 1, .steer = 1}},
      {"keyboard arrows and space",
       0,
       0,
       [](InputState& in) { in.SetKey("Down", true), in.SetKey("Left", true), in.SetKey("Space", true); },
       {.brake = 1, .steer = -1, .handbrake = 1}},
      {"pad triggers",
       2,
       0,
       [](InputState& in) { in.SetAxis("TriggerRight", 0.8f), in.SetAxis("LeftX", -0.5f), in.SetKey("PadA", true); },
       {.throttle = 0.8f, .steer = -0.5f, .handbrake = 1}},
      {"pad within its dead zone", 2, 0, [](InputState& in) { in.SetAxis("LeftX", 0.05f); }, {}},
      {"stick pad right stick up", 3, 0, [](InputState& in) { in.SetAxis("RightY", -0.6f); }, {.throttle = 0.6f}},
      {"stick pad ignores the triggers", 3, 0, [](InputState& in) { in.SetAxis("TriggerRight", 1); }, {}},
      {"wheel device full travel",
       4,
       0,
       [](InputState& in) { in.SetAxis("LeftX", 0.05f), in.SetAxis("TriggerLeft", 0.3f); },
       {.brake = 0.3f, .steer = 0.05f}},
      {"tilt scheme steers by the device",
       1,
       1,
       [](InputState& in) { in.tilt = 0.5f, in.SetKey("W", true); },
       {.throttle = 1, .steer = 0.5f * VehicleSettings::kDefaultGyroSensitivity}},
      {"joystick scheme",
       1,
       3,
       [](InputState& in) { in.SetAxis("LeftX", 0.7f), in.SetAxis("LeftY", 0.4f); },
       {.brake = 0.4f, .steer = 0.7f}},
      {"custom input reads nothing", 5, 0, [](InputState& in) { in.SetKey("W", true); }, {}},
      {"keyboard setting ignores the pad", 0, 0, [](InputState& in) { in.SetAxis("TriggerRight", 1); }, {}},
  };
  for (const DeviceCase& c : cases) {
    InputState in;
    c.press(in);
    VehicleSettings settings;
    settings.controllerIndex = c.controller;
    settings.mobileController = c.mobileKind;
    const auto drive = ReadPlayerDrive(in, settings, 0, 0.02f);
    // An expected value left at its defaults means no drive at all, not a drive of zeros. That
    // difference lets a caller tell an idle device from one that asks for nothing.
    if (c.expected == PlayerDrive{}) {
      EXPECT_FALSE(drive.has_value()) << c.what;
      continue;
    }
    ASSERT_TRUE(drive.has_value()) << c.what;
    EXPECT_FLOAT_EQ(drive->throttle, c.expected.throttle) << c.what;
    EXPECT_FLOAT_EQ(drive->brake, c.expected.brake) << c.what;
    EXPECT_FLOAT_EQ(drive->steer, c.expected.steer) << c.what;
    EXPECT_FLOAT_EQ(drive->handbrake, c.expected.handbrake) << c.what;
  }
}

// Counts the 0.02 s steps from centre to full right, first at the default sensitivity and then at
// 2, and compares the two counts.
TEST(ReadPlayerDriveTest, OnScreenButtonsSwingTheWheelAtTheButtonSensitivity) {
  InputState in;
  in.SetKey("Right", true);
  VehicleSettings settings;
  settings.controllerIndex = int(InputController::Mobile);
  settings.mobileController = int(MobileController::TouchScreen);
  float steer = 0;
  int steps = 0;
  // The limit of 1000 ends the loop if the steering never gets to 1.
  while (steer < 1 && steps < 1000) {
    steer = ReadPlayerDrive(in, settings, steer, 0.02f)->steer;
    ++steps;
  }
  settings.buttonSensitivity = 2;
  float fast = 0;
  int fastSteps = 0;
  while (fast < 1 && fastSteps < 1000) {
    fast = ReadPlayerDrive(in, settings, fast, 0.02f)->steer;
    ++fastSteps;
  }
  EXPECT_GT(steps, 1);
  // Doubling the sensitivity should halve the steps, rounded up: 9 steps would become 5. The
  // margin of 1 leaves room for rounding in the summed floats.
  EXPECT_NEAR(fastSteps, (steps + 1) / 2, 1);
  // Let go, the wheel swings back to the centre rather than snapping.
  in.SetKey("Right", false);
  // Starting from full right with no button held, there is still a value, because the wheel has
  // yet to reach the centre.
  const auto back = ReadPlayerDrive(in, settings, 1, 0.02f);
  ASSERT_TRUE(back.has_value());
  EXPECT_GT(back->steer, 0);
  EXPECT_LT(back->steer, 1);
}

TEST_F(VehicleSceneTest, DevicesDriveThePlayersVehicleAndScriptsKeepTheirInputs) {
  Load();
  VehicleController& v = Spawn(2);
  VehicleSettingsOf(*engine_).SetController(int(InputController::Keyboard));
  // Nothing pressed: what a script sets stays.
  v.throttleInput = 0.7f;
  v.steerInput = -0.3f;
  Run(0.5f);
  EXPECT_FLOAT_EQ(v.throttleInput, 0.7f);
  EXPECT_FLOAT_EQ(v.steerInput, -0.3f);
  // A key held takes over; released, the pedals are let go once and left alone after.
  engine_->input().SetKey("W", true);
  Run(kFrame * 3);
  EXPECT_FLOAT_EQ(v.throttleInput, 1);
  // Taking over covers the steering as well as the pedals: the script's -0.3 is replaced by 0
  // although no steering key is held.
  EXPECT_FLOAT_EQ(v.steerInput, 0);
  engine_->input().SetKey("W", false);
  Run(kFrame * 3);
  EXPECT_FLOAT_EQ(v.throttleInput, 0);
  // Set once the release has been handled. If the pedals were zeroed on each idle frame, this 0.5
  // would be lost.
  v.brakeInput = 0.5f;
  Run(kFrame * 3);
  EXPECT_FLOAT_EQ(v.brakeInput, 0.5f);
  // A vehicle that is not controllable does not hear the keys.
  v.controllable = false;
  // W would give throttle 1 if it got through, so the 0 left by the earlier release has to stay.
  engine_->input().SetKey("W", true);
  Run(kFrame * 3);
  EXPECT_FLOAT_EQ(v.throttleInput, 0);
}

TEST_F(VehicleSceneTest, OnlyTheChosenSchemesControlsAreShown) {
  Load(R"({"name": "Touch"}, {"name": "Tilt"}, {"name": "Wheel"}, {"name": "Stick"})");
  auto* input = scene().FindByName("Manager")->GetComponent<VehicleInput>();
  // Listed in the order of the mobile controller numbers, so index k is the set of controls that
  // number k should show.
  const char* names[] = {"Touch", "Tilt", "Wheel", "Stick"};
  input->touchControls = ObjectRef(scene().FindByName("Touch")->shared_from_this());
  input->tiltControls = ObjectRef(scene().FindByName("Tilt")->shared_from_this());
  input->wheelControls = ObjectRef(scene().FindByName("Wheel")->shared_from_this());
  input->joystickControls = ObjectRef(scene().FindByName("Stick")->shared_from_this());
  VehicleSettings& s = VehicleSettingsOf(*engine_);
  s.SetController(int(InputController::Mobile));
  for (int kind = 0; kind < 4; ++kind) {
    s.SetMobileController(kind);
    Run(kFrame);
    // Checking all four sets on each pass also proves that the previous scheme's controls were
    // hidden again.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(scene().FindByName(names[k])->activeSelf(), k == kind) << kind << " " << k;
  }
  // The mobile scheme is still 3 here, yet its controls must go too once the controller is no
  // longer Mobile.
  s.SetController(int(InputController::Keyboard));
  Run(kFrame);
  for (const char* n : names) EXPECT_FALSE(scene().FindByName(n)->activeSelf()) << n;
}

}  // namespace
}  // namespace ll
