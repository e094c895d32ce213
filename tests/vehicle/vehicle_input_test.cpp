// The player's devices reaching the player's vehicle: which device each controller setting reads,
// the on-screen button steering ramp, and fields left to scripts while no device is active.
#include "platform/vehicle/vehicle_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "platform/input/input_state.h"
#include "platform/vehicle/key_steering.h"
#include "platform/vehicle/vehicle_settings.h"
#include "tests/common/game_data.h"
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

const VehicleTuning& Van() { return GameFleetVehicle(2); }

// Reads the devices for `seconds` at a steady speed, the steering fed back as the vehicle keeps it;
// the last reading, and the steps it took the steering to reach `until` (or -1).
struct Swing {
  std::optional<PlayerDrive> drive;
  int steps = -1;
};
Swing Read(const InputState& in, const VehicleSettings& settings, float kmh, float seconds, float from = 0,
           std::function<bool(float)> until = {}) {
  constexpr float kDt = 0.02f;
  Swing swing;
  float steer = from;
  for (int i = 1; i <= int(seconds / kDt + 0.5f); ++i) {
    swing.drive = ReadPlayerDrive(in, settings, {Van(), steer, kmh}, kDt);
    steer = swing.drive ? swing.drive->steer : 0;
    if (until && swing.steps < 0 && until(steer)) swing.steps = i;
  }
  return swing;
}

TEST(ReadPlayerDriveTest, EachControllerReadsItsOwnDevice) {
  // Keys swing the wheel to the lock that suits the speed, here a standstill.
  const float keyLock = KeyLockShare(Van(), 0);
  const DeviceCase cases[] = {
      {"keyboard W and D",
       0,
       0,
       [](InputState& in) { in.SetKey("W", true), in.SetKey("D", true); },
       {.throttle = 1, .steer = keyLock}},
      {"keyboard arrows and space",
       0,
       0,
       [](InputState& in) { in.SetKey("Down", true), in.SetKey("Left", true), in.SetKey("Space", true); },
       {.brake = 1, .steer = -keyLock, .handbrake = 1}},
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
    const auto drive = Read(in, settings, 0, 1).drive;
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

TEST(ReadPlayerDriveTest, KeysAndButtonsSwingTheWheelToALockThatNarrowsWithSpeed) {
  const VehicleTuning& van = Van();
  InputState in;
  in.SetKey("Right", true);
  VehicleSettings keyboard;
  VehicleSettings buttons;
  buttons.controllerIndex = int(InputController::Mobile);
  buttons.mobileController = int(MobileController::TouchScreen);

  // The lock a held key asks for turns the vehicle on the fleet's radius at that speed.
  for (const float kmh : {0.0f, 20.0f, 50.0f}) {
    SCOPED_TRACE(kmh);
    const float lockDeg = KeyLockShare(van, kmh) * SteerLockDeg(van, kmh);
    EXPECT_NEAR(Wheelbase(van) / std::tan(lockDeg * 3.14159265f / 180), CurveAt(van.keyTurnRadius, kmh), 0.05f);
    EXPECT_NEAR(Read(in, keyboard, kmh, 2).drive->steer, KeyLockShare(van, kmh), 1e-5f);
  }
  EXPECT_LT(KeyLockShare(van, 50), KeyLockShare(van, 20) * 0.6f) << "a lane change's worth at speed, not a corner";

  // Swung there in the fleet's time, the keyboard and the buttons at sensitivity 1 alike; at
  // sensitivity 2 the buttons swing twice as fast.
  const float lock = KeyLockShare(van, 20);
  const auto atLock = [lock](float steer) { return steer >= lock - 1e-5f; };
  const int keySteps = Read(in, keyboard, 20, 2, 0, atLock).steps;
  EXPECT_NEAR(keySteps * 0.02f, CurveAt(van.keySteerSeconds, 20), 0.021f);
  EXPECT_EQ(Read(in, buttons, 20, 2, 0, atLock).steps, keySteps);
  buttons.buttonSensitivity = 2;
  EXPECT_NEAR(Read(in, buttons, 20, 2, 0, atLock).steps, (keySteps + 1) / 2, 1);

  // Let go, the wheel comes back to the centre at its own rate rather than snapping, then the
  // keys are quiet.
  in.SetKey("Right", false);
  const Swing back = Read(in, keyboard, 20, 2, lock, [](float steer) { return steer == 0; });
  EXPECT_NEAR(back.steps * 0.02f, CurveAt(van.keyCentreSeconds, 20), 0.021f);
  EXPECT_FALSE(back.drive.has_value());
  const auto firstStep = ReadPlayerDrive(in, keyboard, {van, lock, 20}, 0.02f);
  ASSERT_TRUE(firstStep.has_value());
  EXPECT_GT(firstStep->steer, 0);
  EXPECT_LT(firstStep->steer, lock);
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
