// Finding the nearest named road and counting the plots along it.
#include "platform/navigation/street_address.h"

#include <cmath>

namespace ll {

std::string StreetAddress::Text(const RoadGraph& graph) const {
  return street < 0 ? std::string() : std::to_string(number) + " " + graph.StreetName(street);
}

StreetAddress AddressAt(const RoadGraph& graph, const Vec3& position) {
  const EdgePoint road = graph.NearestOnEdge(position);
  const int street = graph.StreetOf(road.a, road.b);
  if (street < 0) return {};
  // Metres along the street, from its first end, to the point beside the position.
  const std::vector<int>& nodes = graph.streets()[size_t(street)].nodes;
  float along = 0;
  Vec3 ahead(0);
  for (size_t i = 0; i + 1 < nodes.size(); ++i) {
    const int a = nodes[i], b = nodes[i + 1];
    if ((a == road.a && b == road.b) || (a == road.b && b == road.a)) {
      along += FlatDistance(graph.node(a), road.point);
      ahead = graph.node(b) - graph.node(a);
      break;
    }
    along += FlatDistance(graph.node(a), graph.node(b));
  }
  // Left or right of the way the numbers count (x east, z north: facing north, east is right).
  const Vec3 off = position - road.point;
  const bool right = ahead.x * off.z - ahead.z * off.x < 0;
  const int pair = int(std::floor(along / kHouseSpacing));
  return {street, 2 * pair + (right ? 2 : 1)};
}

std::string StreetAddressText(const RoadGraph& graph, const Vec3& position) {
  return AddressAt(graph, position).Text(graph);
}

}  // namespace ll
