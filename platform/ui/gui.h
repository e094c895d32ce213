// The immediate-mode interface: components draw labels in their OnGUI; the frame keeps them,
// the window backend paints them and the headless backend lets the console read them.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace ll {

class Gui {
 public:
  struct Label {
    Vec4 rect;  // x, y, width, height in screen pixels from the top left
    std::string text;
    int fontSize;
    Color color;
  };
  // Draws a text label this frame.
  void DrawLabel(const Vec4& rect, std::string text, int fontSize = 24, Color color = Color(1)) {
    labels_.push_back({rect, std::move(text), fontSize, color});
  }
  // Screen size in pixels, for components that lay out by hand.
  Vec2 screenSize{1280, 720};
  const std::vector<Label>& labels() const { return labels_; }
  void BeginFrame() { labels_.clear(); }

 private:
  std::vector<Label> labels_;
};

}  // namespace ll
