// Who hears of the simulated shows: see ads_callbacks.h.
#include "platform/ads/ads_callbacks.h"

namespace ll {

// Keeps a list of listener pointers, without owning them or holding one twice, and routes each
// show's result to the request's own callback or else to the listeners.
void AdsCallbacks::Add(AdsListener* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void AdsCallbacks::Remove(AdsListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void AdsCallbacks::Deliver(ShowRequest request, ShowResult result, const std::string& error) {
  const std::string& placement = request.placement;
  // Listeners hear of the error even when the request has its own callback.
  if (result == ShowResult::Failed) Notify([&](AdsListener& l) { l.OnAdsError(error); });
  if (request.onResult)
    request.onResult(result);
  else
    Notify([&](AdsListener& l) { l.OnAdsShowFinished(placement, result); });
}

}  // namespace ll
