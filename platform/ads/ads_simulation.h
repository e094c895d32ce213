// What QA, the console and the window's stand-in ad screen ask of an ad provider that runs on
// this machine: forcing readiness and results, its timings, the count of shows, the banner's
// state and the show on screen. The game never sees it (it talks to AdsService); a provider of a
// real ad network offers none of it, and the engine then hands out no simulation.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/ads/ads_service.h"

namespace ll {

// The show on screen, as the stand-in ad screen draws it.
struct SimulatedShow {
  std::string placement;
  double elapsed = 0;   // seconds since it started
  double duration = 0;  // seconds it lasts when not closed
  bool hasCallback = false;
};

class AdsSimulation {
 public:
  virtual ~AdsSimulation() = default;
  // --- Steering
  // Forces a placement ready or not ready until changed.
  virtual void SetReady(const std::string& placement, bool ready) = 0;
  // The result of the shows that end from now on.
  virtual void SetResult(ShowResult result) = 0;
  // Seconds from the first Initialize to initialised, and how long a show lasts.
  virtual void SetInitDelay(double seconds) = 0;
  virtual void SetDuration(double seconds) = 0;
  // Ends the show on screen now as skipped; false when none.
  virtual bool CloseCurrent() = 0;
  // --- Inspection
  // Shows started (asked for while ready) since the service was made, by placement.
  virtual int shows(const std::string& placement) const = 0;
  virtual std::optional<SimulatedShow> CurrentShow() const = 0;
  virtual bool bannerShown() const = 0;
  virtual int bannerPosition() const = 0;  // as BannerPosition numbers it
  // {"initialised": bool, "shows": {placement: count}, "bannerShown": bool, "bannerPosition": int}
  virtual nlohmann::json DumpJson() const = 0;
};

}  // namespace ll
