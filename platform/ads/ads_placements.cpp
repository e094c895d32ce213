// The placements of the simulated advertising service: see ads_placements.h.
#include "platform/ads/ads_placements.h"

#include <utility>

namespace ll {

// Keeps what is known of each placement under its resolved name; callers go through Resolve first,
// so an empty name and "default" share the default placement's entry.
AdsPlacements::AdsPlacements(std::string defaultPlacement) : defaultPlacement_(std::move(defaultPlacement)) {
  known_.insert(defaultPlacement_);
}

std::string AdsPlacements::Resolve(const std::string& placement) const {
  return placement.empty() || placement == "default" ? defaultPlacement_ : placement;
}

bool AdsPlacements::Ready(const std::string& resolved, bool byTheTimeline) const {
  auto forced = forced_.find(resolved);
  return forced != forced_.end() ? forced->second : byTheTimeline;
}

bool AdsPlacements::TurnsReady(const std::string& resolved, bool ready) {
  if (!ready) {
    // Forgetting the name lets its next turn to ready be announced again.
    announcedReady_.erase(resolved);
    return false;
  }
  // insert reports true just for a name not yet in the set, so staying ready announces nothing
  // more.
  return announcedReady_.insert(resolved).second;
}

int AdsPlacements::shows(const std::string& resolved) const {
  auto it = showCounts_.find(resolved);
  return it == showCounts_.end() ? 0 : it->second;
}

}  // namespace ll
