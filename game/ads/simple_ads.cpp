// Interstitials.
#include "game/ads/simple_ads.h"

#include "platform/engine/engine.h"

namespace ll {

// Start initialises the advertising service with the id OnCreate took from the configuration and
// asks for an interstitial straight away; later requests go through the same method.
void SimpleAds::OnCreate(const Config& config) { gameId = config.gameId1; }

void SimpleAds::Start() {
  engine().ads().Initialize(gameId, testMode);
  ShowInterstitialAd();
}

void SimpleAds::ShowInterstitialAd() {
  auto& ads = engine().ads();
  // The test asks about the default placement, not "video" itself.
  if (ads.IsReady()) {
    ads.Show(kPlacement);
    return;
  }
  // The request is dropped, not queued: another show needs another call.
  engine().log().Info("Interstitial ad not ready at the moment! Please try again later!");
}

void SimpleAds::Register(Registry& registry) {
  registry.Add<SimpleAds>("SimpleAds")
      .Field("gameId", &SimpleAds::gameId)
      .Field("testMode", &SimpleAds::testMode)
      .Op("ShowInterstitialAd", &SimpleAds::ShowInterstitialAd);
}

}  // namespace ll
