// The rewarded placement shown from an interface control, and the game's only listener of the
// advertising service's notifications.
#pragma once

#include <string>

#include "platform/ads/ads_service.h"
#include "platform/core/component.h"

namespace ll {

class Registry;

class RewardedVideo : public Component, public AdsListener {
 public:
  std::string gameId;
  std::string mySurfacingId = "rewardedVideo";
  bool testMode = false;

  void OnCreate(const Config& config) override;
  void Start() override;
  void OnDestroy() override;
  void ShowRewardedVideo();

  void OnAdsShowFinished(const std::string& placement, ShowResult result) override;

  static void Register(Registry& registry);

 private:
  bool listening_ = false;
};

}  // namespace ll
