// The pedals' meaning by the way the gearbox faces, and the brake's ask for reverse.
#include "platform/vehicle/brake_reverse.h"

#include <algorithm>

#include "platform/vehicle/drive_input.h"
#include "platform/vehicle/drive_units.h"

namespace ll {

void BrakeReverse::Track(float brake, bool stopped) {
  // A brake that went down while the vehicle rolled only stops it and holds it, however long it
  // stays down; reverse needs the pedal let up and pressed anew at the standstill.
  const bool brakeDown = brake > 0;
  if (!brakeDown)
    brakeAskedReverse_ = false;
  else if (!brakeWasDown_)
    brakeAskedReverse_ = stopped;
  brakeWasDown_ = brakeDown;
}

BrakeReverse::Pedals BrakeReverse::Split(const DriveInput& input, int gear, float forwardKmh, bool powered) {
  Pedals p;
  p.brake = gear < 0 ? input.throttle : input.brake;
  if (powered) p.drive = gear < 0 ? input.brake : input.throttle;
  // Rolling backwards in a forward gear (let go of the reverse, or on a slope), the throttle
  // stops the vehicle before it drives it forward.
  if (gear > 0 && forwardKmh < -drive::kReverseEngageKmh) p.brake = std::max(p.brake, input.throttle);
  // The handbrake declutches: it stops the vehicle whichever way it rolls and wheels drive it.
  if (p.brake > 0 || input.handbrake) p.drive = 0;
  return p;
}

}  // namespace ll
