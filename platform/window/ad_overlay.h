// The simulated advertising service drawn on screen: the full-screen interstitial with its close
// button after a few seconds, the rewarded video with its countdown, and the banner strip.
#pragma once

#include "platform/core/math.h"

namespace ll {

class AdsSimulation;
struct PaintContext;

// Seconds before an interstitial offers its close button.
inline constexpr float kInterstitialCloseDelay = 2.0f;

struct AdOverlayInput {
  Vec2 pointer;
  bool released = false;  // the pointer was let go this frame (a click or a tap)
};

// Draws what the service shows. Returns true while a full-screen ad covers the game: then the
// pointer, the keys and the pad belong to the ad. A click on a close button closes the ad
// (reported skipped when it had not finished).
bool DrawAdOverlay(const PaintContext& p, AdsSimulation& ads, const AdOverlayInput& input, bool* closed = nullptr);

}  // namespace ll
