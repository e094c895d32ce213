/*
 * Collects one frame's interface as separate ImGui draw lists, then reduces each to a key, a hash
 * and a pixel box for the layer that keeps the still ones. A frame runs BeginFrame, then Start for
 * each piece, then Finish, and index i means the same piece in the lists and in described(). Lists
 * are reused by position, so count_, not the size of lists_, says how many are in use.
 */
#include "platform/window/interface_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ll {

namespace {

// A hash of `bytes` bytes, eight at a time.
uint64_t HashBytes(uint64_t h, const void* data, size_t bytes) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  auto mix = [&h](uint64_t w) {
    h ^= w + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdull;
  };
  size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    mix(w);
  }
  uint64_t tail = 0;
  // An empty vector may have a null pointer, so nothing is copied then. Mixing in the length tells
  // 3 bytes from the same 3 followed by a zero.
  if (bytes > i) std::memcpy(&tail, p + i, bytes - i);
  mix(tail ^ bytes);
  return h;
}

uint64_t HashOf(const ImDrawList& list) {
  uint64_t h = HashBytes(0, list.VtxBuffer.Data, size_t(list.VtxBuffer.Size) * sizeof(ImDrawVert));
  h = HashBytes(h, list.IdxBuffer.Data, size_t(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
  for (const ImDrawCmd& c : list.CmdBuffer) {
    // Textures enter by id, not by content: a piece whose picture is redrawn under the same id
    // keeps its hash, which is what SetLive is for.
    const uintptr_t parts[] = {uintptr_t(c.TextureId), uintptr_t(c.UserCallback), c.VtxOffset, c.IdxOffset,
                               c.ElemCount};
    h = HashBytes(h, parts, sizeof parts);
    h = HashBytes(h, &c.ClipRect, sizeof c.ClipRect);
  }
  return h;
}

// The pixels a list's triangles may touch, within its clip rectangles.
PixelBox BoundsOf(const ImDrawList& list, ImVec2 scale) {
  if (list.VtxBuffer.Size == 0) return {};
  ImVec2 low(FLT_MAX, FLT_MAX), high(-FLT_MAX, -FLT_MAX);
  for (const ImDrawVert& v : list.VtxBuffer)
    low = ImVec2(std::min(low.x, v.pos.x), std::min(low.y, v.pos.y)),
    high = ImVec2(std::max(high.x, v.pos.x), std::max(high.y, v.pos.y));
  // The union of the clip rectangles stands in for each command's own, so the box may be too large
  // but never too small.
  ImVec2 clipLow(FLT_MAX, FLT_MAX), clipHigh(-FLT_MAX, -FLT_MAX);
  for (const ImDrawCmd& c : list.CmdBuffer)
    clipLow = ImVec2(std::min(clipLow.x, c.ClipRect.x), std::min(clipLow.y, c.ClipRect.y)),
    clipHigh = ImVec2(std::max(clipHigh.x, c.ClipRect.z), std::max(clipHigh.y, c.ClipRect.w));
  low = ImVec2(std::max(low.x, clipLow.x), std::max(low.y, clipLow.y));
  high = ImVec2(std::min(high.x, clipHigh.x), std::min(high.y, clipHigh.y));
  if (high.x <= low.x || high.y <= low.y) return {};
  // A pixel's worth more on each side: what a triangle's edge touches is drawn in part.
  const int x0 = int(std::floor(low.x * scale.x)) - 1, y0 = int(std::floor(low.y * scale.y)) - 1;
  // At scale 2, x from 10.2 to 20.5 gives 19 to 42, a width of 23.
  const int x1 = int(std::ceil(high.x * scale.x)) + 1, y1 = int(std::ceil(high.y * scale.y)) + 1;
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void InterfacePieces::BeginFrame(ImVec2 displaySize) {
  count_ = 0;
  displaySize_ = displaySize;
}

ImDrawList* InterfacePieces::Start(uint64_t key, bool live) {
  if (count_ == lists_.size()) {
    lists_.push_back(std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData()));
    pieces_.push_back({});
  }
  ImDrawList* list = lists_[count_].get();
  pieces_[count_++] = {key, live};
  // As the interface library sets up its own lists for a frame.
  list->_ResetForNewFrame();
  list->PushTextureID(ImGui::GetIO().Fonts->TexID);
  list->PushClipRect(ImVec2(0, 0), displaySize_, false);
  return list;
}

void InterfacePieces::Finish(ImVec2 framebufferScale) {
  described_.resize(count_);
  for (size_t i = 0; i < count_; ++i) {
    ImDrawList& list = *lists_[i];
    // Comes before the hash and the bounds, so a trailing command that draws nothing affects
    // neither.
    list._PopUnusedDrawCmd();
    described_[i] = {pieces_[i].key, HashOf(list), BoundsOf(list, framebufferScale), pieces_[i].live};
  }
}

}  // namespace ll
