// The simulated advertising service used on desktop and in tests: a configurable, deterministic
// timeline of initialising, readiness and ad shows that behaves like the phone SDK behind
// AdsService. Time moves only through Tick(); every callback and listener call happens inside
// Tick, never inside the call that caused it.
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

#include <cstdint>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/ads/ads_service.h"
#include "platform/ads/ads_simulation.h"

namespace ll {

// The tunables of the simulation.
struct SimulatedAdsSettings {
  double initDelay = 1.0;      // seconds from the first Initialize to initialised
  double readyDelay = 0.5;     // seconds from initialised to placements ready
  double duration = 3.0;       // seconds one show lasts
  ShowResult result = ShowResult::Finished;  // result of a show that runs to its end
  std::string defaultPlacement = "video";
  double failureRate = 0.0;    // probability in [0, 1] that a show ends Failed instead
  unsigned seed = 1;           // seed of the failure draws (one draw per show run to its end)

  // Reads the keys above from a JSON object ("result": "Finished", "Skipped" or "Failed", any
  // case); missing keys keep their defaults. Throws std::runtime_error naming the offending key
  // for an unknown key, a wrong type or an out-of-range value.
  static SimulatedAdsSettings FromJson(const nlohmann::json& json);
};

// The show on screen, for the window overlay.
// One Initialize call as it was made.
struct SimulatedInitCall {
  std::string gameId;
  bool testMode = false;
};

class SimulatedAds : public AdsService, public AdsSimulation {
 public:
  explicit SimulatedAds(SimulatedAdsSettings settings = {});

  // AdsService.
  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsInitialized() const override { return initialised_; }
  bool IsReady() const override { return IsReady(settings_.defaultPlacement); }
  bool IsReady(const std::string& placement) const override;
  void Show(const std::string& placement) override { Show(placement, nullptr); }
  void Show(const std::string& placement, std::function<void(ShowResult)> onResult) override;
  std::string Showing() const override;
  void AddListener(AdsListener* listener) override;
  void RemoveListener(AdsListener* listener) override;
  void ShowBanner(const std::string& placement) override;
  void SetBannerPosition(BannerPosition position) override { bannerPosition_ = position; }
  void Tick(float unscaledSeconds) override;

  // Control.
  // Forces a placement ready or not ready until changed; ClearReady returns it to the timeline.
  void SetReady(const std::string& placement, bool ready) override;
  void ClearReady(const std::string& placement);
  // The show on screen (started and not yet ended), if any.
  std::optional<SimulatedShow> CurrentShow() const override;
  // Ends the show on screen now as Skipped (delivered at the next Tick); false when none.
  bool CloseCurrent() override;
  // These apply from now on: delays and rates below 0 count as 0, rates above 1 as 1; a new
  // duration applies to shows starting afterwards, a new result to shows ending afterwards.
  void SetResult(ShowResult result) override { settings_.result = result; }
  void SetInitDelay(double seconds) override;
  void SetReadyDelay(double seconds);
  void SetDuration(double seconds) override;
  void SetFailureRate(double rate);

  // Inspection.
  const SimulatedAdsSettings& settings() const { return settings_; }
  bool initialized() const { return initialised_; }
  const std::vector<SimulatedInitCall>& initCalls() const { return initCalls_; }
  static bool IsValidGameId(const std::string& gameId);  // 7 decimal digits
  // Shows started (asked for while ready) since the service was made, by placement.
  int shows(const std::string& placement) const override;
  const std::map<std::string, int>& showCounts() const { return showCounts_; }
  size_t queuedShows() const { return queue_.size(); }  // asked for, not yet started
  bool bannerShown() const override { return bannerShown_; }
  const std::string& bannerPlacement() const { return bannerPlacement_; }
  int bannerPosition() const override { return static_cast<int>(bannerPosition_); }
  // {"initialised": bool, "shows": {placement: count}, "bannerShown": bool, "bannerPosition": int}
  nlohmann::json DumpJson() const override;

 private:
  struct Request {  // a show asked for: queued, or (not ready) waiting to report Failed
    std::string placement;
    std::function<void(ShowResult)> onResult;
    double askedAt = 0;
    uint64_t tick = 0;  // the Tick count when asked
  };
  struct Running {
    Request request;
    double start = 0, duration = 0;
    std::optional<double> closedAt;
  };

  std::string Resolve(const std::string& placement) const;
  bool ReadyNow(const std::string& resolved) const;
  // Delivers the result of a request: an error first when Failed, then callback or listeners.
  void Finish(Request request, ShowResult result, const std::string& error);
  template <class F> void Notify(F&& call);

  SimulatedAdsSettings settings_;
  std::mt19937 rng_;
  double now_ = 0;
  uint64_t tick_ = 0;
  std::vector<SimulatedInitCall> initCalls_;
  std::optional<double> initStart_, initAt_;  // when initialising started / completed
  bool initialised_ = false;
  std::map<std::string, bool> forced_;
  mutable std::set<std::string> known_;  // placements named so far, for OnAdsReady
  std::set<std::string> announcedReady_;
  std::deque<Request> queue_;
  std::vector<Request> notReady_;
  std::optional<Running> current_;
  double lastEnd_ = 0;
  std::vector<AdsListener*> listeners_;
  std::map<std::string, int> showCounts_;
  bool bannerShown_ = false;
  std::string bannerPlacement_;
  BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
};

}  // namespace ll
