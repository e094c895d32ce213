// Street names on the road graph and the addresses counted along them.
#include "platform/navigation/street_address.h"

#include <gtest/gtest.h>

namespace ll {
namespace {

// Two roads crossing at the origin, 100 m each way: "Long Road" south to north, "Cross Street"
// west to east, and a lane off the east end that no street names.
struct Cross {
  RoadGraph g;
  int south, centre, north, west, east, lane;
  Cross() {
    south = g.AddNode({0, 0, -100});
    centre = g.AddNode({0, 0, 0});
    north = g.AddNode({0, 0, 100});
    west = g.AddNode({-100, 0, 0});
    east = g.AddNode({100, 0, 0});
    lane = g.AddNode({100, 0, 50});
    g.Connect(south, centre);
    g.Connect(centre, north);
    g.Connect(west, centre);
    g.Connect(centre, east);
    g.Connect(east, lane);
    g.AddStreet("Long Road", {south, centre, north});
    g.AddStreet("Cross Street", {west, centre, east});
  }
};

TEST(StreetNamesTest, EachStretchTakesItsStreetsNameBothWays) {
  Cross c;
  EXPECT_EQ(c.g.StreetName(c.g.StreetOf(c.south, c.centre)), "Long Road");
  EXPECT_EQ(c.g.StreetName(c.g.StreetOf(c.north, c.centre)), "Long Road");
  EXPECT_EQ(c.g.StreetName(c.g.StreetOf(c.centre, c.east)), "Cross Street");
  EXPECT_EQ(c.g.StreetOf(c.east, c.lane), -1) << "an unnamed lane";
  EXPECT_EQ(c.g.StreetOf(c.south, c.north), -1) << "no stretch joins them";
  EXPECT_EQ(c.g.StreetName(-1), "");
}

TEST(StreetAddressTest, NumbersCountAlongTheStreetOddOnTheLeftEvenOnTheRight) {
  Cross c;
  const struct {
    Vec3 at;
    const char* address;
  } cases[] = {
      {{-8, 0, -95}, "1 Long Road"},     // 5 m from its south end, west side: the left going north
      {{8, 0, -95}, "2 Long Road"},      // across the road
      {{8, 0, -75}, "6 Long Road"},      // 25 m along: the third plot on the right
      {{-8, 0, 30}, "27 Long Road"},     // 130 m along, past the crossing
      {{-70, 0, 13}, "7 Cross Street"},  // 30 m along from its west end, north side: the left going east
      {{60, 0, -13}, "34 Cross Street"},
  };
  for (const auto& k : cases) EXPECT_EQ(StreetAddressText(c.g, k.at), k.address) << k.at.x << " " << k.at.z;
  EXPECT_EQ(StreetAddressText(c.g, {108, 0, 40}), "") << "beside the lane no street names";
  EXPECT_EQ(StreetAddressText(RoadGraph{}, {0, 0, 0}), "") << "no roads at all";
}

}  // namespace
}  // namespace ll
