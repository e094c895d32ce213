// The banner.
#include "game/ads/banner_ad.h"

#include "platform/engine/engine.h"

namespace ll {

void BannerAd::OnCreate(const Config& config) { gameId = config.gameId1; }

void BannerAd::Start() {
  engine().ads().Initialize(gameId, testMode);
  ShowBannerWhenInitialized();
  // When the service was ready already, the banner is up before its position is set.
  engine().ads().SetBannerPosition(BannerPosition::TopCenter);
}

void BannerAd::ShowBannerWhenInitialized() { StartRoutine(WaitAndShow()); }

Routine BannerAd::WaitAndShow() {
  while (!engine().ads().IsInitialized()) co_await WaitSeconds(kCheckInterval);
  engine().ads().ShowBanner(surfacingId);
}

void BannerAd::Register(Registry& registry) {
  registry.Add<BannerAd>("BannerAd")
      .Field("gameId", &BannerAd::gameId)
      .Field("surfacingId", &BannerAd::surfacingId)
      .Field("testMode", &BannerAd::testMode)
      .Op("ShowBannerWhenInitialized", &BannerAd::ShowBannerWhenInitialized);
}

}  // namespace ll
