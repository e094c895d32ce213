// The rewarded placement shown from an interface control, and the game's only listener of the
// advertising service's notifications. A show this component started and the viewer watched to
// the end pays a stated reward through the wallet, at most once per wait; its button says what
// it pays, or how long until it pays again.
#pragma once

#include <string>

#include "platform/ads/ads_service.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class RewardedVideo : public Component, public AdsListener {
 public:
  std::string gameId;
  std::string mySurfacingId = "rewardedVideo";
  bool testMode = false;
  // The reward of a watched video, the seconds after one reward before the next, and the
  // button that offers it.
  int reward = kDefaultReward;
  float rewardWait = kDefaultRewardWait;
  ObjectRef RewardButton;

  static constexpr int kDefaultReward = 100;
  static constexpr float kDefaultRewardWait = 180;

  void OnCreate(const Config& config) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void ShowRewardedVideo();

  void OnAdsShowFinished(const std::string& placement, ShowResult result) override;

  static void Register(Registry& registry);

 private:
  // Seconds of the run until the next reward may be paid (0: now).
  double WaitLeft() const;

  bool listening_ = false;
  int ownShows_ = 0;  // shows this component started whose end has not been reported yet
};

}  // namespace ll
