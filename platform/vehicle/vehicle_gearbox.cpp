// The automatic gearbox's shifts and its way into and out of reverse.
#include "platform/vehicle/vehicle_gearbox.h"

#include <algorithm>
#include <cmath>

#include "platform/vehicle/drive_units.h"

namespace ll {

namespace {
constexpr float kShiftDelay = 0.3f;  // seconds between gear changes, so the box never hunts
}  // namespace

using namespace drive;

float Gearbox::Ratio(int gear) const {
  if (gear < 0) return tuning_.reverseRatio;
  if (gear == 0 || gear > static_cast<int>(tuning_.gearRatios.size())) return 0;
  return tuning_.gearRatios[gear - 1];
}

// Takes the speed in metres per second and drops its sign, so rolling backwards gives a positive
// engine speed as well. At 10 m/s on a wheel of radius 0.5, the wheel turns at 20 rad/s; a ratio
// of 3 and a final drive of 4 make 240 rad/s, about 2292 rpm.
float Gearbox::GearedRpm(int gear, float forwardSpeed) const {
  const float wheelRadPerSec = std::fabs(forwardSpeed) / tuning_.wheelRadius;
  return wheelRadPerSec * Ratio(gear) * tuning_.finalDrive * kRadPerSecToRpm;
}

void Gearbox::Update(bool powered, float forwardKmh, bool brakeAskedReverse, float throttle, float brake, float dt) {
  shiftTimer_ = std::max(shiftTimer_ - dt, 0.0f);
  const bool stopped = std::fabs(forwardKmh) < kReverseEngageKmh;
  if (!powered) {
    gear_ = 0;
    return;
  }
  const float forwardSpeed = forwardKmh / kMsToKmh;
  if (gear_ == 0) return Engage(forwardKmh, forwardSpeed);
  if (stopped && gear_ > 0 && brakeAskedReverse && throttle == 0) {
    gear_ = -1;
    return;
  }
  if (stopped && gear_ < 0 && throttle > 0 && brake == 0) {
    gear_ = 1;
    shiftTimer_ = 0;
    return;
  }
  // Reverse has a single ratio, so the automatic shifts are for forward gears only, and only once
  // the pause has run out.
  if (gear_ < 0 || shiftTimer_ > 0) return;
  Shift(forwardSpeed);
}

void Gearbox::Engage(float forwardKmh, float forwardSpeed) {
  // Reverse if going backwards, otherwise the lowest gear that does not over-rev.
  if (forwardKmh < -kReverseEngageKmh) {
    gear_ = -1;
    return;
  }
  const int topGear = std::max(static_cast<int>(tuning_.gearRatios.size()), 1);
  gear_ = 1;
  while (gear_ < topGear && GearedRpm(gear_, forwardSpeed) > tuning_.shiftUpRpm) ++gear_;
}

void Gearbox::Shift(float forwardSpeed) {
  const int topGear = std::max(static_cast<int>(tuning_.gearRatios.size()), 1);
  // A shift down also needs the lower gear to stay under the shift-up speed. With ratios 4 and 1.5
  // and a shift up at 6000, 2400 rpm in second would be 6400 in first, so second stays in.
  const float rpm = GearedRpm(gear_, forwardSpeed);
  if (gear_ < topGear && rpm > tuning_.shiftUpRpm) {
    ++gear_;
    shiftTimer_ = kShiftDelay;
  } else if (gear_ > 1 && rpm < tuning_.shiftDownRpm && GearedRpm(gear_ - 1, forwardSpeed) < tuning_.shiftUpRpm) {
    --gear_;
    shiftTimer_ = kShiftDelay;
  }
}

// Reverse becomes first gear here as well.
void Gearbox::Hold(bool powered) { gear_ = powered ? std::max(gear_, 1) : 0; }

void Gearbox::AfterTeleport() {
  if (gear_ > 1) gear_ = 1;
  shiftTimer_ = 0;
}

}  // namespace ll
