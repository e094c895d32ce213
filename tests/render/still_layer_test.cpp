// Which interface pieces are drawn from the kept picture: those that drew the same for a while,
// never one that lies over a piece drawn afresh; and which boxes of the kept picture are drawn
// again when that changes.
#include "platform/render/still_layer.h"

#include <gtest/gtest.h>

#include <vector>

namespace ll {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

class StillLayerTest : public ::testing::Test {
 protected:
  // Plans `frames` frames of the same pieces.
  void Frames(int frames, const std::vector<LayerPiece>& pieces) {
    for (int i = 0; i < frames; ++i) layer_.Plan(kWidth, kHeight, pieces);
  }
  StillLayer layer_;
};

const LayerPiece kPanel{1, 100, {10, 10, 200, 100}}, kLabel{2, 200, {50, 40, 60, 20}},
    kButton{3, 300, {900, 600, 100, 40}};

TEST_F(StillLayerTest, APieceIsKeptOnceItDrewTheSameAndDrawnAgainWhereItChanges) {
  Frames(StillLayer::kStillFrames, {kPanel, kButton});
  EXPECT_EQ(layer_.still(), (std::vector<bool>{false, false})) << "kept before it drew the same for long";
  EXPECT_TRUE(layer_.cover().empty());
  Frames(1, {kPanel, kButton});
  EXPECT_EQ(layer_.still(), (std::vector<bool>{true, true}));
  EXPECT_EQ(layer_.redraw(), (std::vector<PixelBox>{kPanel.bounds, kButton.bounds}));
  EXPECT_EQ(layer_.cover(), (std::vector<PixelBox>{kPanel.bounds, kButton.bounds}));
  Frames(1, {kPanel, kButton});
  EXPECT_TRUE(layer_.redraw().empty()) << "the kept picture holds them already";

  // The button's text changes: drawn afresh at once, and its box of the kept picture without it.
  LayerPiece pressed = kButton;
  pressed.hash = 301;
  Frames(1, {kPanel, pressed});
  EXPECT_EQ(layer_.still(), (std::vector<bool>{true, false}));
  EXPECT_EQ(layer_.redraw(), (std::vector<PixelBox>{kButton.bounds}));
  EXPECT_EQ(layer_.cover(), (std::vector<PixelBox>{kPanel.bounds}));
  // A piece that moves counts as changed too.
  LayerPiece moved = kPanel;
  moved.bounds.x += 1;
  Frames(1, {moved, pressed});
  EXPECT_EQ(layer_.still(), (std::vector<bool>{false, false}));
  EXPECT_TRUE(layer_.cover().empty());
}

TEST_F(StillLayerTest, APieceOverOneDrawnAfreshIsDrawnAfreshAndLivePiecesAreNeverKept) {
  LayerPiece picture{4, 400, {0, 0, 300, 300}, true};  // a camera's picture, under the label
  Frames(StillLayer::kStillFrames + 5, {picture, kLabel, kButton});
  EXPECT_EQ(layer_.still(), (std::vector<bool>{false, false, true}));
  // Beneath a live piece, a kept one is fine: the live one is drawn over the kept picture.
  Frames(StillLayer::kStillFrames + 5, {kLabel, picture, kButton});
  EXPECT_EQ(layer_.still(), (std::vector<bool>{true, false, true}));
}

TEST_F(StillLayerTest, KeptPiecesInAnotherOrderRedrawTheWholePictureAndEmptyPiecesAreNeither) {
  const LayerPiece empty{5, 0, {}};
  Frames(StillLayer::kStillFrames + 2, {kPanel, kLabel, empty});
  EXPECT_EQ(layer_.still(), (std::vector<bool>{true, true, false}));
  Frames(1, {kLabel, kPanel, empty});
  EXPECT_EQ(layer_.redraw(), (std::vector<PixelBox>{{0, 0, kWidth, kHeight}}));
  EXPECT_EQ(layer_.still(), (std::vector<bool>{true, true, false}));
  // A lost picture is drawn again where its pieces are.
  layer_.Reset();
  Frames(1, {kLabel, kPanel, empty});
  EXPECT_EQ(layer_.redraw(), (std::vector<PixelBox>{kPanel.bounds}));  // the label's box lies inside the panel's
}

}  // namespace
}  // namespace ll
