// The tunables of the simulated advertising service, as config.json's "ads" object gives them.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/ads/ads_service.h"

namespace ll {

struct SimulatedAdsSettings {
  double initDelay = 1.0;                    // seconds from the first Initialize to initialised
  double readyDelay = 0.5;                   // seconds from initialised to placements ready
  double duration = 3.0;                     // seconds one show lasts
  ShowResult result = ShowResult::Finished;  // result of a show that runs to its end
  std::string defaultPlacement = "video";
  double failureRate = 0.0;  // probability in [0, 1] that a show ends Failed instead
  unsigned seed = 1;         // seed of the failure draws (one draw per show run to its end)

  // Reads the keys above from a JSON object ("result": "Finished", "Skipped" or "Failed", any
  // case); missing keys keep their defaults. Throws std::runtime_error naming the offending key
  // for an unknown key, a wrong type or an out-of-range value.
  static SimulatedAdsSettings FromJson(const nlohmann::json& json);
};

}  // namespace ll
