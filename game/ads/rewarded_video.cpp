// Rewarded video without a reward of its own, and the warning for any failed show.
#include "game/ads/rewarded_video.h"

#include "platform/engine/engine.h"

namespace ll {

void RewardedVideo::OnCreate(const Config& config) { gameId = config.gameId2; }

void RewardedVideo::Start() {
  engine().ads().AddListener(this);
  listening_ = true;
  engine().ads().Initialize(gameId, testMode);
}

void RewardedVideo::OnDestroy() {
  if (listening_) engine().ads().RemoveListener(this);
  listening_ = false;
}

void RewardedVideo::ShowRewardedVideo() {
  auto& ads = engine().ads();
  if (ads.IsReady(mySurfacingId)) {
    ads.Show(mySurfacingId);
    return;
  }
  engine().log().Info("Rewarded video is not ready at the moment! Please try again later!");
}

void RewardedVideo::OnAdsShowFinished(const std::string&, ShowResult result) {
  // Any placement the service reports here counts, not only this component's own.
  if (result == ShowResult::Failed) engine().log().Warning("The ad did not finish due to an error.");
}

void RewardedVideo::Register(Registry& registry) {
  registry.Add<RewardedVideo>("RewardedVideo")
      .Field("gameId", &RewardedVideo::gameId)
      .Field("mySurfacingId", &RewardedVideo::mySurfacingId)
      .Field("testMode", &RewardedVideo::testMode)
      .Op("ShowRewardedVideo", &RewardedVideo::ShowRewardedVideo);
}

}  // namespace ll
