// The follower's feet: throttle and brake eased towards whatever gives the acceleration wanted,
// from the acceleration measured step by step.
#pragma once

namespace ll {

struct FollowerTuning;

class Pedals {
 public:
  // Both up, and nothing measured yet.
  void Reset() { *this = Pedals(); }
  // Both up.
  void Lift() { throttle_ = brake_ = 0; }
  // One step of `dt` towards the speed `want` from `speed` (m/s); over `cap` by more than a little,
  // the brake bites at once.
  void Ease(float want, float speed, float cap, float dt, const FollowerTuning& tuning);

  float throttle() const { return throttle_; }
  float brake() const { return brake_; }

 private:
  float throttle_ = 0, brake_ = 0;
  float accel_ = 0;  // measured, smoothed
  float lastSpeed_ = 0;
};

}  // namespace ll
