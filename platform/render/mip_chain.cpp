// Halving an RGBA picture by a box average (see mip_chain.h).
#include "platform/render/mip_chain.h"

#include <algorithm>

namespace ll {

MipLevel HalveRgba(const uint8_t* rgba, int width, int height) {
  MipLevel m;
  m.width = std::max(1, width / 2), m.height = std::max(1, height / 2);
  m.rgba.resize(size_t(m.width) * size_t(m.height) * 4);
  // Along a side already one texel long, the two texels averaged are the same one.
  const int dx = width > 1 ? 1 : 0, dy = height > 1 ? 1 : 0;
  auto at = [&](int x, int y, int c) { return unsigned(rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(c)]); };
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      const int sx = x * 2, sy = y * 2;
      for (int c = 0; c < 4; ++c) {
        unsigned sum = at(sx, sy, c) + at(sx + dx, sy, c) + at(sx, sy + dy, c) + at(sx + dx, sy + dy, c);
        m.rgba[(size_t(y) * size_t(m.width) + size_t(x)) * 4 + size_t(c)] = uint8_t((sum + 2) / 4);
      }
    }
  return m;
}

}  // namespace ll
