// Road graph searches: nearest road, A* between intersections, and routes that respect the way a
// vehicle faces (searched over directed road stretches, so no route turns back at a crossing).
#include "platform/navigation/road_graph.h"

#include <algorithm>
#include <queue>
#include <tuple>

namespace ll {

namespace {

// Roads are kept as neighbour lists that name each link at both ends, and distances and costs are
// measured in the ground plane. Routing snaps both positions to their nearest roads and answers at
// once when the goal lies ahead on the same road. Otherwise it searches states made of a node and
// the node before it, so the way of arrival limits where the vehicle may go next. Node numbers are
// vector indices, so nodes must be added before they are connected.
constexpr float kInf = std::numeric_limits<float>::infinity();

Vec2 Flat(const Vec3& v) { return Vec2(v.x, v.z); }

// The parameter (0..1) of the point of segment ab nearest to p, in the ground plane.
float Project(const Vec3& a, const Vec3& b, const Vec3& p) {
  Vec2 ab = Flat(b) - Flat(a);
  float len2 = glm::dot(ab, ab);
  // Ends that coincide on the ground would divide by zero; the start then stands for the whole
  // segment.
  if (len2 <= 0) return 0;
  return std::clamp(glm::dot(Flat(p) - Flat(a), ab) / len2, 0.0f, 1.0f);
}

}  // namespace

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
    // The straight line never exceeds the road distance, so the goal's cost is final when it is
    // first popped.
    if (v == to) break;
    // A node improved later is pushed again, leaving its old entry behind. Taking the estimate off
    // f gives back the cost at pushing: 12 less 5 is 7, skipped if the node now costs 6. The slack
    // absorbs float rounding, which could otherwise drop a live entry.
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

namespace {

// Where a vehicle sets off: the point where it joins its nearest road, which end of that road it
// drives to first, and how it may turn round.
struct Departure {
  EdgePoint start, goal;
  bool eitherWay = false;   // free to set off either way (backing out of a bay)
  bool onTheSpot = false;   // may turn round in the road
  bool atJunction = false;  // may turn round at the first junction ahead
  bool sameRoad = false;    // the goal lies on the very road it joins
  int first = -1, behind = -1;
  float toFirst = 0;
  Vec3 spot{0, 0, 0};  // where a turn on the spot swings round
};

Departure DepartureFor(const RoadGraph& g, const Vec3& from, const Vec3& forward, const Vec3& to, TurnRound turnRound) {
  Departure d;
  d.start = g.NearestOnEdge(from);
  d.goal = g.NearestOnEdge(to);
  if (d.start.a < 0) return d;
  d.eitherWay = glm::length(Flat(forward)) < 1e-6f;
  const bool towardB = glm::dot(Flat(forward), Flat(g.node(d.start.b) - g.node(d.start.a))) >= 0;
  d.first = towardB ? d.start.b : d.start.a;
  d.behind = towardB ? d.start.a : d.start.b;
  // A vehicle free to set off either way has nothing to turn round from.
  d.onTheSpot = turnRound == TurnRound::OnTheSpot && !d.eitherWay;
  d.atJunction = turnRound == TurnRound::AtJunction && !d.eitherWay;
  // Where a turn on the spot swings round: a little way on, never past the junction ahead.
  d.toFirst = FlatDistance(d.start.point, g.node(d.first));
  d.spot = d.toFirst > 1e-4f ? d.start.point + (g.node(d.first) - d.start.point) *
                                                   (std::min(RoadGraph::kSpotTurnAhead, d.toFirst) / d.toFirst)
                             : d.start.point;
  d.sameRoad = std::minmax(d.start.a, d.start.b) == std::minmax(d.goal.a, d.goal.b);
  return d;
}

// The shortest way to the goal's road over states (node reached, node came from), so that it
// never turns back at a junction (only at a dead end, and where the departure allows): the state
// it arrives in and each state's parent.
class DirectedSearch {
 public:
  DirectedSearch(const RoadGraph& g, const Departure& d)
      : g_(g), d_(d), n_(size_t(g.nodeCount())), cost_(n_ * n_, kInf), parent_(n_ * n_, SIZE_MAX) {}

  void Run() {
    SetOff(d_.first, d_.behind, d_.toFirst);
    if (d_.eitherWay) SetOff(d_.behind, d_.first, FlatDistance(d_.start.point, g_.node(d_.behind)));
    if (d_.onTheSpot)
      SetOff(d_.behind, d_.first,
             2 * FlatDistance(d_.start.point, d_.spot) + FlatDistance(d_.start.point, g_.node(d_.behind)) +
                 RoadGraph::kTurnRoundCost);
    while (!open_.empty()) {
      auto [c, v, prev] = open_.top();
      open_.pop();
      if (c >= bestTotal_) break;
      if (c > cost_[Key(v, prev)]) continue;
      Arrive(c, v, prev);
      Spread(c, v, prev);
    }
  }

  float bestTotal() const { return bestTotal_; }
  // The nodes of the way found, from the first on; empty when no way leads to the goal's road.
  std::vector<int> Nodes(bool* turnedOnTheSpot) const {
    std::vector<int> nodes;
    size_t root = best_;
    for (size_t s = best_; s != SIZE_MAX; s = parent_[s]) nodes.push_back(int(s / n_)), root = s;
    std::reverse(nodes.begin(), nodes.end());
    *turnedOnTheSpot = d_.onTheSpot && best_ != SIZE_MAX && root == Key(d_.behind, d_.first);
    return nodes;
  }

 private:
  using Item = std::tuple<float, int, int>;
  size_t Key(int v, int prev) const { return size_t(v) * n_ + size_t(prev); }
  void SetOff(int v, int prev, float c) {
    cost_[Key(v, prev)] = c;
    open_.push({c, v, prev});
  }
  // At one end of the goal's road, unless it came along that road (the goal is then behind:
  // turning round there would be a U-turn).
  void Arrive(float c, int v, int prev) {
    if (v != d_.goal.a && v != d_.goal.b) return;
    const int other = v == d_.goal.a ? d_.goal.b : d_.goal.a;
    if (prev == other) return;
    const float total = c + FlatDistance(g_.node(v), d_.goal.point);
    if (total < bestTotal_) bestTotal_ = total, best_ = Key(v, prev);
  }
  void Spread(float c, int v, int prev) {
    // The one state that may turn back: where the vehicle first reaches a junction.
    const size_t turnAtJunction = d_.atJunction ? Key(d_.first, d_.behind) : SIZE_MAX;
    const bool deadEnd = g_.neighbours(v).size() == 1;
    for (int w : g_.neighbours(v)) {
      const bool turnsBack = w == prev && !deadEnd;
      if (turnsBack && Key(v, prev) != turnAtJunction) continue;
      const float cw = c + FlatDistance(g_.node(v), g_.node(w)) + (turnsBack ? RoadGraph::kTurnRoundCost : 0);
      if (cw < cost_[Key(w, v)]) {
        cost_[Key(w, v)] = cw;
        parent_[Key(w, v)] = Key(v, prev);
        open_.push({cw, w, v});
      }
    }
  }

  const RoadGraph& g_;
  const Departure& d_;
  size_t n_;
  std::vector<float> cost_;
  std::vector<size_t> parent_;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open_;
  float bestTotal_ = kInf;
  size_t best_ = SIZE_MAX;
};

}  // namespace

std::vector<RoutePoint> RoadGraph::Route(const Vec3& from, const Vec3& forward, const Vec3& to,
                                         TurnRound turnRound) const {
  const Departure d = DepartureFor(*this, from, forward, to, turnRound);
  if (d.start.a < 0) return {};
  // The goal on the very road the vehicle is on, ahead of it: straight there.
  if (d.sameRoad) {
    float ts = Project(node(d.behind), node(d.first), d.start.point);
    float tg = Project(node(d.behind), node(d.first), d.goal.point);
    if (tg >= ts || d.eitherWay) return {{d.start.point, false}, {d.goal.point, true}, {to, false}};
  }
  DirectedSearch search(*this, d);
  search.Run();
  // The goal behind on the vehicle's own road: turning round may beat any way round the block.
  if (d.sameRoad && (d.onTheSpot || d.atJunction)) {
    const Vec3 turnAt = d.onTheSpot ? d.spot : node(d.first);
    float turned = FlatDistance(d.start.point, turnAt) + FlatDistance(turnAt, d.goal.point) + kTurnRoundCost;
    if (turned < search.bestTotal()) return {{d.start.point, false}, {turnAt, true}, {d.goal.point, true}, {to, false}};
  }
  std::vector<RoutePoint> route{{d.start.point, false}};
  bool turnedOnTheSpot = false;
  const std::vector<int> nodes = search.Nodes(&turnedOnTheSpot);
  if (!nodes.empty()) {
    if (turnedOnTheSpot) route.push_back({d.spot, true});
    for (int v : nodes) route.push_back({node(v), true});
    route.push_back({d.goal.point, true});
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
