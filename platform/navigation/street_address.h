// Street addresses: where a position lies in words a driver uses ("14 Harbour Road"), from the
// road graph's named streets. House numbers count along a street from its first end, one pair
// every kHouseSpacing metres: odd on the left of the way they count, even on the right.
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/navigation/road_graph.h"

namespace ll {

struct StreetAddress {
  int street = -1;  // the graph's street; -1 when no named road is near
  int number = 0;   // the house number, from 1
  // "14 Harbour Road"; empty with no street.
  std::string Text(const RoadGraph& graph) const;
};

inline constexpr float kHouseSpacing = 10;  // metres along a street between one pair of numbers and the next

// The address of a position: the nearest named road and the number of the plot beside it.
StreetAddress AddressAt(const RoadGraph& graph, const Vec3& position);

// The address of a position as text: "14 Harbour Road", or empty where no road has a name.
std::string StreetAddressText(const RoadGraph& graph, const Vec3& position);

}  // namespace ll
