#include "platform/render/still_layer.h"

#include <algorithm>

namespace ll {

namespace {

PixelBox Around(const PixelBox& a, const PixelBox& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool SameDrawing(const LayerPiece& a, const LayerPiece& b) {
  return a.key == b.key && a.hash == b.hash && a.bounds == b.bounds;
}

// Joins boxes that overlap into the box around them, until none overlap.
void JoinOverlapping(std::vector<PixelBox>& boxes) {
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < boxes.size() && !joined; ++i)
      for (size_t j = i + 1; j < boxes.size() && !joined; ++j)
        if (BoxesMeet(boxes[i], boxes[j])) {
          boxes[i] = Around(boxes[i], boxes[j]);
          boxes.erase(boxes.begin() + long(j));
          joined = true;
        }
  }
}

}  // namespace

void StillLayer::Reset() {
  kept_.clear();
  cover_.clear();
}

void StillLayer::Plan(int width, int height, const std::vector<LayerPiece>& pieces) {
  ChooseStill(pieces);
  FindChanges(width, height);
}

void StillLayer::ChooseStill(const std::vector<LayerPiece>& pieces) {
  // Pieces gone since the last frame are forgotten; the others count the frames they drew the same.
  lastSeen_.swap(seen_);
  seen_.clear();
  seen_.reserve(pieces.size());
  for (const LayerPiece& p : pieces) {
    auto it = std::find_if(lastSeen_.begin(), lastSeen_.end(), [&](const Seen& s) { return s.key == p.key; });
    const bool same = it != lastSeen_.end() && it->hash == p.hash && it->bounds == p.bounds;
    seen_.push_back({p.key, p.hash, p.bounds, same ? std::min(it->sameFrames + 1, kStillFrames) : 0});
  }
  // A piece drawn over a live one is live too: the kept picture lies beneath everything live.
  still_.assign(pieces.size(), false);
  next_.clear();
  live_.clear();
  for (size_t i = 0; i < pieces.size(); ++i) {
    const LayerPiece& p = pieces[i];
    if (p.bounds.width <= 0 || p.bounds.height <= 0) continue;  // draws nothing
    bool still = !p.live && seen_[i].sameFrames >= kStillFrames;
    if (still && std::any_of(live_.begin(), live_.end(), [&](const PixelBox& b) { return BoxesMeet(b, p.bounds); }))
      still = false;
    if (!still) {
      live_.push_back(p.bounds);
      continue;
    }
    still_[i] = true;
    next_.push_back(p);
  }
}

void StillLayer::FindChanges(int width, int height) {
  redraw_.clear();
  if (next_.size() == kept_.size() && std::equal(next_.begin(), next_.end(), kept_.begin(), SameDrawing)) return;
  // The pieces kept as they are must stay in the same order; else the whole picture is drawn again.
  size_t at = 0;
  bool inOrder = true;
  stays_.assign(next_.size(), false);
  for (const LayerPiece& k : kept_) {
    auto it = std::find_if(next_.begin(), next_.end(), [&](const LayerPiece& n) { return SameDrawing(k, n); });
    if (it == next_.end()) {
      redraw_.push_back(k.bounds);  // gone, or drawing otherwise: its box is drawn again without it
      continue;
    }
    const size_t i = size_t(it - next_.begin());
    if (i < at) inOrder = false;
    at = i;
    stays_[i] = true;
  }
  for (size_t i = 0; i < next_.size(); ++i)
    if (!stays_[i]) redraw_.push_back(next_[i].bounds);
  if (!inOrder) redraw_.assign(1, PixelBox{0, 0, width, height});
  JoinOverlapping(redraw_);
  stillBoxes_.clear();
  for (const LayerPiece& p : next_) stillBoxes_.push_back(p.bounds);
  BoxesCovering(width, height, stillBoxes_, cover_);
  kept_ = next_;
}

}  // namespace ll
