// What the driver asks of the vehicle this step: the pedals, the wheel and the handbrake.
#pragma once

namespace ll {

// What the driver asks for. SetInput clamps every value to its range; anything not a number
// counts as released.
struct DriveInput {
  float throttle = 0;      // 0..1
  float brake = 0;         // 0..1; pressed anew at a standstill it drives in reverse
  float steer = 0;         // -1..1; positive turns toward the vehicle's right (+x)
  bool handbrake = false;  // locks the rear wheels
};

}  // namespace ll
