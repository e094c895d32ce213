// The simulated advertising service's time: see ads_clock.h.
#include "platform/ads/ads_clock.h"

#include <cmath>

namespace ll {

// Sums simulated time and tests against it, with a small tolerance, when initialising completes
// and when readiness follows.
void AdsClock::Advance(float seconds) {
  now_ += std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  ++ticks_;
}

void AdsClock::StartInitialising() {
  if (!initStart_) initStart_ = now_;
}

void AdsClock::CompleteInitialising(double initDelay) {
  // Records the scheduled moment, not now_, so a late Tick doesn't postpone readiness: start 0,
  // delay 1 and a Tick to 5 record 1.
  if (initStart_ && !initialisedAt_ && now_ + kEpsilon >= *initStart_ + initDelay)
    initialisedAt_ = *initStart_ + initDelay;
}

bool AdsClock::ReadyAfter(double readyDelay) const {
  return initialisedAt_ && now_ + kEpsilon >= *initialisedAt_ + readyDelay;
}

}  // namespace ll
