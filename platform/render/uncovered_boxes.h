// The parts of a window that opaque boxes drawn over it leave showing, as boxes: a full-window
// pass need not fill what the interface will cover anyway; and the parts boxes cover, as boxes
// that do not overlap: a pass over what the interface covers need not fill the rest.
#pragma once

#include <vector>

namespace ll {

// Whole pixels, from the top left; empty when width or height is 0 or less.
struct PixelBox {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelBox&) const = default;
};

// Boxes that together hold each pixel of the `width` by `height` window outside every box of
// `covered` exactly once (covered boxes may overlap or reach past the window), in bands from the
// top; written into `out`, which keeps its memory between frames.
void UncoveredBoxes(int width, int height, const std::vector<PixelBox>& covered, std::vector<PixelBox>& out);

// Boxes that together hold each pixel of the `width` by `height` window under some box of `boxes`
// exactly once (the boxes may overlap or reach past the window), none overlapping another, in
// bands from the top; written into `out`.
void BoxesCovering(int width, int height, const std::vector<PixelBox>& boxes, std::vector<PixelBox>& out);

// Whether two boxes share a pixel.
inline bool BoxesMeet(const PixelBox& a, const PixelBox& b) {
  return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.x < b.x + b.width && b.x < a.x + a.width &&
         a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace ll
