// Easing the pedals towards the wanted acceleration.
#include "platform/navigation/pedals.h"

#include <algorithm>

#include "platform/navigation/route_follower.h"

namespace ll {

namespace {
constexpr float kAccelSmoothing = 0.3f;  // share of a new acceleration reading taken each step
constexpr float kCapSlack = 1;           // m/s over a cap for something ahead before the brake is forced
constexpr float kCapBrakePerMs = 0.2f;   // brake pedal per m/s over that cap
}  // namespace

void Pedals::Ease(float want, float speed, float cap, float dt, const FollowerTuning& tuning) {
  // Ask for an acceleration in proportion to the speed error, within the limits, and ease each
  // pedal towards whatever gives it.
  if (dt > 0) accel_ += ((speed - lastSpeed_) / dt - accel_) * kAccelSmoothing;
  lastSpeed_ = speed;
  float aWant = std::clamp(tuning.speedGain * (want - speed), -tuning.brakeDecel, tuning.maxAccel);
  if (aWant > -tuning.coastDecel) {
    brake_ = 0;
    throttle_ = std::clamp(throttle_ + tuning.throttleRate * (aWant - accel_) * dt, 0.0f, 1.0f);
  } else {
    throttle_ = 0;
    brake_ = std::clamp(brake_ + tuning.brakeRate * (accel_ - aWant) * dt, 0.0f, tuning.maxBrake);
  }
  // Over the speed something ahead allows: the brake bites at once, not after the pedal's easing.
  if (speed > cap + kCapSlack) {
    throttle_ = 0;
    brake_ = std::max(brake_, std::min(tuning.maxBrake, kCapBrakePerMs * (speed - cap)));
  }
}

}  // namespace ll
