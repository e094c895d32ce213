// Reading turns off a route's corners.
#include "platform/navigation/manoeuvres.h"

#include <cmath>

namespace ll {

namespace {

constexpr float kSameSpot = 0.5f;  // metres: a corner this near a node is that junction

Vec2 Flat(const Vec3& v) { return Vec2(v.x, v.z); }

// x east, z north: facing north, a turn to the east is a right turn.
Side SideOf(Vec2 heading, Vec2 to) { return heading.x * to.y - heading.y * to.x < 0 ? Side::Right : Side::Left; }

// The street of the road stretch through a point on it.
int StreetThrough(const RoadGraph& graph, const Vec3& p) {
  const EdgePoint e = graph.NearestOnEdge(p);
  return graph.StreetOf(e.a, e.b);
}

// Whether a road leads on from the junction `node` in the direction `heading`.
bool RoadGoesOn(const RoadGraph& graph, int node, Vec2 heading) {
  const float cosTurn = std::cos(glm::radians(kTurnDegrees));
  for (int w : graph.neighbours(node)) {
    Vec2 d = Flat(graph.node(w) - graph.node(node));
    if (glm::length(d) > 0 && glm::dot(glm::normalize(d), heading) > cosTurn) return true;
  }
  return false;
}

}  // namespace

std::vector<Manoeuvre> RouteManoeuvres(const RoadGraph& graph, const std::vector<RoutePoint>& route) {
  std::vector<Manoeuvre> out;
  if (route.size() < 3) return out;
  const float cosTurn = std::cos(glm::radians(kTurnDegrees)), cosBack = std::cos(glm::radians(kTurnRoundDegrees));
  // The corners along the roads: each between a stretch in along a road and one out along a road.
  const size_t goal = route.size() - 2;  // the goal's point on its road
  Vec2 heading(0);
  for (size_t i = 1; i < goal; ++i) {
    Vec2 in = Flat(route[i].position - route[i - 1].position), on = Flat(route[i + 1].position - route[i].position);
    if (glm::length(in) < kSameSpot || glm::length(on) < kSameSpot) continue;
    in = glm::normalize(in);
    on = glm::normalize(on);
    heading = on;
    if (!route[i].alongRoad || !route[i + 1].alongRoad) continue;
    const float turn = glm::dot(in, on);
    if (turn > cosTurn) continue;  // straight over
    Manoeuvre m;
    m.at = route[i].position;
    m.heading = Vec3(on.x, 0, on.y);
    if (turn < cosBack) {
      m.kind = ManoeuvreKind::TurnRound;
    } else {
      const int node = graph.NearestNode(m.at);
      const bool atJunction = node >= 0 && FlatDistance(graph.node(node), m.at) < kSameSpot;
      m.kind = atJunction && !RoadGoesOn(graph, node, in) ? ManoeuvreKind::TurnAtEnd : ManoeuvreKind::Turn;
      m.side = SideOf(in, on);
    }
    m.street = StreetThrough(graph, (route[i].position + route[i + 1].position) * 0.5f);
    out.push_back(m);
  }
  // The arrival: the goal off to one side of the last stretch along the road.
  Manoeuvre arrive;
  arrive.at = route[goal].position;
  arrive.heading = Vec3(heading.x, 0, heading.y);
  const Vec2 last = Flat(route[goal].position - route[goal - 1].position);
  if (glm::length(last) >= kSameSpot) heading = glm::normalize(last);
  const Vec2 off = Flat(route.back().position - route[goal].position);
  arrive.side = glm::length(off) < kSameSpot ? Side::Right : SideOf(heading, off);
  arrive.street = StreetThrough(graph, route[goal].position);
  out.push_back(arrive);
  return out;
}

}  // namespace ll
