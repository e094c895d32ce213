// The driving scene's and the garage's interface at the 1280x720 reference and in smaller, larger,
// wider and taller windows (4:3, 16:9, 21:9), with every element in its place whether shown or
// hidden, the two camera pictures and each scheme's on-screen controls: nothing covers anything
// that can be on the screen with it, and no button, slider or text enters the banner's strip.
//
// Any element may be open while any other is, except those that take turns in one place, and
// those share exactly one rectangle (the two job boards, the ten delivery panels, get in and get
// out, the pick button and what follows it). Two things may therefore overlap only when one holds
// the other, when they lie within two that share a rectangle, or when the later belongs to a
// sheet (of the interface's stack, or of a higher order among its siblings) and the earlier is a
// mere backdrop or lies wholly under that sheet; beneath a sheet of the stack the painter leaves
// out whole whatever the sheet overlaps, so nothing there is cut by its edge either.
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/ui_layout.h"
#include "platform/window/on_screen_controls.h"
#include "platform/window/ui_painter.h"
#include "tests/window/window_fixture.h"

namespace ll {

namespace {

struct Item {
  std::string name;
  UiRect rect;
  bool backdrop = false;  // a plain panel
  int order = 0;
  std::vector<int> chain;  // this item and its ancestors with elements, innermost first
  int sheet = -1;          // the nearest of `chain` with an order above 0 or a place in the stack, or -1
  int layer = 0;           // its sheet's place in the stack (0: none), as the layout draws it
  bool stacked = false;    // the root of a sheet of the stack
};

bool Inside(const UiRect& inner, const UiRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

bool Same(const UiRect& a, const UiRect& b) {
  auto near = [](float p, float q) { return std::abs(p - q) < 0.01f; };
  return near(a.x, b.x) && near(a.y, b.y) && near(a.width, b.width) && near(a.height, b.height);
}

std::string Describe(const Item& i) {
  std::ostringstream s;
  s << i.name << " (" << i.rect.x << ", " << i.rect.y << ", " << i.rect.width << " x " << i.rect.height << ")";
  return s.str();
}

// Every element in tree order, shown or not, as the layout would place it once shown.
void AddTree(GameObject* o, const UiRect& parent, float scale, std::vector<int> chain, int layer,
             std::vector<Item>& out) {
  if (o->destroyed()) return;
  UiRect here = parent;
  if (o->ui) {
    here = PlaceElement(*o->ui, parent, scale);
    const bool stacked = o->ui->sheet > 0 && o->ui->sheet != layer;
    if (stacked) layer = o->ui->sheet;
    chain.insert(chain.begin(), int(out.size()));
    out.push_back({o->Path(), here, o->ui->kind == UiKind::Panel, o->ui->order, chain, -1, layer, stacked});
    for (int c : chain)
      if (out[c].order > 0 || out[c].stacked) {
        out.back().sheet = c;
        break;
      }
  }
  std::vector<GameObject*> kids = o->children();
  SortForDrawing(kids);
  for (GameObject* k : kids) AddTree(k, here, scale, chain, layer, out);
}

// The same in drawing order: the sheets of the stack after everything else, by their places.
std::vector<Item> InDrawingOrder(const std::vector<Item>& tree) {
  std::vector<int> order(tree.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return tree[a].layer < tree[b].layer; });
  std::vector<int> at(tree.size());
  for (size_t n = 0; n < order.size(); ++n) at[order[n]] = int(n);
  std::vector<Item> out;
  for (int i : order) {
    Item e = tree[i];
    for (int& c : e.chain) c = at[c];
    if (e.sheet >= 0) e.sheet = at[e.sheet];
    out.push_back(e);
  }
  return out;
}

bool Holds(const Item& item, int other) { return std::count(item.chain.begin(), item.chain.end(), other) > 0; }

bool Related(const std::vector<Item>& items, int a, int b) {
  const Item &x = items[a], &y = items[b];
  if (Holds(x, b) || Holds(y, a)) return true;
  // Within two that take turns in one place (and below anything both lie in).
  for (int p : x.chain)
    for (int q : y.chain)
      if (!Holds(y, p) && !Holds(x, q) && Same(items[p].rect, items[q].rect)) return true;
  return false;
}

// What is wrong with `items` (in drawing order): each element that covers something it must not,
// with the first thing it covers.
std::set<std::string> Overlaps(const std::vector<Item>& items) {
  std::set<std::string> found;
  for (int later = 0; later < int(items.size()); ++later) {
    const Item& b = items[later];
    int covered = 0;
    std::string first;
    for (int earlier = 0; earlier < later; ++earlier) {
      const Item& a = items[earlier];
      if (!Overlap(a.rect, b.rect) || Related(items, earlier, later)) continue;
      int sheet = b.sheet;
      if (sheet >= 0 && !Holds(a, sheet) && (a.backdrop || items[sheet].stacked || Inside(a.rect, items[sheet].rect)))
        continue;
      if (covered++ == 0) first = Describe(a);
    }
    if (covered)
      found.insert(Describe(b) + " covers " + first +
                   (covered > 1 ? " and " + std::to_string(covered - 1) + " more" : ""));
  }
  return found;
}

// Something the painter draws beneath the elements (a picture, a control), anchored on the screen.
Item Beneath(const std::string& name, Vec2 window, Vec2 anchor, Vec2 offset, Vec2 size) {
  UiElement e;
  e.anchor = anchor, e.offset = offset, e.size = size;
  return {name, PlaceElement(e, {0, 0, window.x, window.y}, UiScale(window)), false, 0, {}, -1, 0, false};
}

// Every element of `scene` in drawing order, shown or not, in a window of `size`.
std::vector<Item> Elements(const Scene& scene, Vec2 window) {
  std::vector<Item> elements;
  std::vector<GameObject*> tops;
  for (auto& o : scene.objects())
    if (!o->parent()) tops.push_back(o.get());
  SortForDrawing(tops);
  for (GameObject* o : tops) AddTree(o, {0, 0, window.x, window.y}, UiScale(window), {}, 0, elements);
  return InDrawingOrder(elements);
}

// The buttons, sliders and texts of `scene` that reach into the banner's strip along the top.
std::set<std::string> InBannerStrip(const Scene& scene, Vec2 window) {
  const UiRect strip{0, 0, window.x, kBannerStrip * UiScale(window)};
  std::set<std::string> found;
  for (const auto& o : scene.objects()) {
    if (!o->ui || o->ui->kind == UiKind::Panel || o->ui->kind == UiKind::Image) continue;
    for (const Item& e : Elements(scene, window))
      if (e.name == o->Path() && Overlap(e.rect, strip)) found.insert(Describe(e) + " enters the banner's strip");
  }
  return found;
}

// What covers what it must not in `scene` in a window of `size`, under any control scheme.
std::set<std::string> Overlaps(const Scene& scene, Vec2 window, bool drivingControls = true) {
  std::vector<Item> elements = Elements(scene, window);
  if (!drivingControls) return Overlaps(elements);

  std::set<std::string> found;
  const MobileController schemes[] = {MobileController::TouchScreen, MobileController::Gyro,
                                      MobileController::SteeringWheel, MobileController::Joystick};
  for (MobileController scheme : schemes) {
    // Drawn first: the pictures, then the controls, then the elements.
    const Vec2 frame(2 * kPictureFrame);
    std::vector<Item> items = {Beneath("mirror", window, {0.5f, 0}, kMirrorOffset, kMirrorSize + frame),
                               Beneath("minimap", window, {0, 0.5f}, kMinimapOffset, kMinimapSize + frame)};
    ControlLayout controls = LayOutControls(scheme);
    auto control = [&](const std::string& name, const ControlPlace& c) {
      std::string what = "on-screen " + name + " of scheme " + std::to_string(int(scheme));
      items.push_back(Beneath(what, window, c.anchor, c.offset, c.size));
    };
    for (const ControlLayout::Button& b : controls.buttons) control(std::string("button ") + b.label, b.place);
    if (controls.steering) control("steering", *controls.steering);
    if (controls.caption) control("caption", *controls.caption);
    int first = int(items.size());
    for (Item e : elements) {
      for (int& c : e.chain) c += first;
      if (e.sheet >= 0) e.sheet += first;
      items.push_back(e);
    }
    std::set<std::string> here = Overlaps(items);
    found.insert(here.begin(), here.end());
  }
  return found;
}

// From the smallest window the game opens to a large one, at 16:9, 4:3 and 21:9, and a phone
// held upright.
const Vec2 kWindows[] = {
    {kReferenceWidth, kReferenceHeight}, {800, 600}, {2560, 1440}, {1024, 768}, {2520, 1080}, {720, 1280}};

}  // namespace

TEST(InterfaceLayout, NothingInTheDrivingSceneCoversWhatCanShowWithIt) {
  std::unique_ptr<Engine> engine = OpenDrivingScene();
  ASSERT_TRUE(engine);
  size_t elements = std::count_if(engine->scene()->objects().begin(), engine->scene()->objects().end(),
                                  [](const auto& o) { return o->ui.has_value(); });
  ASSERT_GT(elements, 100u) << "the driving scene's interface did not load";
  for (Vec2 window : kWindows)
    for (const std::string& f : Overlaps(*engine->scene(), window))
      ADD_FAILURE() << window.x << "x" << window.y << ": " << f;
}

TEST(InterfaceLayout, NoControlOrTextOfEitherSceneEntersTheBannersStrip) {
  for (int sceneIndex : {0, 1}) {
    std::unique_ptr<Engine> engine = OpenDrivingScene();
    ASSERT_TRUE(engine);
    if (sceneIndex == 0) {
      ASSERT_TRUE(engine->LoadSceneNow(0));
    }
    for (Vec2 window : kWindows)
      for (const std::string& f : InBannerStrip(*engine->scene(), window))
        ADD_FAILURE() << "scene " << sceneIndex << ", " << window.x << "x" << window.y << ": " << f;
  }
}

TEST(InterfaceLayout, NothingInTheGarageCoversWhatCanShowWithIt) {
  std::unique_ptr<Engine> engine = OpenDrivingScene();
  ASSERT_TRUE(engine);
  ASSERT_TRUE(engine->LoadSceneNow(0));
  for (Vec2 window : kWindows)
    for (const std::string& f : Overlaps(*engine->scene(), window, false))
      ADD_FAILURE() << window.x << "x" << window.y << ": " << f;
}

}  // namespace ll
