// The vehicle package's settings record, one per run: the on-screen control scheme, the tilt and
// button sensitivities, the handling behaviour and the main input controller. It outlasts scene
// changes (the options re-apply the saved choices when the driving scene starts) and the state
// dump shows it under "vehicleSettings".
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace ll {

class Engine;

// The on-screen control schemes, by the numbers the options pass.
enum class MobileController { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };

// The main input controllers, by the numbers the options pass.
enum class InputController { Keyboard = 0, Mobile = 1, Gamepad = 2, GamepadSticks = 3, WheelDevice = 4, Custom = 5 };

// The keys the keyboard drives with and the pad button of the handbrake, by InputState's names.
// The arrow keys drive as well, whatever is chosen here.
struct KeyBindings {
  static constexpr int kActions = 6;
  std::string throttle = "W", brake = "S", left = "A", right = "D", handbrake = "Space";
  std::string padHandbrake = "PadA";
  // The binding of action 0 throttle, 1 brake, 2 left, 3 right, 4 handbrake, 5 pad handbrake.
  std::string& operator[](int action);
  const std::string& operator[](int action) const { return const_cast<KeyBindings&>(*this)[action]; }
  bool operator==(const KeyBindings&) const = default;
};

struct VehicleSettings {
  static constexpr int kMobileControllers = 4;
  static constexpr int kControllers = 6;
  static constexpr float kDefaultGyroSensitivity = 1.0f;
  static constexpr float kDefaultButtonSensitivity = 1.0f;

  int mobileController = int(MobileController::TouchScreen);
  float gyroSensitivity = kDefaultGyroSensitivity;
  float buttonSensitivity = kDefaultButtonSensitivity;
  int behaviorIndex = 0;  // a handling preset: 0 grip, 1 drift, 2 arcade
  int controllerIndex = int(InputController::Keyboard);
  KeyBindings keys;

  // Each setter takes a number the options pass; a number that names nothing changes nothing and
  // returns false. The vehicles pick a new behaviour up at their next physics step, and the
  // input component shows the on-screen controls of the new scheme on its next frame.
  bool SetMobileController(int kind);
  bool SetBehavior(int index);
  bool SetController(int index);

  // The dump section: mobileController, gyroSensitivity, buttonSensitivity, behaviorIndex,
  // controllerIndex, keys {throttle, brake, left, right, handbrake, padHandbrake}.
  nlohmann::json ToJson() const;
};

// The run's settings record.
VehicleSettings& VehicleSettingsOf(Engine& engine);

}  // namespace ll
