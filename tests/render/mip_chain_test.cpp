// A texture's smaller pictures: the box average, sides of one texel, odd sides, down to 1×1.
#include "platform/render/mip_chain.h"

#include <gtest/gtest.h>

namespace ll {

TEST(MipChain, HalvesByTheAverageOfEachBlock) {
  struct Case {
    const char* what;
    int width, height;
    std::vector<uint8_t> grey;  // one value a texel, put in all four channels
    int halfWidth, halfHeight;
    std::vector<uint8_t> halfGrey;
  };
  const Case cases[] = {
      {"2x2 blocks", 4, 2, {0, 100, 10, 20, 200, 40, 30, 30}, 2, 1, {85, 23}},
      {"a row", 4, 1, {0, 255, 8, 8}, 2, 1, {128, 8}},
      {"a column", 1, 2, {10, 20}, 1, 1, {15}},
      {"odd sides leave the last row and column out", 3, 3, {4, 8, 99, 12, 16, 99, 99, 99, 99}, 1, 1, {10}},
      {"1x1 stays", 1, 1, {7}, 1, 1, {7}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> rgba;
    for (uint8_t g : c.grey) rgba.insert(rgba.end(), {g, g, g, g});
    MipLevel m = HalveRgba(rgba.data(), c.width, c.height);
    EXPECT_EQ(m.width, c.halfWidth) << c.what;
    EXPECT_EQ(m.height, c.halfHeight) << c.what;
    std::vector<uint8_t> want;
    for (uint8_t g : c.halfGrey) want.insert(want.end(), {g, g, g, g});
    EXPECT_EQ(m.rgba, want) << c.what;
  }
}

TEST(MipChain, KeepsTheChannelsApart) {
  const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 0};  // opaque red beside clear green
  MipLevel m = HalveRgba(rgba, 2, 1);
  EXPECT_EQ(m.rgba, (std::vector<uint8_t>{128, 128, 0, 128}));
}

}  // namespace ll
