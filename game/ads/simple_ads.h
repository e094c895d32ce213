// The interstitial placement "video", asked for after every delivery.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace ll {

class Registry;

class SimpleAds : public Component {
 public:
  static constexpr const char* kPlacement = "video";

  std::string gameId;
  bool testMode = false;

  void OnCreate(const Config& config) override;
  void Start() override;
  // Shows an interstitial when the service's default placement is ready; callers never learn
  // whether one was shown.
  void ShowInterstitialAd();

  static void Register(Registry& registry);
};

}  // namespace ll
