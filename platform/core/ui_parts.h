// User-interface elements carried by scene objects: text, button, slider, panel, image. Plain
// data the core keeps on its objects; the ui package lays them out, the window backend paints.
// Layout is anchored (or held at margins) in a 1280x720 reference and scaled to the window by the
// window backend.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object_ref.h"

namespace ll {

// One action of a button or slider: an operation of a component on `target`, or "SetActive".
struct UiBinding {
  ObjectRef target;
  std::string op;
  bool hasArg = false;
  int arg = 0;
};

enum class UiKind { Panel, Text, Button, Slider, Image };

struct UiElement {
  UiKind kind = UiKind::Panel;
  std::string text;
  Vec2 anchor{0.5f, 0.5f};  // 0..1 of the parent rectangle (screen for top-level elements)
  Vec2 offset{0, 0};        // reference pixels from the anchor to the element's centre
  Vec2 size{200, 60};       // reference pixels
  // Left, top, right and bottom reference pixels in from the parent's edges, in place of the
  // three above: the element stretches with its parent, so a sheet can cover one side of any
  // window whole.
  std::optional<Vec4> margins;
  Color color{0.1f, 0.1f, 0.15f, 0.85f};
  Color textColor{1, 1, 1, 1};
  float fontSize = 24;
  // Degrees the text is turned counterclockwise about the element's centre: 90 reads upwards, fit
  // to the element's height (a name along a road that runs up the picture).
  float angle = 0;
  std::string image;  // texture name for images and banners
  // Button: run on press, in order. Slider: run on every value change.
  std::vector<UiBinding> actions;
  float value = 0, minValue = 0, maxValue = 1;  // slider
  int order = 0;                                // higher draws above and takes input first among siblings
  // Above 0: a sheet of the interface's one stack (the pause overlay, the options, the map, the
  // chooser, the finish panels), at this place in it whatever its parent. Sheets draw above every
  // other element, a higher one above a lower; beneath a shown sheet, in its rectangle, only
  // plain panels are drawn (they dim what lies behind), never another element's text.
  int sheet = 0;
  // A choice's button marked as the value in force (a row of choices shows which one holds).
  bool selected = false;
  // A button drawn subdued: what it offers cannot be had now (too little cash). Style only: the
  // button keeps its actions and still takes presses.
  bool muted = false;
};

// The kinds by the names the scene data and the state dump spell them.
inline constexpr std::pair<UiKind, const char*> kUiKindNames[] = {{UiKind::Panel, "panel"},
                                                                  {UiKind::Text, "text"},
                                                                  {UiKind::Button, "button"},
                                                                  {UiKind::Slider, "slider"},
                                                                  {UiKind::Image, "image"}};

inline const char* UiKindName(UiKind kind) {
  for (const auto& [k, name] : kUiKindNames)
    if (k == kind) return name;
  return "panel";
}

// The kind of that name, or nothing for a name that is none of them.
inline std::optional<UiKind> UiKindNamed(const std::string& name) {
  for (const auto& [k, n] : kUiKindNames)
    if (name == n) return k;
  return std::nullopt;
}

}  // namespace ll
