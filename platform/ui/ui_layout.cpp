// Anchored layout of interface elements and pointer hit tests.
#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <map>

#include "platform/core/scene.h"
#include "platform/core/ui_parts.h"

namespace ll {

float UiScale(Vec2 windowSize) {
  return std::min(windowSize.x / kReferenceWidth, windowSize.y / kReferenceHeight);
}

float TextScale(Vec2 windowSize) {
  const float layout = UiScale(windowSize);
  return std::clamp(windowSize.y / kReferenceHeight, layout, layout * kMostTextGrowth);
}

namespace {

// Whether `text` at `pixels` lies inside `rect`, wrapped at its width with every word whole and in
// no more than `lines` lines (in line heights): growing text never breaks a label it kept whole.
bool TextFits(const std::string& text, float pixels, float lines, const UiRect& rect, const MeasureText& measure) {
  size_t wordStart = 0;
  while (wordStart < text.size()) {
    size_t wordEnd = text.find_first_of(" \n", wordStart);
    if (wordEnd == std::string::npos) wordEnd = text.size();
    if (wordEnd > wordStart && measure(text.substr(wordStart, wordEnd - wordStart), pixels, 0).x > rect.width)
      return false;
    wordStart = wordEnd + 1;
  }
  Vec2 extent = measure(text, pixels, rect.width);
  return extent.x <= rect.width && extent.y <= rect.height && extent.y <= lines * pixels * 1.001f;
}

// Halvings of the gap between the smallest and the largest size when the largest does not fit: a
// few are finer than a pixel.
constexpr int kFitSteps = 6;

// The largest size in [fits, tooLarge) at which `text` lies inside `rect` in up to `lines` lines;
// `fits` itself when none larger does.
float LargestFitting(const std::string& text, float fits, float tooLarge, float lines, const UiRect& rect,
                     const MeasureText& measure) {
  for (int step = 0; step < kFitSteps; ++step) {
    const float middle = (fits + tooLarge) / 2;
    (TextFits(text, middle, lines, rect, measure) ? fits : tooLarge) = middle;
  }
  return fits;
}

constexpr float kAnyLines = 1e6f;

}  // namespace

float FittedTextPixels(const std::string& text, float fontSize, const UiRect& rect, Vec2 windowSize,
                       const MeasureText& measure) {
  const float layout = fontSize * UiScale(windowSize);
  const float least = TextPixels(fontSize, UiScale(windowSize));
  const float most = fontSize * TextScale(windowSize);
  if (text.empty() || rect.width <= 0 || rect.height <= 0) return least;
  // Where the smallest readable size would spill out of its box (a box made small by a narrow
  // window), the text shrinks to fit it, down to the layout's own size: what fits the reference
  // layout fits every window.
  if (least > layout && !TextFits(text, least, kAnyLines, rect, measure))
    return LargestFitting(text, layout, least, kAnyLines, rect, measure);
  if (most <= least) return least;
  const float lines = measure(text, least, rect.width).y / least;
  if (TextFits(text, most, lines, rect, measure)) return most;
  return LargestFitting(text, least, most, lines, rect, measure);
}

UiRect BannerRect(int position, Vec2 windowSize) {
  Vec2 anchor;
  switch (position) {
    case 0: anchor = {0, 0}; break;
    case 1: anchor = {0.5f, 0}; break;
    case 2: anchor = {1, 0}; break;
    case 3: anchor = {0, 1}; break;
    case 5: anchor = {1, 1}; break;
    case 6: anchor = {0.5f, 0.5f}; break;
    default: anchor = {0.5f, 1}; break;
  }
  UiElement e;
  e.anchor = anchor;
  e.offset = {(0.5f - anchor.x) * kBannerSize.x, (0.5f - anchor.y) * kBannerSize.y};
  e.size = kBannerSize;
  return PlaceElement(e, {0, 0, windowSize.x, windowSize.y}, UiScale(windowSize));
}

UiRect PlaceElement(const UiElement& e, const UiRect& parent, float scale) {
  if (e.margins) {
    Vec4 m = *e.margins * scale;
    return {parent.x + m.x, parent.y + m.y, std::max(parent.width - m.x - m.z, 0.0f),
            std::max(parent.height - m.y - m.w, 0.0f)};
  }
  Vec2 anchor(parent.x + e.anchor.x * parent.width, parent.y + e.anchor.y * parent.height);
  Vec2 centre = anchor + e.offset * scale;
  Vec2 size = e.size * scale;
  return {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
}

void SortForDrawing(std::vector<GameObject*>& siblings) {
  std::stable_sort(siblings.begin(), siblings.end(), [](GameObject* a, GameObject* b) {
    return (a->ui ? a->ui->order : 0) < (b->ui ? b->ui->order : 0);
  });
}

namespace {

// The elements of the interface by layer of the stack: 0 for what is no sheet's, then each sheet's.
using Layers = std::map<int, std::vector<PlacedElement>>;

void PlaceTree(GameObject* o, const UiRect& parent, float scale, int layer, Layers& out) {
  if (!o->activeSelf() || o->destroyed()) return;
  UiRect here = parent;
  if (o->ui) {
    here = PlaceElement(*o->ui, parent, scale);
    const bool sheet = o->ui->sheet > 0 && o->ui->sheet != layer;
    if (sheet) layer = o->ui->sheet;
    out[layer].push_back({o, here, sheet});
  }
  std::vector<GameObject*> kids = o->children();
  SortForDrawing(kids);
  for (GameObject* k : kids) PlaceTree(k, here, scale, layer, out);
}

}  // namespace

std::vector<PlacedElement> LayOutInterface(const Scene& scene, Vec2 windowSize) {
  float scale = UiScale(windowSize);
  UiRect screen{0, 0, windowSize.x, windowSize.y};
  std::vector<GameObject*> tops;
  for (auto& o : scene.objects())
    if (!o->parent()) tops.push_back(o.get());
  SortForDrawing(tops);
  Layers layers;
  for (GameObject* o : tops) PlaceTree(o, screen, scale, 0, layers);
  std::vector<PlacedElement> out;
  for (auto& [layer, elements] : layers) out.insert(out.end(), elements.begin(), elements.end());
  return out;
}

std::vector<bool> CoveredBySheets(const std::vector<PlacedElement>& placed) {
  std::vector<bool> covered(placed.size(), false);
  for (size_t s = 0; s < placed.size(); ++s) {
    if (!placed[s].sheet) continue;
    // Whatever was drawn before a sheet lies beneath it; its own children come after it.
    for (size_t i = 0; i < s; ++i)
      if (!covered[i] && Overlap(placed[i].rect, placed[s].rect)) covered[i] = true;
  }
  return covered;
}

bool UnderASheet(const std::vector<PlacedElement>& placed, const UiRect& rect) {
  return std::any_of(placed.begin(), placed.end(),
                     [&](const PlacedElement& e) { return e.sheet && Overlap(e.rect, rect); });
}

const PlacedElement* HitTest(const std::vector<PlacedElement>& placed, Vec2 point) {
  for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
    UiKind k = it->object->ui->kind;
    if (k == UiKind::Text || k == UiKind::Image) continue;
    if (it->rect.Contains(point)) return &*it;
  }
  return nullptr;
}

}  // namespace ll
