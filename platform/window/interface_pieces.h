// The interface of one frame drawn in pieces, each into a draw list of its own: a panel, a button,
// a label, a camera's picture. A piece keeps its key from frame to frame, so the window can keep
// the drawing of the pieces that do not change (see still_layer.h) and draw only the rest again.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/still_layer.h"

namespace ll {

class InterfacePieces {
 public:
  // Keys of the pieces that are not scene objects' elements.
  static constexpr uint64_t kControlsKey = 1, kMirrorKey = 2, kMinimapKey = 3, kFirstLabelKey = 16;

  // Forgets last frame's pieces; `displaySize`: the window in points.
  void BeginFrame(ImVec2 displaySize);
  // The draw list of the next piece; `live` pieces are drawn afresh every frame.
  ImDrawList* Start(uint64_t key, bool live = false);
  // The last piece started draws something that changes without its drawing changing.
  void SetLive() { pieces_[count_ - 1].live = true; }
  // Ends the frame's drawing: each piece's hash and bounds, in pixels of a framebuffer `scale`
  // times the window.
  void Finish(ImVec2 framebufferScale);

  size_t size() const { return count_; }
  ImDrawList* list(size_t i) const { return lists_[i].get(); }
  // Each piece's key, hash, bounds and liveness after Finish.
  const std::vector<LayerPiece>& described() const { return described_; }

 private:
  struct Piece {
    uint64_t key;
    bool live;
  };
  std::vector<std::unique_ptr<ImDrawList>> lists_;  // kept between frames with their memory
  std::vector<Piece> pieces_;
  std::vector<LayerPiece> described_;
  size_t count_ = 0;
  ImVec2 displaySize_{0, 0};
};

}  // namespace ll
