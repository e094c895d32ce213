// The road network as a graph: intersections are nodes, road stretches between them two-way
// edges. Finds shortest paths (A*) and the route a vehicle drives from where it is, the way it
// faces, to a point beside some road.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace ll {

// One corner of a route. `alongRoad` tells whether the stretch that ends here follows a road
// (the autopilot keeps to its lane there) or leaves it (into a bay, out of a parking place).
struct RoutePoint {
  Vec3 position{0, 0, 0};
  bool alongRoad = false;
};

// Whether a route may turn round when its goal lies behind the vehicle: never (it drives on and
// round a block), at the first junction ahead, or on the spot, a few metres on from where the
// vehicle is (a driver at town speed turns in the road).
enum class TurnRound { Never, AtJunction, OnTheSpot };

// The point of an edge nearest to some position.
struct EdgePoint {
  int a = -1, b = -1;  // the edge's ends; -1 when the graph has no edge
  float t = 0;         // 0 at a, 1 at b
  Vec3 point{0, 0, 0};
  float distance = std::numeric_limits<float>::infinity();  // in the ground plane
};

// A named road: its intersections from one end to the other, where its house numbers count from.
struct NamedRoad {
  std::string name;
  std::vector<int> nodes;
};

class RoadGraph {
 public:
  // Adds an intersection; returns its number.
  int AddNode(const Vec3& position);
  // Joins two intersections by a two-way road; a repeated or self link is ignored.
  void Connect(int a, int b);

  // Names the road through `nodes`, end to end: each stretch between two of them that the graph
  // joins takes the street's number. Returns that number.
  int AddStreet(std::string name, std::vector<int> nodes);

  int nodeCount() const { return int(nodes_.size()); }
  const Vec3& node(int i) const { return nodes_[size_t(i)].position; }
  const std::vector<int>& neighbours(int i) const { return nodes_[size_t(i)].links; }
  const std::vector<NamedRoad>& streets() const { return streets_; }
  // The number of the street the stretch from a to b belongs to; -1 when no street names it.
  int StreetOf(int a, int b) const;
  // The street's name ("Harbour Road"); empty for -1.
  const std::string& StreetName(int street) const;

  // The nearest node to a position in the ground plane, -1 for an empty graph.
  int NearestNode(const Vec3& p) const;
  // The nearest point on any road, measured in the ground plane.
  EdgePoint NearestOnEdge(const Vec3& p) const;
  // The nodes of a shortest path from one node to another, both included; empty when no road
  // leads there.
  std::vector<int> ShortestPath(int from, int to) const;

  // The route from `from` to `to` for a vehicle facing `forward`: it joins its nearest road and
  // sets off the way it faces (either way for a zero `forward`: a vehicle backing out of a bay),
  // never turns back at an intersection (only at a dead end, and where `turnRound` allows it),
  // follows the shortest such way to the road nearest `to`, and ends at `to`. The first point is
  // where it joins the road, the last is `to`. Empty for a graph without roads. A turn round
  // shows as a stretch along the road and one straight back along it from the same point.
  std::vector<RoutePoint> Route(const Vec3& from, const Vec3& forward, const Vec3& to,
                                TurnRound turnRound = TurnRound::Never) const;
  // The route a vehicle at `from`, nose along `forward`, drives to `to`: as Route, except that a
  // vehicle standing in a bay off the road, nose in (or any way round, when it may turn on the
  // spot), backs out and may then set off either way.
  // A graph without roads gives the straight way there.
  std::vector<RoutePoint> RouteForVehicle(const Vec3& from, const Vec3& forward, const Vec3& to,
                                          TurnRound turnRound = TurnRound::Never) const;

  // Standing this far off the nearest road and facing away from it, a vehicle is nose in in a bay.
  static constexpr float kInBay = 6;
  // Metres on from the vehicle where a turn on the spot swings round (at most to the junction).
  static constexpr float kSpotTurnAhead = 6;
  // Metres a turn round counts for beyond its length when routes are compared: it is chosen only
  // where driving on would be clearly longer (round a block), not for a small saving.
  static constexpr float kTurnRoundCost = 30;

 private:
  struct Node {
    Vec3 position;
    std::vector<int> links;
    std::vector<int> linkStreets;  // the street of each link, -1 for none
  };
  std::vector<Node> nodes_;
  std::vector<NamedRoad> streets_;
};

// Distance in the ground plane (heights ignored).
inline float FlatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x, a.z) - Vec2(b.x, b.z)); }

}  // namespace ll
