// The placements of the simulated advertising service (internal to platform/ads): their names
// ("default" and "" name the default one), the ones named so far, readiness forced by QA, which
// have been announced ready, and how many shows each has started.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ll {

class AdsPlacements {
 public:
  explicit AdsPlacements(std::string defaultPlacement);

  // The placement a name means.
  std::string Resolve(const std::string& placement) const;
  // Remembers a placement named in a call, so that listeners hear when it turns ready.
  void Know(const std::string& resolved) { known_.insert(resolved); }
  // Every placement named so far, by name.
  std::vector<std::string> Known() const { return {known_.begin(), known_.end()}; }

  // Forces a placement ready or not ready until changed; Unforce returns it to the timeline.
  void Force(const std::string& resolved, bool ready) { forced_[resolved] = ready; }
  void Unforce(const std::string& resolved) { forced_.erase(resolved); }
  // Whether the placement is ready: as forced, else as the timeline says.
  bool Ready(const std::string& resolved, bool byTheTimeline) const;

  // Notes whether a placement is ready now; true when it has just turned ready (listeners are
  // told once, until it is not ready again).
  bool TurnsReady(const std::string& resolved, bool ready);

  void CountShow(const std::string& resolved) { ++showCounts_[resolved]; }
  int shows(const std::string& resolved) const;
  const std::map<std::string, int>& showCounts() const { return showCounts_; }

 private:
  std::string defaultPlacement_;
  std::set<std::string> known_;
  std::map<std::string, bool> forced_;
  std::set<std::string> announcedReady_;
  std::map<std::string, int> showCounts_;
};

}  // namespace ll
