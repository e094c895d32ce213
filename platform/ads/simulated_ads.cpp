// The simulated advertising service's knobs and views for QA: see simulated_ads.h for the timeline.
#include "platform/ads/simulated_ads.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace ll {

namespace {

// Gives QA its controls and views over the state the base service holds. The setters bring values
// into range and write them to the shared settings, which later Ticks and readiness queries read,
// so a change takes effect without any listener being called here.
constexpr size_t kGameIdDigits = 7;

double NonNegative(double seconds) { return seconds > 0 ? seconds : 0; }  // NaN counts as 0

}  // namespace

SimulatedAds::SimulatedAds(SimulatedAdsSettings settings) : SimulatedAdsService(std::move(settings)) {
  // The base class stores the settings as given; passing them back through the setters clamps
  // them.
  SetInitDelay(settings_.initDelay);
  SetReadyDelay(settings_.readyDelay);
  SetDuration(settings_.duration);
  SetFailureRate(settings_.failureRate);
}

bool SimulatedAds::IsValidGameId(const std::string& gameId) {
  // The lambda takes unsigned char because isdigit is undefined for the negative values a plain
  // char can hold.
  return gameId.size() == kGameIdDigits &&
         std::all_of(gameId.begin(), gameId.end(), [](unsigned char c) { return std::isdigit(c); });
}

void SimulatedAds::SetReady(const std::string& placement, bool ready) {
  std::string resolved = placements_.Resolve(placement);
  // Makes the next Tick consider this name, so that forcing it ready is announced.
  placements_.Know(resolved);
  placements_.Force(resolved, ready);
}

void SimulatedAds::SetInitDelay(double seconds) { settings_.initDelay = NonNegative(seconds); }
// Readiness is worked out afresh at each query, so a longer delay can make a ready placement
// unready again.
void SimulatedAds::SetReadyDelay(double seconds) { settings_.readyDelay = NonNegative(seconds); }
void SimulatedAds::SetDuration(double seconds) { settings_.duration = NonNegative(seconds); }
void SimulatedAds::SetFailureRate(double rate) { settings_.failureRate = rate > 0 ? std::min(rate, 1.0) : 0; }

nlohmann::json SimulatedAds::DumpJson() const {
  nlohmann::json shows = nlohmann::json::object();
  for (const auto& [placement, count] : placements_.showCounts()) shows[placement] = count;
  return {{"initialised", clock_.initialised()},
          {"shows", shows},
          {"bannerShown", bannerShown_},
          {"bannerPosition", bannerPosition()}};
}

}  // namespace ll
