// The advertising service as the game uses it: initialise, readiness, shows with and without a
// result callback, listeners and a banner. Every call and every callback is on the main thread.
#pragma once

#include <functional>
#include <string>

namespace ll {

// The outcome of one shown ad.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// Notifications of the service to a registered listener.
class AdsListener {
 public:
  virtual ~AdsListener() = default;
  virtual void OnAdsReady(const std::string& placement) { (void)placement; }
  virtual void OnAdsError(const std::string& message) { (void)message; }
  virtual void OnAdsShowStarted(const std::string& placement) { (void)placement; }
  virtual void OnAdsShowFinished(const std::string& placement, ShowResult result) { (void)placement, (void)result; }
};

// Banner positions: top-left 0, top-centre 1, top-right 2, bottom-left 3, bottom-centre 4,
// bottom-right 5, centre 6.
enum class BannerPosition { TopLeft = 0, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

class AdsService {
 public:
  virtual ~AdsService() = default;
  // Starts initialising for the game identifier; later calls are accepted and change nothing.
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  // True once initialising has completed.
  virtual bool IsInitialized() const = 0;
  // True when the service's default placement has an ad ready.
  virtual bool IsReady() const = 0;
  // True when that placement has an ad ready.
  virtual bool IsReady(const std::string& placement) const = 0;
  // Shows an ad; its result goes to the listeners.
  virtual void Show(const std::string& placement) = 0;
  // Shows an ad; its result goes once to onResult (and not to the listeners).
  virtual void Show(const std::string& placement, std::function<void(ShowResult)> onResult) = 0;
  // The placement of the full-screen ad on the screen now, or of the one accepted to come on it
  // next (a show asked for while ready); "" when none is or will be.
  virtual std::string Showing() const = 0;
  virtual void AddListener(AdsListener* listener) = 0;
  virtual void RemoveListener(AdsListener* listener) = 0;
  // Shows the banner of that placement; it stays until the program ends.
  virtual void ShowBanner(const std::string& placement) = 0;
  virtual void SetBannerPosition(BannerPosition position) = 0;
  // Called by the engine at each frame boundary with the unscaled seconds since the last one;
  // completes initialising and delivers results that are due.
  virtual void Tick(float unscaledSeconds) = 0;
};

}  // namespace ll
