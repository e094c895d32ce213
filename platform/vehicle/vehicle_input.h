// The player's input reaching the player's vehicle: the keyboard, the two kinds of game pad, a
// steering-wheel device and the four on-screen control schemes set the vehicle's input fields,
// as the settings' controller index and mobile controller kind choose. Nothing else drives it.
//
// While no device gives any input the fields are left alone, so a script (or another driver) may
// set them; the frame a device goes quiet the fields are let go once.
#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class InputState;
class Registry;
struct VehicleSettings;
struct VehicleTuning;

// The input fields of a vehicle, as one reading of the devices gives them.
struct PlayerDrive {
  float throttle = 0;
  float brake = 0;
  float steer = 0;
  float handbrake = 0;
  bool operator==(const PlayerDrive&) const = default;
};

// Where the wheel stands for the keys and on-screen buttons, which swing it rather than set it
// (key_steering.h): the vehicle, the steering they had reached and its speed.
struct KeyWheel {
  const VehicleTuning& tuning;
  float steer = 0;
  float kmh = 0;
};

// Reads the devices the settings choose; keys and the on-screen buttons swing the wheel on from
// `wheel` over dt seconds (the buttons at the button sensitivity's rate). Nothing when that device
// gives no input at all.
std::optional<PlayerDrive> ReadPlayerDrive(const InputState& input, const VehicleSettings& settings,
                                           const KeyWheel& wheel, float dt);

class VehicleInput : public Component {
 public:
  // The on-screen control sets, each shown only while its scheme is in use (mobile controller).
  ObjectRef touchControls, tiltControls, wheelControls, joystickControls;

  void Update() override;
  void FixedUpdate() override;

  static void Register(Registry& registry);

 private:
  bool driving_ = false;  // a device gave input at the last reading
};

}  // namespace ll
