// Anchored layout of interface elements and the pointer's hit test, without a window.
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/ui/ui_layout.h"

namespace ll {

namespace {

UiElement Element(UiKind kind, Vec2 anchor, Vec2 offset, Vec2 size, int order = 0) {
  UiElement e;
  e.kind = kind, e.anchor = anchor, e.offset = offset, e.size = size, e.order = order;
  return e;
}

// A plain monospaced font: each letter half its size wide, each line its size tall, lines broken
// at spaces where the next word would pass the width.
Vec2 MonospacedExtent(const std::string& text, float pixels, float wrapWidth) {
  const float letter = pixels / 2;
  float widest = 0, line = 0;
  int lines = 1;
  size_t wordStart = 0;
  while (wordStart <= text.size()) {
    size_t wordEnd = std::min(text.find(' ', wordStart), text.size());
    float word = float(wordEnd - wordStart) * letter;
    float joined = line > 0 ? line + letter + word : word;
    if (wrapWidth > 0 && line > 0 && joined > wrapWidth) {
      ++lines;
      joined = word;
    }
    line = joined;
    widest = std::max(widest, line);
    wordStart = wordEnd + 1;
  }
  return {widest, float(lines) * pixels};
}

}  // namespace

TEST(UiLayout, TextGrowsWithTheHeightWhereItsRectangleHasRoom) {
  struct Case {
    const char* what;
    Vec2 window;
    const char* text;
    float fontSize;
    Vec2 rect;
    float expected;
  };
  const Case cases[] = {
      {"the reference shape: reference points", {1280, 720}, "Play", 20, {200, 40}, 20},
      {"21:9: the height leads the layout already", {2520, 1080}, "Play", 20, {300, 60}, 30},
      {"4:3: laid out by the width, text by the height", {800, 600}, "Play", 20, {200, 40}, 50.0f / 3},
      {"upright phone: the growth stops at a third", {720, 1280}, "Play", 20, {200, 40}, 15},
      {"a word that would pass the width grows only to it", {800, 600}, "Automatic", 20, {60, 40}, 60.0f / 4.5f},
      {"a label kept on one line stays on one", {800, 600}, "Long van", 20, {60, 100}, 15},
      {"no room at all: the layout's own size, never less", {800, 600}, "Button sensitivity", 19, {100, 20}, 12},
      {"the readable floor would spill: shrinks to the box", {720, 1280}, "Main menu", 19, {50, 21}, 50.0f / 4.5f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(FittedTextPixels(c.text, c.fontSize, {0, 0, c.rect.x, c.rect.y}, c.window, MonospacedExtent),
                c.expected, 0.3f)
        << c.what;
}

TEST(UiLayout, AnchorsFollowTheWindowEdgesAndSizesTheReferenceScale) {
  struct Case {
    Vec2 window, anchor, offset;
    UiRect expected;
  };
  const Case cases[] = {
      // The reference size: offsets and sizes in plain pixels.
      {{1280, 720}, {1, 0}, {-120, 40}, {1060, 15, 200, 50}},
      {{1280, 720}, {0.5f, 0.5f}, {0, 0}, {540, 335, 200, 50}},
      // Twice the reference: everything doubles, the top-right corner stays the corner.
      {{2560, 1440}, {1, 0}, {-120, 40}, {2120, 30, 400, 100}},
      // A wider window: scale by height, the right anchor moves out with the edge.
      {{1920, 720}, {1, 0}, {-120, 40}, {1700, 15, 200, 50}},
      {{1920, 720}, {0, 1}, {110, -40}, {10, 655, 200, 50}},
  };
  for (const Case& c : cases) {
    UiRect r = PlaceElement(Element(UiKind::Text, c.anchor, c.offset, {200, 50}), {0, 0, c.window.x, c.window.y},
                            UiScale(c.window));
    EXPECT_NEAR(r.x, c.expected.x, 0.01f) << c.window.x << "x" << c.window.y;
    EXPECT_NEAR(r.y, c.expected.y, 0.01f);
    EXPECT_NEAR(r.width, c.expected.width, 0.01f);
    EXPECT_NEAR(r.height, c.expected.height, 0.01f);
  }
}

TEST(UiLayout, AnElementHeldAtMarginsStretchesWithTheWindow) {
  UiElement sheet;
  sheet.margins = Vec4(5, 15, 330, 5);  // left, top, right, bottom
  struct Case {
    Vec2 window;
    UiRect expected;
  };
  const Case cases[] = {
      {{1280, 720}, {5, 15, 945, 700}},
      {{2400, 1080}, {7.5f, 22.5f, 1897.5f, 1050}},  // wider: the right margin follows the right edge
      {{1024, 768}, {4, 12, 756, 752}},              // taller: the bottom margin follows the bottom edge
  };
  for (const Case& c : cases) {
    UiRect r = PlaceElement(sheet, {0, 0, c.window.x, c.window.y}, UiScale(c.window));
    EXPECT_NEAR(r.x, c.expected.x, 0.01f) << c.window.x << "x" << c.window.y;
    EXPECT_NEAR(r.y, c.expected.y, 0.01f);
    EXPECT_NEAR(r.width, c.expected.width, 0.01f);
    EXPECT_NEAR(r.height, c.expected.height, 0.01f);
  }
  sheet.margins = Vec4(700, 0, 700, 0);  // more than the window: nothing left, never less
  EXPECT_EQ(PlaceElement(sheet, {0, 0, 1280, 720}, 1).width, 0);
}

TEST(UiLayout, ChildrenSitInTheirParentAndHiddenParentsHideThem) {
  Scene scene(nullptr, "ui", 0);
  GameObject* canvas = scene.CreateObject("Canvas");  // no element: its children use the screen
  GameObject* panel = scene.CreateObject("Panel", canvas);
  panel->ui = Element(UiKind::Panel, {0.5f, 0.5f}, {0, 0}, {400, 300});
  GameObject* button = scene.CreateObject("Button", panel);
  button->ui = Element(UiKind::Button, {0, 0}, {50, 25}, {100, 50});
  auto placed = LayOutInterface(scene, {1280, 720});
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[1].object, button);
  EXPECT_NEAR(placed[1].rect.x, 440, 0.01f);  // the panel's left edge (440) plus 50 less half of 100
  EXPECT_NEAR(placed[1].rect.y, 210, 0.01f);
  panel->SetActive(false);
  EXPECT_TRUE(LayOutInterface(scene, {1280, 720}).empty());
}

TEST(UiLayout, TheHigherOrderTakesThePointerAndTextsLetItThrough) {
  Scene scene(nullptr, "ui", 0);
  // Made first but ordered above: the order decides, not the creation.
  GameObject* small = scene.CreateObject("Small");
  small->ui = Element(UiKind::Button, {0.5f, 0.5f}, {0, 0}, {100, 100}, 2);
  GameObject* big = scene.CreateObject("Big");
  big->ui = Element(UiKind::Button, {0.5f, 0.5f}, {0, 0}, {200, 200}, 1);
  GameObject* label = scene.CreateObject("Label");
  label->ui = Element(UiKind::Text, {0.5f, 0.5f}, {0, 0}, {300, 300}, 3);
  auto placed = LayOutInterface(scene, {1280, 720});
  const PlacedElement* hit = HitTest(placed, {640, 360});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->object, small);
  hit = HitTest(placed, {640 + 80, 360});  // outside the small one, inside the big one
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->object, big);
  EXPECT_EQ(HitTest(placed, {640 + 140, 360}), nullptr);  // only the text is there
}

}  // namespace ll
