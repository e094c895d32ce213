// Painting the simulated ads. The service keeps the timeline; this only shows it and turns a
// click on close into CloseCurrent().
#include "platform/window/ad_overlay.h"

#include <cmath>
#include <string>

#include "platform/ads/ads_simulation.h"
#include "platform/window/paint_context.h"

namespace ll {

namespace {

const Color kCurtain(0.03f, 0.03f, 0.05f, 1);  // opaque: nothing beneath shows through
const Color kCard(0.92f, 0.93f, 0.96f, 1);
const Color kCardText(0.1f, 0.1f, 0.14f, 1);
const Color kAccent(0.95f, 0.55f, 0.1f, 1);
const Color kCloseBack(0.2f, 0.2f, 0.25f, 0.9f);
const Color kWhite(1, 1, 1, 1);
const Color kBanner(0.12f, 0.12f, 0.18f, 0.95f);
constexpr float kCloseSize = 64;

}  // namespace

bool DrawAdOverlay(const PaintContext& p, AdsSimulation& ads, const AdOverlayInput& input, bool* closed) {
  // Cleared before the early return below, so the caller never reads a stale value when no ad is
  // up.
  if (closed) *closed = false;
  // The banner comes before the full-screen check: it shows without a full-screen ad, and the
  // opaque curtain paints over it when there is one.
  if (ads.bannerShown()) {
    UiRect r = BannerRect(ads.bannerPosition(), p.window);
    FillRect(p, r, kBanner, 4 * p.scale);
    DrawTextCentred(p, r, "Advertisement  \xc2\xb7  Lifeline Rescue Gear", 22, kWhite, &kBanner);
  }
  auto show = ads.CurrentShow();
  // A banner alone still returns false, so the game keeps its input.
  if (!show) return false;
  UiRect screen{0, 0, p.window.x, p.window.y};
  FillRect(p, screen, kCurtain);
  UiRect card = AnchoredRect(p, {0.5f, 0.5f}, {0, 10}, {760, 420});
  FillRect(p, card, kCard, 12 * p.scale);
  UiRect title{card.x, card.y + 20 * p.scale, card.width, 60 * p.scale};
  DrawTextCentred(p, title, "Advertisement", 46, kCardText);
  // A slow pulse stands in for the video.
  float pulse = 0.5f + 0.5f * std::sin(float(show->elapsed) * 3.0f);
  UiRect video{card.x + 60 * p.scale, card.y + 100 * p.scale, card.width - 120 * p.scale, 200 * p.scale};
  // As pulse goes from 0 to 1, red rises from 0.2 to 0.5 while blue falls from 0.7 to 0.4.
  FillRect(p, video, Color(0.2f + 0.3f * pulse, 0.35f, 0.7f - 0.3f * pulse, 1), 8 * p.scale);
  DrawTextCentred(p, video, "Lifeline Rescue Gear", 36, kWhite);

  bool rewarded = show->placement == "rewardedVideo";
  // Held at zero so that a show past its duration doesn't count into negative seconds.
  double left = std::max(0.0, show->duration - show->elapsed);
  UiRect footer{card.x, video.y + video.height + 20 * p.scale, card.width, 50 * p.scale};
  // A rewarded video can be closed from its first frame; any other placement waits for the delay.
  bool canClose = rewarded || show->elapsed >= kInterstitialCloseDelay;
  if (rewarded) {
    DrawTextCentred(p, footer, "Reward in " + std::to_string(int(std::ceil(left))) + " s", 30, kAccent);
  } else if (!canClose) {
    // Rounded up, so at 0.5 s elapsed the remaining 1.5 s reads as 2 and the text never shows 0.
    DrawTextCentred(
        p, footer,
        "You can close this ad in " + std::to_string(int(std::ceil(kInterstitialCloseDelay - show->elapsed))) + " s",
        26, kCardText);
  }
  if (canClose) {
    UiRect close = AnchoredRect(p, {1, 0}, {-kCloseSize, kCloseSize}, {kCloseSize, kCloseSize});
    FillRect(p, close, kCloseBack, close.width / 2);
    DrawTextCentred(p, close, "X", 34, kWhite);
    // The order matters: CloseCurrent runs only for a release inside the button, and closed is
    // tested last so that a null pointer still lets the ad close.
    if (input.released && close.Contains(input.pointer) && ads.CloseCurrent() && closed) *closed = true;
  }
  // Also true on the frame that closes the ad, so the same click doesn't reach the game.
  return true;
}

}  // namespace ll
