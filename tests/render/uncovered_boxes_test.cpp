// The window less the interface's opaque boxes: every pixel outside them is in exactly one box
// given back, and none under them, whatever the boxes' overlaps and their reach past the window;
// and the boxes' union the other way round.
#include "platform/render/uncovered_boxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ll {
namespace {

// Each pixel of the window is held by `under` of `out` where `boxes` reach it, else by `outside`;
// every box of `out` lies inside the window.
void ExpectEachPixelHeld(const std::vector<PixelBox>& out, int width, int height, const std::vector<PixelBox>& boxes,
                         int under, int outside) {
  std::vector<int> times(size_t(width * height), 0);
  for (const PixelBox& b : out) {
    ASSERT_GT(b.width, 0);
    ASSERT_GT(b.height, 0);
    ASSERT_GE(b.x, 0);
    ASSERT_GE(b.y, 0);
    ASSERT_LE(b.x + b.width, width);
    ASSERT_LE(b.y + b.height, height);
    for (int y = b.y; y < b.y + b.height; ++y)
      for (int x = b.x; x < b.x + b.width; ++x) ++times[size_t(y * width + x)];
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      bool reached = false;
      for (const PixelBox& k : boxes) reached |= x >= k.x && x < k.x + k.width && y >= k.y && y < k.y + k.height;
      EXPECT_EQ(times[size_t(y * width + x)], reached ? under : outside) << "pixel " << x << ", " << y;
    }
}

TEST(UncoveredBoxesTest, EachPixelOutsideTheCoverIsInExactlyOneBoxAndNoneUnderIt) {
  constexpr int kWidth = 24, kHeight = 14;
  struct Case {
    const char* name;
    std::vector<PixelBox> covered;
    size_t boxes;  // how many boxes the window falls into
  };
  const Case cases[] = {
      {"nothing covered", {}, 1},
      {"one box inside", {{5, 3, 6, 4}}, 4},
      {"two side by side in one band", {{2, 2, 4, 4}, {10, 2, 4, 4}}, 5},
      {"overlapping, one past the corner", {{3, 3, 8, 6}, {6, 1, 30, 4}}, 6},
      {"the whole window and more", {{-5, -5, 40, 40}}, 0},
      {"empty, and wholly outside", {{4, 4, 0, 5}, {30, 2, 4, 4}, {2, -9, 4, 4}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PixelBox> out{{99, 99, 1, 1}};  // what the last frame left is replaced
    UncoveredBoxes(kWidth, kHeight, c.covered, out);
    EXPECT_EQ(out.size(), c.boxes);
    ExpectEachPixelHeld(out, kWidth, kHeight, c.covered, 0, 1);
  }
}

TEST(UncoveredBoxesTest, TheBoxesCoveringHoldEachPixelUnderABoxExactlyOnce) {
  constexpr int kWidth = 24, kHeight = 14;
  struct Case {
    const char* name;
    std::vector<PixelBox> boxes;
    size_t out;  // how many boxes hold them
  };
  const Case cases[] = {
      {"none", {}, 0},
      {"one box inside", {{5, 3, 6, 4}}, 1},
      {"a box inside another", {{2, 2, 10, 8}, {4, 4, 2, 2}}, 1},
      {"two side by side in one band", {{2, 2, 4, 4}, {10, 2, 4, 4}}, 2},
      {"overlapping, one past the corner", {{3, 3, 8, 6}, {6, 1, 30, 4}}, 3},
      {"touching edge to edge, one past the window", {{0, 0, 6, 4}, {6, 0, 30, 4}}, 1},
      {"empty, and wholly outside", {{4, 4, 0, 5}, {30, 2, 4, 4}, {2, -9, 4, 4}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PixelBox> out{{99, 99, 1, 1}};  // what the last frame left is replaced
    BoxesCovering(kWidth, kHeight, c.boxes, out);
    EXPECT_EQ(out.size(), c.out);
    ExpectEachPixelHeld(out, kWidth, kHeight, c.boxes, 1, 0);
  }
}

TEST(UncoveredBoxesTest, MoreBoxesThanAnInterfaceHoldsCoverNothingRatherThanRunOut) {
  std::vector<PixelBox> many;
  for (int i = 0; i < 200; ++i) many.push_back({i % 20, i / 20, 1, 1});
  std::vector<PixelBox> out;
  UncoveredBoxes(20, 10, many, out);
  EXPECT_EQ(out, (std::vector<PixelBox>{{0, 0, 20, 10}}));
}

}  // namespace
}  // namespace ll
