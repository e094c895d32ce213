// Units and small number rules the vehicle's physics shares between its parts.
#pragma once

#include <algorithm>

#include "platform/vehicle/vehicle_tuning.h"

namespace ll::drive {

constexpr float kMsToKmh = 3.6f;
constexpr float kPi = 3.14159265358979f;
constexpr float kRadPerSecToRpm = 60 / (2 * kPi);
constexpr float kGravity = 9.81f;
// Below this speed the brake pedal selects reverse and the throttle forward again.
constexpr float kReverseEngageKmh = 1;

// std::clamp, except that anything not a number lands on lo.
inline float Clamp(float v, float lo, float hi) { return v >= lo ? std::min(v, hi) : lo; }
// Zero for anything not a positive number (a scene or a script may write any value).
inline float NonNegative(float v) { return v > 0 ? v : 0; }

inline bool IsFront(int wheel) { return wheel == kFrontLeft || wheel == kFrontRight; }

}  // namespace ll::drive
