// Making, removing and posting the town's people.
#include "game/traffic/pedestrians.h"

#include <algorithm>

#include "game/traffic/ground_box.h"
#include "game/traffic/keep_out_zones.h"
#include "game/traffic/pedestrian.h"
#include "game/traffic/traffic_looks.h"
#include "game/traffic/traffic_tuning.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/navigation/road_graph.h"
#include "platform/navigation/road_users.h"

namespace ll {

namespace {
// Keeps the list of people who walk the town's sidewalks. Build has to come first, since Make
// picks a stretch by its index in the network that Build lays out. Step then moves and poses each
// person, and OnRoad and Post read the result for the cars and the road board.
constexpr const char* kPedestrianTag = "Pedestrian";
}  // namespace

void Pedestrians::Build(const KeepOutZones& zones) {
  // People hold indexes into this network's edges and corners, so building it again while people
  // are about would leave them pointing at other stretches.
  walk_ = WalkingNetwork(
      net_, [this, &zones](const Vec3& p) { return zones.InTrigger(p, tuning_.stepBack + tuning_.pedestrianRadius); });
}

Pedestrian* Pedestrians::Make(Engine& engine, const std::string& name, int edgeIndex, float along,
                              std::mt19937& random) {
  Scene& scene = *engine.scene();
  const WalkEdge& edge = walk_.edges()[size_t(edgeIndex)];
  GameObject* o = scene.CreateObject(name);
  o->tag = kPedestrianTag;
  auto* person = static_cast<Pedestrian*>(o->AddComponent(engine.registry().Create("Pedestrian")));
  person->figure = ObjectRef(DressPedestrian(scene, engine.assets(), *o, random)->shared_from_this());
  const bool forward = random() % 2 == 0;
  person->edge = edgeIndex;
  person->from = forward ? edge.a : edge.b;
  person->to = forward ? edge.b : edge.a;
  // Distance counts from the corner the person sets out from: 3 m along a 10 m stretch becomes 7 m
  // for one walking back, which is the same spot.
  person->along = forward ? along : edge.length - along;
  person->speed = std::uniform_real_distribution<float>(1.1f, 1.6f)(random);
  walker_.Place(*person);
  people_.push_back({o->shared_from_this(), person});
  return person;
}

void Pedestrians::Remove(Engine& engine, size_t index) {
  engine.scene()->Destroy(people_[index].part->gameObject());
  people_.erase(people_.begin() + long(index));
}

void Pedestrians::RemoveAll(Engine& engine) {
  // Goes from the last to the first, because each removal shifts the later indexes down by one.
  for (size_t i = people_.size(); i-- > 0;) Remove(engine, i);
}

float Pedestrians::NearestSidewalk(const Vec3& mark, int& best, float& bestAlong) const {
  best = -1;
  bestAlong = 0;
  float bestDistance = 1e9f;
  for (size_t e = 0; e < walk_.edges().size(); ++e) {
    const WalkEdge& edge = walk_.edges()[e];
    // A stretch without length is left out, as the length is a divisor below.
    if (edge.crossing >= 0 || edge.length <= 0) continue;
    const Vec3 a = walk_.corners()[size_t(edge.a)], b = walk_.corners()[size_t(edge.b)];
    // Projects the mark onto the stretch and clamps to its ends: from (0, 0) to (10, 0), a mark at
    // (4, 3) gives 40 / 10 = 4 m along and lies 3 m off.
    const float along = std::clamp(glm::dot(FlatOf(mark) - FlatOf(a), FlatOf(b - a)) / edge.length, 0.0f, edge.length);
    const float distance = FlatDistance(a + (b - a) * (along / edge.length), mark);
    if (distance < bestDistance) best = int(e), bestAlong = along, bestDistance = distance;
  }
  return bestDistance;
}

int Pedestrians::Step(float dt, const NearbyCars& cars, std::mt19937& random) {
  int knocked = 0;
  for (auto& h : people_) {
    if (walker_.Step(*h.part, dt, cars, random)) ++knocked;
    walker_.Pose(*h.part, dt);
  }
  return knocked;
}

void Pedestrians::OnRoad(std::vector<const Pedestrian*>& into) const {
  into.clear();
  for (const auto& h : people_)
    if (h.part->OnRoad()) into.push_back(h.part);
}

void Pedestrians::Post(RoadUsers& board) const {
  for (const auto& h : people_) {
    const GameObject& o = *h.part->gameObject();
    RoadUser u;
    u.position = FlatOf(o.position());
    u.forward = FlatOf(o.forward());
    u.halfLength = u.halfWidth = tuning_.pedestrianRadius;
    u.giving = h.part->waitingForPlayer;
    u.stepsAside = true;
    board.Add(u);
  }
}

}  // namespace ll
