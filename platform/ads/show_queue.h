// The simulated shows (internal to platform/ads): those asked for while ready wait in a queue and
// run one at a time, each starting when it was asked for or when the one before ended, whichever
// is later, and lasting the duration set when it starts; those asked for while not ready fail at
// the next Tick. A show asked for during a Tick is handled from the next Tick on.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/ads_callbacks.h"
#include "platform/ads/ads_clock.h"
#include "platform/ads/ads_simulation.h"
#include "platform/ads/simulated_ads_settings.h"

namespace ll {

class ShowQueue {
 public:
  // `seed` seeds the failure draws: one for each show that runs to its end.
  explicit ShowQueue(unsigned seed) : rng_(seed) {}

  // Queues a show of a ready placement; one that is not ready fails at the next Tick.
  void Ask(ShowRequest request, bool ready);
  // At a Tick: every show asked for while not ready fails, with an error naming its placement.
  void FailTheUnready(AdsCallbacks& callbacks);
  // At a Tick: the shows that are due start and end, one after another, each heard of at once.
  void Play(const AdsClock& clock, const SimulatedAdsSettings& settings, AdsCallbacks& callbacks);

  // The show on screen (started and not closed), if any.
  std::optional<SimulatedShow> CurrentShow(double now) const;
  // The placement on screen, else the one queued to come next; "" when none.
  std::string Showing(double now) const;
  // Closes the show on screen now, to end as Skipped at the next Tick; false when none.
  bool CloseCurrent(double now);
  // Shows asked for and not started yet.
  size_t queued() const { return queue_.size(); }

 private:
  struct Running {
    ShowRequest request;
    double start = 0, duration = 0;
    std::optional<double> closedAt;
  };

  // Puts the next show asked for before this Tick on screen; false when there is none.
  bool StartNext(uint64_t tick, double duration, AdsCallbacks& callbacks);
  // Ends the show on screen when it is closed or has run its time; false while it runs on.
  bool EndIfDue(double now, const SimulatedAdsSettings& settings, AdsCallbacks& callbacks);

  std::mt19937 rng_;
  std::deque<ShowRequest> queue_;
  std::vector<ShowRequest> notReady_;
  std::optional<Running> current_;
  double lastEnd_ = 0;
};

}  // namespace ll
