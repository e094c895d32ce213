// The simulated advertising service used on desktop and in tests: a configurable, deterministic
// timeline of initialising, readiness and ad shows that behaves like the phone SDK behind
// AdsService (SimulatedAdsService), with the knobs and views QA uses (AdsSimulation). Time moves only through Tick();
// every callback and listener call happens inside Tick, never inside the call that caused it.
//
// Timeline (times are the sum of Tick seconds; a moment is "due" at the first Tick reaching it):
//  - Initialize starts initialising; it completes initDelay seconds later (0: at the next Tick).
//    The game id should be 7 decimal digits; a malformed id is only recorded (initCalls()), and
//    initialising proceeds anyway (the phone SDK would reject it).
//  - Every placement is ready readyDelay seconds after initialising completed, unless SetReady
//    forces it. OnAdsReady goes to listeners when a known placement (the default one, or one
//    named in any call) turns ready.
//  - Show of a ready placement is counted at the call and queued; shows run one at a time, each
//    starting when it was asked for or when the one before ended, whichever is later, and
//    lasting `duration` (the value when it starts). Listeners get OnAdsShowStarted; at the end
//    the result (configured result, or Failed with probability failureRate) goes to the
//    callback if one was given, otherwise to every listener's OnAdsShowFinished.
//  - Show of a placement that is not ready is not counted; at the next Tick listeners get
//    OnAdsError and the Failed result goes to the callback, or to listeners without one.
//  - Every Failed result comes with an OnAdsError naming the placement and the cause.
//  - A Show made during a Tick (say from a callback) is handled from the next Tick on.
//  - Readiness is not used up by a show. "default" and "" name the default placement.
#pragma once

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ads_simulation.h"
#include "platform/ads/simulated_ads_service.h"
#include "platform/ads/simulated_ads_settings.h"

namespace ll {

class SimulatedAds : public SimulatedAdsService, public AdsSimulation {
 public:
  explicit SimulatedAds(SimulatedAdsSettings settings = {});

  // Control.
  // Forces a placement ready or not ready until changed; ClearReady returns it to the timeline.
  void SetReady(const std::string& placement, bool ready) override;
  void ClearReady(const std::string& placement) { placements_.Unforce(placements_.Resolve(placement)); }
  // The show on screen (started and not yet ended), if any.
  std::optional<SimulatedShow> CurrentShow() const override { return shows_.CurrentShow(clock_.now()); }
  // Ends the show on screen now as Skipped (delivered at the next Tick); false when none.
  bool CloseCurrent() override { return shows_.CloseCurrent(clock_.now()); }
  // These apply from now on: delays and rates below 0 count as 0, rates above 1 as 1; a new
  // duration applies to shows starting afterwards, a new result to shows ending afterwards.
  void SetResult(ShowResult result) override { settings_.result = result; }
  void SetInitDelay(double seconds) override;
  void SetReadyDelay(double seconds);
  void SetDuration(double seconds) override;
  void SetFailureRate(double rate);

  // Inspection.
  const SimulatedAdsSettings& settings() const { return settings_; }
  bool initialized() const { return clock_.initialised(); }
  const std::vector<SimulatedInitCall>& initCalls() const { return initCalls_; }
  static bool IsValidGameId(const std::string& gameId);  // 7 decimal digits
  // Shows started (asked for while ready) since the service was made, by placement.
  int shows(const std::string& placement) const override { return placements_.shows(placements_.Resolve(placement)); }
  const std::map<std::string, int>& showCounts() const { return placements_.showCounts(); }
  size_t queuedShows() const { return shows_.queued(); }  // asked for, not yet started
  bool bannerShown() const override { return bannerShown_; }
  const std::string& bannerPlacement() const { return bannerPlacement_; }
  int bannerPosition() const override { return static_cast<int>(bannerPosition_); }
  // {"initialised": bool, "shows": {placement: count}, "bannerShown": bool, "bannerPosition": int}
  nlohmann::json DumpJson() const override;
};

}  // namespace ll
