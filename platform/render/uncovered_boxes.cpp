// The window less the covered boxes, band by band.
#include "platform/render/uncovered_boxes.h"

#include <algorithm>

namespace ll {

void UncoveredBoxes(int width, int height, const std::vector<PixelBox>& covered, std::vector<PixelBox>& out) {
  out.clear();
  if (width <= 0 || height <= 0) return;
  // Bands between the rows where a covered box begins or ends: within one, the same boxes cover.
  int rows[64];
  int rowCount = 0;
  rows[rowCount++] = 0;
  rows[rowCount++] = height;
  bool anyCover = false;
  for (const PixelBox& c : covered) {
    if (c.width <= 0 || c.height <= 0 || c.x >= width || c.y >= height || c.x + c.width <= 0 || c.y + c.height <= 0)
      continue;
    if (rowCount + 2 > int(std::size(rows))) {  // more than a frame's interface holds: cover nothing
      out.push_back({0, 0, width, height});
      return;
    }
    rows[rowCount++] = std::clamp(c.y, 0, height);
    rows[rowCount++] = std::clamp(c.y + c.height, 0, height);
    anyCover = true;
  }
  if (!anyCover) {
    out.push_back({0, 0, width, height});
    return;
  }
  std::sort(rows, rows + rowCount);
  rowCount = int(std::unique(rows, rows + rowCount) - rows);
  for (int b = 0; b + 1 < rowCount; ++b) {
    const int top = rows[b], bottom = rows[b + 1];
    // The columns covered in this band, left to right.
    std::pair<int, int> spans[32];
    int spanCount = 0;
    for (const PixelBox& c : covered) {
      if (c.width <= 0 || c.height <= 0 || c.y > top || c.y + c.height < bottom) continue;
      const int left = std::clamp(c.x, 0, width), right = std::clamp(c.x + c.width, 0, width);
      if (left < right) spans[spanCount++] = {left, right};
    }
    std::sort(spans, spans + spanCount);
    int x = 0;
    for (int s = 0; s < spanCount; ++s) {
      if (spans[s].first > x) out.push_back({x, top, spans[s].first - x, bottom - top});
      x = std::max(x, spans[s].second);
    }
    if (x < width) out.push_back({x, top, width - x, bottom - top});
  }
}

}  // namespace ll
