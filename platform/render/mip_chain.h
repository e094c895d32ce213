// A texture's smaller pictures, made on the processor: each level half the one above (a 2×2 box
// average, or 2×1 where a side is down to one texel), to 1×1. A software driver builds them by
// drawing, which costs it a program of its own on first use: far more than averaging a few texels.
#pragma once

#include <cstdint>
#include <vector>

namespace ll {

struct MipLevel {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows bottom to top, four bytes a texel
};

// The level below `width`×`height` RGBA texels: each side halved (rounded down, at least 1); an
// odd last row or column is left out, as the driver's own filter does.
MipLevel HalveRgba(const uint8_t* rgba, int width, int height);

}  // namespace ll
