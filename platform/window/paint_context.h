// What the interface's painters share for one frame: the ImGui draw list, the font, the layout
// scale and small drawing helpers in the game's colours.
#pragma once

#include <imgui.h>

#include <string>

#include "platform/core/math.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_types.h"

namespace ll {

struct PaintContext {
  ImDrawList* list = nullptr;
  ImFont* font = nullptr;
  float scale = 1;  // reference pixels to window points
  Vec2 window{1280, 720};
};

inline ImU32 ToImColor(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }
inline ImVec2 ToIm(Vec2 v) { return ImVec2(v.x, v.y); }

// Text of `size` points centred in `rect`.
inline void DrawTextCentred(const PaintContext& p, const UiRect& rect, const std::string& text, float size, const Color& color) {
  if (text.empty()) return;
  ImVec2 extent = p.font->CalcTextSizeA(size, FLT_MAX, rect.width > 0 ? rect.width : 0.0f, text.c_str());
  ImVec2 at(rect.x + (rect.width - extent.x) / 2, rect.y + (rect.height - extent.y) / 2);
  p.list->AddText(p.font, size, at, ToImColor(color), text.c_str(), nullptr, rect.width > 0 ? rect.width : 0.0f);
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
