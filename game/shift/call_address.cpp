// Until the city's streets carry names, a road is named by its direction and its place in the
// grid, and a house number counts metres along it from the city's south-west, odd on one side.
#include "game/shift/call_address.h"

#include <cmath>

#include "platform/navigation/road_graph.h"

namespace ll {

namespace {

constexpr float kMetresPerNumber = 10;

}  // namespace

std::string CallAddress(const RoadGraph& graph, const Vec3& where) {
  const EdgePoint on = graph.NearestOnEdge(where);
  if (on.a < 0) return "";
  const Vec3 along = graph.node(on.b) - graph.node(on.a);
  const bool northSouth = std::fabs(along.z) > std::fabs(along.x);
  const float line = northSouth ? on.point.x : on.point.z;
  const float run = northSouth ? where.z : where.x;
  const float side = northSouth ? where.x - on.point.x : where.z - on.point.z;
  int number = 2 * int(std::lround((run + 1000) / kMetresPerNumber / 2)) + (side > 0 ? 1 : 2);
  const std::string road = northSouth ? (line < 0   ? "West "
                                         : line > 0 ? "East "
                                                    : "Central ") +
                                            std::string("Avenue")
                                      : (line < 0   ? "South "
                                         : line > 0 ? "North "
                                                    : "Central ") +
                                            std::string("Street");
  const int block = int(std::lround(std::fabs(line) / 60));
  return std::to_string(number % 1000) + " " + road + (block > 1 ? " " + std::to_string(block) : "");
}

}  // namespace ll
