// The banner at the top centre, shown as soon as the advertising service is initialised.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace ll {

class Registry;

class BannerAd : public Component {
 public:
  static constexpr double kCheckInterval = 0.5;

  std::string gameId;
  std::string surfacingId = "banner";
  bool testMode = false;

  void OnCreate(const Config& config) override;
  void Start() override;
  // Starts the routine that checks every kCheckInterval seconds and then shows the banner.
  void ShowBannerWhenInitialized();

  static void Register(Registry& registry);

 private:
  Routine WaitAndShow();
};

}  // namespace ll
