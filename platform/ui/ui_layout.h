// Where the scene's interface elements sit on a window: every element is anchored in its parent
// (the nearest ancestor with an element, else the screen), or held at margins from its edges, in a
// 1280x720 reference, scaled to the window. The window backend draws and hit-tests the list; tests
// and the state dump read it without a window. The banner keeps a strip of its own along the top
// (or bottom) edge that the scenes' controls stay out of.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace ll {

class GameObject;
class Scene;
struct UiElement;

inline constexpr float kReferenceWidth = 1280;
inline constexpr float kReferenceHeight = 720;
// Reference pixels to window pixels: the smaller of the two ratios, so an element keeps its shape;
// anchors follow the window's own edges, so corners stay in corners.
float UiScale(Vec2 windowSize);

// The smallest text the interface draws, in window pixels: in a small window the layout shrinks,
// the letters stop at a size that still reads.
inline constexpr float kSmallestTextPixels = 12;

// Window pixels of text of `fontSize` reference points at `scale`.
inline float TextPixels(float fontSize, float scale) { return fontSize * scale < kSmallestTextPixels ? std::min(fontSize, kSmallestTextPixels) : fontSize * scale; }

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;  // window pixels from the top left
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  Vec2 centre() const { return {x + width / 2, y + height / 2}; }
};

// How much larger than the layout's own scale text may grow. A window taller than the reference's
// shape (4:3, a phone held upright) is laid out by its width, which leaves text smaller than the
// height has room for; text follows the height instead, up to this much.
inline constexpr float kMostTextGrowth = 4.0f / 3;

// Reference points of text to window pixels at most: the height's ratio, held within
// [UiScale, UiScale * kMostTextGrowth].
float TextScale(Vec2 windowSize);

// The extent in window pixels of `text` at `pixels`, wrapped at `wrapWidth` (0: one line).
using MeasureText = std::function<Vec2(const std::string& text, float pixels, float wrapWidth)>;

// The size for `text` of `fontSize` reference points drawn in `rect`: as large as TextScale allows
// while it stays inside the rectangle, wrapped at its width without cutting a word, and never
// smaller than the layout's own scale makes it, so text only grows where there is room. The
// smallest readable size gives way only where it would spill out of the rectangle.
float FittedTextPixels(const std::string& text, float fontSize, const UiRect& rect, Vec2 windowSize,
                       const MeasureText& measure);

// The banner, in reference pixels, and the strip along its edge of the screen that is its own.
inline constexpr Vec2 kBannerSize{640, 50};
inline constexpr float kBannerStrip = 56;

// Where the banner stands for each of the advertising service's positions (0 top-left .. 6 centre).
UiRect BannerRect(int position, Vec2 windowSize);

// The rectangle of `element` inside `parent` at `scale`.
UiRect PlaceElement(const UiElement& element, const UiRect& parent, float scale);

struct PlacedElement {
  GameObject* object;
  UiRect rect;
  bool sheet = false;  // the root of a sheet (its own element, not one of its children)
};

// Whether two rectangles share any area.
inline bool Overlap(const UiRect& a, const UiRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Sorts siblings into drawing order: by their elements' `order` (lower first), ties in creation
// order; objects without an element count as order 0.
void SortForDrawing(std::vector<GameObject*>& siblings);

// Every shown element of the scene in drawing order: parents before children, siblings by their
// `order` (lower first), ties in creation order; then the sheets, each with its children, by their
// place in the stack (lower first, ties in the same order). Later entries draw above and take
// input first.
std::vector<PlacedElement> LayOutInterface(const Scene& scene, Vec2 windowSize);

// Per entry of a laid-out list: whether it lies beneath a shown sheet, inside that sheet's
// rectangle. Such an element is drawn only when it is a plain panel (a fill that dims what lies
// behind): the text, buttons, sliders and images of what a sheet covers never show through it.
std::vector<bool> CoveredBySheets(const std::vector<PlacedElement>& placed);
// Whether a rectangle drawn beneath the interface (a camera's picture) lies under a shown sheet.
bool UnderASheet(const std::vector<PlacedElement>& placed, const UiRect& rect);

// The topmost shown element under `point` that takes the pointer (panel, button, slider), or null.
const PlacedElement* HitTest(const std::vector<PlacedElement>& placed, Vec2 point);

}  // namespace ll
