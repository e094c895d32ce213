// The general rewarded video, its reward and its wait, and the warning for any failed show.
#include "game/ads/rewarded_video.h"

#include <cmath>
#include <limits>

#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {
// The wallet's registered type and its operation that pays a watched video's reward.
constexpr const char* kWalletType = "Cash";
constexpr const char* kPayVideoRewardOp = "PayVideoReward";
// When the last video reward of the run was paid: a scene change does not start the wait over.
struct VideoRewardClock {
  double lastPaid = -std::numeric_limits<double>::infinity();
};
}  // namespace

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
    ++ownShows_;
    ads.Show(mySurfacingId);
    return;
  }
  engine().log().Info("Rewarded video is not ready at the moment! Please try again later!");
}

void RewardedVideo::OnAdsShowFinished(const std::string& placement, ShowResult result) {
  // Any placement the service reports here counts, not only this component's own.
  if (result == ShowResult::Failed) engine().log().Warning("The ad did not finish due to an error.");
  // Only a show of our own pays: the service reports other components' shows here too.
  if (placement != mySurfacingId || ownShows_ == 0) return;
  --ownShows_;
  if (result != ShowResult::Finished || WaitLeft() > 0) return;
  // The wallet pays, reached by its registered name: the ads build on no other part of the game.
  Component* wallet = scene().FindFirstOfTypeName(kWalletType);
  if (!wallet) return;
  engine().CallOperation(*wallet->gameObject(), kPayVideoRewardOp, reward);
  engine().RunState<VideoRewardClock>().lastPaid = engine().time().unscaledTime;
}

double RewardedVideo::WaitLeft() const {
  const double since = engine().time().unscaledTime - engine().RunState<VideoRewardClock>().lastPaid;
  return std::max(0.0, double(rewardWait) - since);
}

void RewardedVideo::Update() {
  GameObject* button = RewardButton.get();
  if (!button || !button->ui) return;
  const double left = WaitLeft();
  if (left <= 0) {
    button->ui->text = "Video: +" + std::to_string(reward) + "$";
    return;
  }
  const int seconds = int(std::ceil(left));
  const std::string ss = std::to_string(seconds % 60);
  button->ui->text =
      "+" + std::to_string(reward) + "$ in " + std::to_string(seconds / 60) + ":" + (ss.size() < 2 ? "0" + ss : ss);
}

void RewardedVideo::Register(Registry& registry) {
  registry.Add<RewardedVideo>("RewardedVideo")
      .Field("gameId", &RewardedVideo::gameId)
      .Field("mySurfacingId", &RewardedVideo::mySurfacingId)
      .Field("testMode", &RewardedVideo::testMode)
      .Field("reward", &RewardedVideo::reward)
      .Field("rewardWait", &RewardedVideo::rewardWait)
      .Field("RewardButton", &RewardedVideo::RewardButton)
      .Op("ShowRewardedVideo", &RewardedVideo::ShowRewardedVideo);
}

}  // namespace ll
