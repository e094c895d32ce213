// The simulated advertising service as the game talks to it, through AdsService: initialising,
// readiness, shows with and without a result callback, listeners and the banner, on the
// timeline simulated_ads.h describes. SimulatedAds adds the knobs and the views QA uses.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/ads_callbacks.h"
#include "platform/ads/ads_clock.h"
#include "platform/ads/ads_placements.h"
#include "platform/ads/ads_service.h"
#include "platform/ads/show_queue.h"
#include "platform/ads/simulated_ads_settings.h"

namespace ll {

// One Initialize call as it was made.
struct SimulatedInitCall {
  std::string gameId;
  bool testMode = false;
};

class SimulatedAdsService : public AdsService {
 public:
  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsInitialized() const override { return clock_.initialised(); }
  bool IsReady() const override { return IsReady(settings_.defaultPlacement); }
  bool IsReady(const std::string& placement) const override;
  void Show(const std::string& placement) override { Show(placement, nullptr); }
  void Show(const std::string& placement, std::function<void(ShowResult)> onResult) override;
  std::string Showing() const override { return shows_.Showing(clock_.now()); }
  void AddListener(AdsListener* listener) override { callbacks_.Add(listener); }
  void RemoveListener(AdsListener* listener) override { callbacks_.Remove(listener); }
  void ShowBanner(const std::string& placement) override;
  void SetBannerPosition(BannerPosition position) override { bannerPosition_ = position; }
  void Tick(float unscaledSeconds) override;

 protected:
  // The settings as given: SimulatedAds brings them into range.
  explicit SimulatedAdsService(SimulatedAdsSettings settings);
  // Whether a placement (resolved) is ready now: as forced, else by the timeline.
  bool ReadyNow(const std::string& resolved) const;
  // Listeners hear of each placement named so far that has just turned ready.
  void AnnounceReadiness();

  SimulatedAdsSettings settings_;
  AdsClock clock_;
  mutable AdsPlacements placements_;  // asking whether one is ready names it, for OnAdsReady
  AdsCallbacks callbacks_;
  ShowQueue shows_;
  std::vector<SimulatedInitCall> initCalls_;
  bool bannerShown_ = false;
  std::string bannerPlacement_;
  BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
};

}  // namespace ll
