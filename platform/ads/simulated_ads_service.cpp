// The simulated advertising service as the game talks to it: see simulated_ads_service.h.
#include "platform/ads/simulated_ads_service.h"

#include <utility>

namespace ll {

// Joins the clock, placements, listeners and show queue behind the interface the game uses. Calls
// record what was asked, stamping shows with the current time and Tick count; Tick then moves the
// clock and does the notifying. settings_ must stay declared before placements_ and shows_, which
// are constructed from it.
SimulatedAdsService::SimulatedAdsService(SimulatedAdsSettings settings)
    : settings_(std::move(settings)), placements_(settings_.defaultPlacement), shows_(settings_.seed) {}

void SimulatedAdsService::Initialize(const std::string& gameId, bool testMode) {
  initCalls_.push_back({gameId, testMode});
  clock_.StartInitialising();
}

bool SimulatedAdsService::ReadyNow(const std::string& resolved) const {
  return placements_.Ready(resolved, clock_.ReadyAfter(settings_.readyDelay));
}

bool SimulatedAdsService::IsReady(const std::string& placement) const {
  std::string resolved = placements_.Resolve(placement);
  placements_.Know(resolved);
  return ReadyNow(resolved);
}

void SimulatedAdsService::Show(const std::string& placement, std::function<void(ShowResult)> onResult) {
  ShowRequest request{placements_.Resolve(placement), std::move(onResult), clock_.now(), clock_.ticks()};
  placements_.Know(request.placement);
  // Readiness is judged once, at the call: a queued show still plays if its placement turns
  // unready before its turn.
  const bool ready = ReadyNow(request.placement);
  if (ready) placements_.CountShow(request.placement);
  shows_.Ask(std::move(request), ready);
}

void SimulatedAdsService::ShowBanner(const std::string& placement) {
  bannerShown_ = true;
  bannerPlacement_ = placements_.Resolve(placement);
}

void SimulatedAdsService::AnnounceReadiness() {
  // Known returns a copy, so a listener may name a new placement during this loop; that one is
  // first considered at the next Tick.
  for (const std::string& placement : placements_.Known()) {
    if (placements_.TurnsReady(placement, ReadyNow(placement)))
      callbacks_.Notify([&](AdsListener& l) { l.OnAdsReady(placement); });
  }
}

void SimulatedAdsService::Tick(float unscaledSeconds) {
  clock_.Advance(unscaledSeconds);  // shows asked for during this Tick carry its count and wait for the next
  clock_.CompleteInitialising(settings_.initDelay);
  // Follows the completion of initialising, so with readyDelay 0 a single Tick can do both.
  AnnounceReadiness();
  shows_.FailTheUnready(callbacks_);
  shows_.Play(clock_, settings_, callbacks_);
}

}  // namespace ll
