// Which parts of the interface are drawn from a kept picture of them. The interface is drawn in
// pieces (a panel, a button, a label, a map's picture), each with a key that names it from frame
// to frame, a hash of what it draws and the box it draws in. A piece that has drawn the same for
// a while is "still": it is drawn once into the kept picture, which is then laid over the window
// each frame; the rest ("live": what changes, and the camera pictures) is drawn over that as
// before. The plan says, frame by frame, which pieces are still, which boxes of the kept picture
// are to be drawn again, and the boxes the kept picture covers.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/uncovered_boxes.h"

namespace ll {

struct LayerPiece {
  uint64_t key = 0;   // the same piece from frame to frame
  uint64_t hash = 0;  // of what it draws
  PixelBox bounds;    // where it draws, in the window's pixels from the top left
  bool live = false;  // always drawn afresh (a picture a camera redraws)
};

class StillLayer {
 public:
  // Frames a piece draws the same before it is kept.
  static constexpr int kStillFrames = 30;

  // Plans this frame for a window of that size from its pieces in drawing order.
  void Plan(int width, int height, const std::vector<LayerPiece>& pieces);
  // Forgets everything kept (the kept picture was lost or resized).
  void Reset();
  // Per piece of this frame: drawn from the kept picture.
  const std::vector<bool>& still() const { return still_; }
  // The boxes of the kept picture to clear and draw again this frame, from the still pieces that
  // meet each; none when it already holds them.
  const std::vector<PixelBox>& redraw() const { return redraw_; }
  // Boxes that hold every still piece's box, none of them overlapping: where the kept picture is
  // laid over the window.
  const std::vector<PixelBox>& cover() const { return cover_; }

 private:
  struct Seen {
    uint64_t key, hash;
    PixelBox bounds;
    int sameFrames;
  };
  void ChooseStill(const std::vector<LayerPiece>& pieces);
  // The redraw boxes: where the kept pieces and this frame's still ones differ.
  void FindChanges(int width, int height);

  std::vector<Seen> seen_;        // this frame's pieces, in drawing order
  std::vector<LayerPiece> kept_;  // what the kept picture holds, in drawing order
  std::vector<LayerPiece> next_;  // this frame's still pieces
  std::vector<bool> still_;
  std::vector<PixelBox> redraw_, cover_;
  // Kept from frame to frame so that planning a frame allocates nothing once the interface has
  // been seen: the last frame's pieces, the live boxes, the kept pieces that stay, the still boxes.
  std::vector<Seen> lastSeen_;
  std::vector<PixelBox> live_, stillBoxes_;
  std::vector<bool> stays_;
};

}  // namespace ll
