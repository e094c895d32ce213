// Who hears of the simulated shows (internal to platform/ads): a show's own result callback, or
// else the registered listeners, each on the main thread inside a Tick.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/ads_service.h"

namespace ll {

// A show asked for: queued, or (not ready) waiting to report Failed.
struct ShowRequest {
  std::string placement;
  std::function<void(ShowResult)> onResult;
  double askedAt = 0;
  uint64_t tick = 0;  // the Tick count when asked
};

class AdsCallbacks {
 public:
  // Registers a listener once; a null one is ignored.
  void Add(AdsListener* listener);
  void Remove(AdsListener* listener);

  // Calls every listener registered now that is still registered when its turn comes (a
  // listener may remove another, or itself).
  template <class F>
  void Notify(F&& call) {
    std::vector<AdsListener*> snapshot = listeners_;
    for (AdsListener* listener : snapshot)
      if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) call(*listener);
  }

  // Delivers the result of a request: an error first when Failed, then the request's callback,
  // or every listener when it has none.
  void Deliver(ShowRequest request, ShowResult result, const std::string& error);

 private:
  std::vector<AdsListener*> listeners_;
};

}  // namespace ll
