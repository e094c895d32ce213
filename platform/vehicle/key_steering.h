// Steering from keys and on-screen buttons. A key is all or nothing, so it never sets the wheel
// itself: like a driver's hands it swings the wheel toward the lock that suits the speed (the lock
// that turns the vehicle on the fleet's keyTurnRadius there: tight at walking pace, a lane change's
// worth on the open road), in the fleet's keySteerSeconds, and let go, back to the centre in
// keyCentreSeconds. The rates scale with `rateScale` (the on-screen button sensitivity).
#pragma once

#include "platform/vehicle/vehicle_tuning.h"

namespace ll {

// The wheel a held key asks for at `kmh`, as a share (0..1) of the vehicle's lock there.
float KeyLockShare(const VehicleTuning& tuning, float kmh);

// The steering input one step of `dt` seconds later: from `steer` (-1..1, a share of the lock)
// toward the key's lock the way `direction` points (-1 left, 1 right), or toward the centre for 0.
float KeySteer(const VehicleTuning& tuning, float steer, float direction, float kmh, float rateScale, float dt);

}  // namespace ll
