// The window less the covered boxes, and the boxes' union, band by band.
#include "platform/render/uncovered_boxes.h"

#include <algorithm>
#include <utility>

namespace ll {

void UncoveredBoxes(int width, int height, const std::vector<PixelBox>& covered, std::vector<PixelBox>& out) {
  out.clear();
  if (width <= 0 || height <= 0) return;
  // Bands between the rows where a covered box begins or ends: within one, the same boxes cover.
  int rows[256];  // room for 127 boxes: the interface's opaque boxes and the kept picture's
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
    std::pair<int, int> spans[128];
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

void BoxesCovering(int width, int height, const std::vector<PixelBox>& boxes, std::vector<PixelBox>& out) {
  out.clear();
  if (width <= 0 || height <= 0) return;
  // Bands between the rows where a box begins or ends: within one, the same boxes cover.
  std::vector<int> rows;
  rows.reserve(boxes.size() * 2);
  for (const PixelBox& c : boxes) {
    if (c.width <= 0 || c.height <= 0 || c.x >= width || c.y >= height || c.x + c.width <= 0 || c.y + c.height <= 0)
      continue;
    rows.push_back(std::clamp(c.y, 0, height));
    rows.push_back(std::clamp(c.y + c.height, 0, height));
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::vector<std::pair<int, int>> spans, merged, above;
  size_t aboveFirst = 0;  // where the band above's boxes start in `out`
  for (size_t b = 0; b + 1 < rows.size(); ++b) {
    const int top = rows[b], bottom = rows[b + 1];
    spans.clear();
    for (const PixelBox& c : boxes) {
      if (c.width <= 0 || c.height <= 0 || c.y > top || c.y + c.height < bottom) continue;
      const int left = std::clamp(c.x, 0, width), right = std::clamp(c.x + c.width, 0, width);
      if (left < right) spans.push_back({left, right});
    }
    std::sort(spans.begin(), spans.end());
    merged.clear();
    for (const auto& s : spans)
      if (!merged.empty() && s.first <= merged.back().second)
        merged.back().second = std::max(merged.back().second, s.second);
      else
        merged.push_back(s);
    // A band that covers the columns the band just above it covers grows that band's boxes down.
    if (!merged.empty() && merged == above && out.size() > aboveFirst && out.back().y + out.back().height == top) {
      for (size_t i = aboveFirst; i < out.size(); ++i) out[i].height = bottom - out[i].y;
      continue;
    }
    aboveFirst = out.size();
    for (const auto& [left, right] : merged) out.push_back({left, top, right - left, bottom - top});
    above = merged;
  }
}

}  // namespace ll
