// The simulated advertising service's time (internal to platform/ads): the sum of the Tick
// seconds, the count of Ticks, and initialising, which starts at the first Initialize and
// completes initDelay seconds later. A moment is "due" at the first Tick reaching it.
#pragma once

#include <cstdint>
#include <optional>

namespace ll {

class AdsClock {
 public:
  // Ticks arrive as floats summed in a double; 0.7f + 0.3f must still reach 1 second.
  static constexpr double kEpsilon = 1e-6;

  // One Tick of that many seconds (what is not a finite, non-negative number counts as 0).
  void Advance(float seconds);
  double now() const { return now_; }
  // Ticks so far; what is asked for during a Tick carries its count and waits for the next.
  uint64_t ticks() const { return ticks_; }

  // The first call starts initialising; later ones change nothing.
  void StartInitialising();
  // Completes initialising once `initDelay` seconds have passed since it started.
  void CompleteInitialising(double initDelay);
  bool initialised() const { return initialisedAt_.has_value(); }
  // Whether `readyDelay` seconds have passed since initialising completed.
  bool ReadyAfter(double readyDelay) const;

 private:
  double now_ = 0;
  uint64_t ticks_ = 0;
  std::optional<double> initStart_, initialisedAt_;
};

}  // namespace ll
