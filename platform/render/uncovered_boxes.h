// The parts of a window that opaque boxes drawn over it leave showing, as boxes: a full-window
// pass need not fill what the interface will cover anyway.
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

}  // namespace ll
