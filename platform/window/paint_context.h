// What the interface's painters share for one frame: the ImGui draw list, the font, the layout
// scale and small drawing helpers in the game's colours.
#pragma once

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/math.h"
#include "platform/ui/ui_layout.h"
#include "platform/core/ui_parts.h"

namespace ll {

struct PaintContext {
  ImDrawList* list = nullptr;
  ImFont* font = nullptr;
  float scale = 1;  // reference pixels to window points
  Vec2 window{1280, 720};
};

inline ImU32 ToImColor(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }
inline ImVec2 ToIm(Vec2 v) { return ImVec2(v.x, v.y); }
// How bright a colour looks, 0 to 1.
inline float Brightness(const Color& c) { return 0.3f * c.r + 0.6f * c.g + 0.1f * c.b; }
// Whether light text on a fill of this colour reads without an outline: the fill is nearly opaque
// and dark, so a dark outline would not show against it and its four extra copies of the text are
// not drawn.
inline bool SetsOffLightText(const Color& fill) { return fill.a >= 0.8f && Brightness(fill) <= 0.25f; }

// Text at `at` with a thin outline in the contrasting shade around it, so it reads over any part
// of the scene, by day and by night.
inline void DrawOutlinedText(const PaintContext& p, ImVec2 at, const std::string& text, float size, const Color& color,
                             float wrap = 0) {
  const bool light = Brightness(color) > 0.5f;
  const float o = std::max(1.0f, size / 20);
  const ImU32 outline = ToImColor(light ? Color(0, 0, 0, 0.6f * color.a) : Color(1, 1, 1, 0.75f * color.a));
  for (ImVec2 d : {ImVec2(-o, -o), ImVec2(o, -o), ImVec2(-o, o), ImVec2(o, o)})
    p.list->AddText(p.font, size, ImVec2(at.x + d.x, at.y + d.y), outline, text.c_str(), nullptr, wrap);
  p.list->AddText(p.font, size, at, ToImColor(color), text.c_str(), nullptr, wrap);
}

// The size text of `fontSize` reference points is drawn at in `rect` of a `window`-sized window,
// and the extent it takes there, wrapped at the rectangle's width.
struct FittedText {
  float pixels;
  Vec2 extent;
};
inline FittedText FitTextIn(ImFont* font, const UiRect& rect, const std::string& text, float fontSize, Vec2 window) {
  const float pixels = FittedTextPixels(text, fontSize, rect, window, [&](const std::string& t, float px, float width) {
    ImVec2 e = font->CalcTextSizeA(px, FLT_MAX, width, t.c_str());
    return Vec2(e.x, e.y);
  });
  const ImVec2 e = font->CalcTextSizeA(pixels, FLT_MAX, rect.width > 0 ? rect.width : 0.0f, text.c_str());
  return {pixels, Vec2(e.x, e.y)};
}

// Text of `fontSize` reference points centred in `rect`, as large as the window's height lets it
// grow while it stays inside the rectangle. Light text gets a dark outline: the dashboard's figures
// stand on the scene itself, where a white lane line would swallow white letters. Text on a fill of
// its own (`backing`: a button, the banner) needs none when that fill sets it off.
inline void DrawTextCentred(const PaintContext& p, const UiRect& rect, const std::string& text, float fontSize,
                            const Color& color, const Color* backing = nullptr) {
  if (text.empty()) return;
  const float wrap = rect.width > 0 ? rect.width : 0.0f;
  const auto [size, extent] = FitTextIn(p.font, rect, text, fontSize, p.window);
  ImVec2 at(rect.x + (rect.width - extent.x) / 2, rect.y + (rect.height - extent.y) / 2);
  if (Brightness(color) > 0.5f && !(backing && SetsOffLightText(*backing)))
    DrawOutlinedText(p, at, text, size, color, wrap);
  else
    p.list->AddText(p.font, size, at, ToImColor(color), text.c_str(), nullptr, wrap);
}

// The same turned `degrees` counterclockwise about the rectangle's centre; a quarter turn fits the
// text to the rectangle's height.
inline void DrawTurnedTextCentred(const PaintContext& p, const UiRect& rect, const std::string& text, float fontSize,
                                  const Color& color, float degrees) {
  const bool quarter = std::fabs(std::fmod(std::fabs(degrees), 180.0f) - 90) < 1;
  const Vec2 centre = rect.centre();
  const UiRect along =
      quarter ? UiRect{centre.x - rect.height / 2, centre.y - rect.width / 2, rect.height, rect.width} : rect;
  const int first = p.list->VtxBuffer.Size;
  DrawTextCentred(p, along, text, fontSize, color);
  // Screen y runs down: a counterclockwise turn takes the text's right to the screen's up.
  const float c = std::cos(glm::radians(degrees)), s = std::sin(glm::radians(degrees));
  for (int i = first; i < p.list->VtxBuffer.Size; ++i) {
    ImVec2& v = p.list->VtxBuffer[i].pos;
    const float dx = v.x - centre.x, dy = v.y - centre.y;
    v = ImVec2(centre.x + dx * c + dy * s, centre.y - dx * s + dy * c);
  }
}

inline void FillRect(const PaintContext& p, const UiRect& r, const Color& color, float rounding = 0) {
  p.list->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), ToImColor(color), rounding);
}

// A rectangle in reference pixels around a centre anchored on the window.
inline UiRect AnchoredRect(const PaintContext& p, Vec2 anchor, Vec2 offset, Vec2 size) {
  UiElement e;
  e.anchor = anchor, e.offset = offset, e.size = size;
  return PlaceElement(e, {0, 0, p.window.x, p.window.y}, p.scale);
}

}  // namespace ll
