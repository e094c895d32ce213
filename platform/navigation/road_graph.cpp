// Road graph searches: nearest road, A* between intersections, and routes that respect the way a
// vehicle faces (searched over directed road stretches, so no route turns back at a crossing).
#include "platform/navigation/road_graph.h"

#include <algorithm>
#include <queue>
#include <tuple>

namespace ll {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

Vec2 Flat(const Vec3& v) { return Vec2(v.x, v.z); }

// The parameter (0..1) of the point of segment ab nearest to p, in the ground plane.
float Project(const Vec3& a, const Vec3& b, const Vec3& p) {
  Vec2 ab = Flat(b) - Flat(a);
  float len2 = glm::dot(ab, ab);
  if (len2 <= 0) return 0;
  return std::clamp(glm::dot(Flat(p) - Flat(a), ab) / len2, 0.0f, 1.0f);
}

}  // namespace

float FlatDistance(const Vec3& a, const Vec3& b) { return glm::length(Flat(a) - Flat(b)); }

int RoadGraph::AddNode(const Vec3& position) {
  nodes_.push_back({position, {}, {}});
  return int(nodes_.size()) - 1;
}

void RoadGraph::Connect(int a, int b) {
  if (a == b || a < 0 || b < 0 || a >= nodeCount() || b >= nodeCount()) return;
  auto& la = nodes_[size_t(a)].links;
  if (std::find(la.begin(), la.end(), b) != la.end()) return;
  la.push_back(b);
  nodes_[size_t(a)].linkStreets.push_back(-1);
  nodes_[size_t(b)].links.push_back(a);
  nodes_[size_t(b)].linkStreets.push_back(-1);
}

int RoadGraph::AddStreet(std::string name, std::vector<int> nodes) {
  const int street = int(streets_.size());
  auto nameLink = [&](int a, int b) {
    if (a < 0 || b < 0 || a >= nodeCount() || b >= nodeCount()) return;
    Node& n = nodes_[size_t(a)];
    auto it = std::find(n.links.begin(), n.links.end(), b);
    if (it != n.links.end()) n.linkStreets[size_t(it - n.links.begin())] = street;
  };
  for (size_t i = 0; i + 1 < nodes.size(); ++i) {
    nameLink(nodes[i], nodes[i + 1]);
    nameLink(nodes[i + 1], nodes[i]);
  }
  streets_.push_back({std::move(name), std::move(nodes)});
  return street;
}

int RoadGraph::StreetOf(int a, int b) const {
  if (a < 0 || b < 0 || a >= nodeCount() || b >= nodeCount()) return -1;
  const Node& n = nodes_[size_t(a)];
  auto it = std::find(n.links.begin(), n.links.end(), b);
  return it == n.links.end() ? -1 : n.linkStreets[size_t(it - n.links.begin())];
}

const std::string& RoadGraph::StreetName(int street) const {
  static const std::string kNone;
  return street >= 0 && street < int(streets_.size()) ? streets_[size_t(street)].name : kNone;
}

int RoadGraph::NearestNode(const Vec3& p) const {
  int best = -1;
  float bestD = kInf;
  for (int i = 0; i < nodeCount(); ++i) {
    float d = FlatDistance(node(i), p);
    if (d < bestD) bestD = d, best = i;
  }
  return best;
}

EdgePoint RoadGraph::NearestOnEdge(const Vec3& p) const {
  EdgePoint best;
  for (int a = 0; a < nodeCount(); ++a)
    for (int b : neighbours(a)) {
      if (b < a) continue;  // each road once
      float t = Project(node(a), node(b), p);
      Vec3 q = node(a) + (node(b) - node(a)) * t;
      float d = FlatDistance(q, p);
      if (d < best.distance) best = {a, b, t, q, d};
    }
  return best;
}

std::vector<int> RoadGraph::ShortestPath(int from, int to) const {
  if (from < 0 || to < 0 || from >= nodeCount() || to >= nodeCount()) return {};
  std::vector<float> cost(size_t(nodeCount()), kInf);
  std::vector<int> parent(size_t(nodeCount()), -1);
  using Item = std::pair<float, int>;  // cost plus the straight-line estimate, node
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  cost[size_t(from)] = 0;
  open.push({FlatDistance(node(from), node(to)), from});
  while (!open.empty()) {
    auto [f, v] = open.top();
    open.pop();
    if (v == to) break;
    if (f - FlatDistance(node(v), node(to)) > cost[size_t(v)] + 1e-3f) continue;  // stale entry
    for (int w : neighbours(v)) {
      float c = cost[size_t(v)] + FlatDistance(node(v), node(w));
      if (c < cost[size_t(w)]) {
        cost[size_t(w)] = c;
        parent[size_t(w)] = v;
        open.push({c + FlatDistance(node(w), node(to)), w});
      }
    }
  }
  if (cost[size_t(to)] == kInf) return {};
  std::vector<int> path;
  for (int v = to; v != -1; v = parent[size_t(v)]) path.push_back(v);
  std::reverse(path.begin(), path.end());
  return path;
}

std::vector<RoutePoint> RoadGraph::Route(const Vec3& from, const Vec3& forward, const Vec3& to,
                                         TurnRound turnRound) const {
  const EdgePoint start = NearestOnEdge(from);
  const EdgePoint goal = NearestOnEdge(to);
  if (start.a < 0) return {};
  const bool eitherWay = glm::length(Flat(forward)) < 1e-6f;
  const bool towardB = glm::dot(Flat(forward), Flat(node(start.b) - node(start.a))) >= 0;
  const int first = towardB ? start.b : start.a;
  const int behind = towardB ? start.a : start.b;
  // A vehicle free to set off either way has nothing to turn round from.
  const bool onTheSpot = turnRound == TurnRound::OnTheSpot && !eitherWay;
  const bool atJunction = turnRound == TurnRound::AtJunction && !eitherWay;
  // Where a turn on the spot swings round: a little way on, never past the junction ahead.
  const float toFirst = FlatDistance(start.point, node(first));
  const Vec3 spot = toFirst > 1e-4f
                        ? start.point + (node(first) - start.point) * (std::min(kSpotTurnAhead, toFirst) / toFirst)
                        : start.point;

  // The goal on the very road the vehicle is on, ahead of it: straight there.
  const bool sameRoad = std::minmax(start.a, start.b) == std::minmax(goal.a, goal.b);
  if (sameRoad) {
    float ts = Project(node(behind), node(first), start.point);
    float tg = Project(node(behind), node(first), goal.point);
    if (tg >= ts || eitherWay) return {{start.point, false}, {goal.point, true}, {to, false}};
  }

  // Dijkstra over states (node reached, node came from).
  const size_t n = size_t(nodeCount());
  auto key = [n](int v, int prev) { return size_t(v) * n + size_t(prev); };
  std::vector<float> cost(n * n, kInf);
  std::vector<size_t> parent(n * n, SIZE_MAX);
  using Item = std::tuple<float, int, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  auto setOff = [&](int v, int prev, float c) {
    cost[key(v, prev)] = c;
    open.push({c, v, prev});
  };
  setOff(first, behind, toFirst);
  if (eitherWay) setOff(behind, first, FlatDistance(start.point, node(behind)));
  if (onTheSpot)
    setOff(behind, first,
           2 * FlatDistance(start.point, spot) + FlatDistance(start.point, node(behind)) + kTurnRoundCost);
  const size_t turnAtJunction = atJunction ? key(first, behind) : SIZE_MAX;  // the one state that may turn back
  float bestTotal = kInf;
  size_t bestState = SIZE_MAX;
  while (!open.empty()) {
    auto [c, v, prev] = open.top();
    open.pop();
    if (c > cost[key(v, prev)] || c >= bestTotal) {
      if (c >= bestTotal) break;
      continue;
    }
    // Arriving at one end of the goal's road, unless it came along that road (the goal is then
    // behind: turning round there would be a U-turn).
    if (v == goal.a || v == goal.b) {
      int other = v == goal.a ? goal.b : goal.a;
      if (prev != other) {
        float total = c + FlatDistance(node(v), goal.point);
        if (total < bestTotal) bestTotal = total, bestState = key(v, prev);
      }
    }
    const bool deadEnd = neighbours(v).size() == 1;
    for (int w : neighbours(v)) {
      const bool turnsBack = w == prev && !deadEnd;
      if (turnsBack && key(v, prev) != turnAtJunction) continue;
      float cw = c + FlatDistance(node(v), node(w)) + (turnsBack ? kTurnRoundCost : 0);
      if (cw < cost[key(w, v)]) {
        cost[key(w, v)] = cw;
        parent[key(w, v)] = key(v, prev);
        open.push({cw, w, v});
      }
    }
  }

  // The goal behind on the vehicle's own road: turning round may beat any way round the block.
  if (sameRoad && (onTheSpot || atJunction)) {
    const Vec3 turnAt = onTheSpot ? spot : node(first);
    float turned = FlatDistance(start.point, turnAt) + FlatDistance(turnAt, goal.point) + kTurnRoundCost;
    if (turned < bestTotal) return {{start.point, false}, {turnAt, true}, {goal.point, true}, {to, false}};
  }

  std::vector<RoutePoint> route{{start.point, false}};
  if (bestState != SIZE_MAX) {
    std::vector<int> nodes;
    size_t root = bestState;
    for (size_t s = bestState; s != SIZE_MAX; s = parent[s]) nodes.push_back(int(s / n)), root = s;
    std::reverse(nodes.begin(), nodes.end());
    if (onTheSpot && root == key(behind, first)) route.push_back({spot, true});
    for (int v : nodes) route.push_back({node(v), true});
    route.push_back({goal.point, true});
  }
  route.push_back({to, false});
  return route;
}

std::vector<RoutePoint> RoadGraph::RouteForVehicle(const Vec3& from, const Vec3& forward, const Vec3& to,
                                                   TurnRound turnRound) const {
  Vec3 setOff = forward;
  EdgePoint road = NearestOnEdge(from);
  Vec3 toRoad = road.point - from;
  // Nose in, it backs out and may go either way; free to turn round, it may turn out of the bay
  // either way however it stands there.
  const bool noseIn = glm::dot(Flat(toRoad), Flat(forward)) < 0;
  if (road.distance > kInBay && (noseIn || turnRound == TurnRound::OnTheSpot)) setOff = Vec3(0);
  std::vector<RoutePoint> route = Route(from, setOff, to, turnRound);
  if (route.empty()) route = {{from, false}, {to, false}};
  return route;
}

}  // namespace ll
