// Drawing a call's spot: a road stretch, a point along it away from both junctions, a side;
// kept only when it is off the asphalt, outside every trigger volume and clear of solids.
#include "game/shift/call_spot.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/navigation/road_graph.h"

namespace ll {

namespace {

// Finds a place beside a road for a patient to wait and a vehicle to stop. Colliders are first
// turned into rotated boxes, one list for trigger volumes and one for standing obstacles. The
// picker then draws random candidates along the road graph and returns the first that passes the
// distance and box tests. It holds no state of its own: the randomness comes from the caller's
// function, so the same inputs and draws give the same spot.
constexpr float kUnderfoot = 0.4f;  // metres: a solid whose top is lower is walked over

// Walks up from the object through its parents, so a collider on a child of a root counts as part
// of it. The object itself is tested too.
bool InSubtreeOf(const GameObject* o, const std::vector<const GameObject*>& roots) {
  for (; o; o = o->parent())
    for (const GameObject* r : roots)
      if (o == r) return true;
  return false;
}

WorldBox BoxOf(const GameObject& o) {
  const Collider& c = *o.collider;
  WorldBox box;
  box.rotation = o.rotation();
  box.center = Vec3(o.LocalToWorld() * Vec4(c.center, 1));
  switch (c.shape) {
    case ColliderShape::Box: box.half = c.size * 0.5f; break;
    // Other shapes get an upright box around them. Its half height is at least the radius: radius
    // 0.5 with height 0.8 gives 0.5, not 0.4.
    default: box.half = Vec3(c.radius, std::max(c.radius, c.height * 0.5f), c.radius); break;
  }
  return box;
}

template <class Keep>
void CollectBoxes(const std::vector<std::shared_ptr<GameObject>>& objects, Keep keep, std::vector<WorldBox>& out) {
  for (const auto& o : objects)
    if (!o->destroyed() && o->collider && keep(*o)) out.push_back(BoxOf(*o));
}

}  // namespace

// The point is turned into the box's own frame, so a rotated box is tested along its own sides.
// Height is ignored, and a box far above or below the point still counts.
bool WorldBox::ContainsFlat(const Vec3& p, float margin) const {
  const Vec3 local = glm::inverse(rotation) * (p - center);
  return std::fabs(local.x) <= half.x + margin && std::fabs(local.z) <= half.z + margin;
}

std::vector<WorldBox> TriggerVolumes(const Scene& scene, const std::vector<const GameObject*>& own) {
  std::vector<WorldBox> boxes;
  auto keep = [&own](const GameObject& o) { return o.collider->isTrigger && !InSubtreeOf(&o, own); };
  CollectBoxes(scene.objects(), keep, boxes);
  // Templates are included because a job's copy appears where its template stands: a spot inside
  // one could later lie in a live pickup volume.
  CollectBoxes(scene.templates(), keep, boxes);
  return boxes;
}

std::vector<WorldBox> FixedSolids(const Scene& scene) {
  std::vector<WorldBox> boxes;
  CollectBoxes(
      scene.objects(), [](const GameObject& o) { return !o.collider->isTrigger && !o.rigidBody; }, boxes);
  // The ground and the kerbs are under everyone's feet; only what stands up gets in the way.
  std::erase_if(boxes, [](const WorldBox& b) { return b.center.y + b.half.y < kUnderfoot; });
  return boxes;
}

bool OffRoadAndOutsideVolumes(const RoadGraph& graph, const std::vector<WorldBox>& triggers, const Vec3& patient,
                              const SpotRules& rules) {
  if (graph.NearestOnEdge(patient).distance <= rules.roadHalfWidth) return false;
  for (const WorldBox& box : triggers)
    if (box.ContainsFlat(patient, 0)) return false;
  return true;
}

std::optional<CallSpot> PickCallSpot(const RoadGraph& graph, const std::vector<WorldBox>& triggers,
                                     const std::vector<WorldBox>& solids, const std::vector<Vec3>& away,
                                     const std::function<float()>& random, const SpotRules& rules, int tries) {
  std::vector<std::pair<int, int>> edges;
  for (int a = 0; a < graph.nodeCount(); ++a)
    for (int b : graph.neighbours(a))
      if (a < b) edges.emplace_back(a, b);
  if (edges.empty()) return std::nullopt;
  for (int i = 0; i < tries; ++i) {
    const auto [a, b] = edges[std::min(edges.size() - 1, size_t(random() * float(edges.size())))];
    const Vec3 from = graph.node(a), to = graph.node(b);
    Vec3 along = to - from;
    along.y = 0;
    const float length = glm::length(along);
    // Both ends need their junction distance plus a metre between them: with 20 metres, stretches
    // under 41 are skipped. This also keeps a zero length out of the division below.
    if (length < 2 * rules.fromJunction + 1) continue;
    along /= length;
    const Vec3 side = random() < 0.5f ? Vec3(along.z, 0, -along.x) : Vec3(-along.z, 0, along.x);
    // With 20 metres kept at each end of a 100 metre stretch, a draw of 0.5 gives 20 + 0.5 * 60 =
    // 50.
    const float s = rules.fromJunction + random() * (length - 2 * rules.fromJunction);
    Vec3 centre = from + along * s;
    centre.y = 0;
    // Both points use the same side and the same distance along the road, which puts the stop
    // level with the patient.
    CallSpot spot{centre + side * rules.sidewalkMiddle, centre + side * rules.laneMiddle};
    // Off the asphalt of every road, not only of this one.
    if (graph.NearestOnEdge(spot.patient).distance <= rules.roadHalfWidth + 0.5f) continue;
    bool clear = true;
    for (const Vec3& place : away) clear = clear && FlatDistance(place, spot.patient) >= rules.awayFrom;
    for (const WorldBox& box : triggers)
      clear = clear && !box.ContainsFlat(spot.patient, rules.triggerMargin) &&
              !box.ContainsFlat(spot.stop, rules.stopMargin);
    for (const WorldBox& box : solids) clear = clear && !box.ContainsFlat(spot.patient, rules.solidMargin);
    if (clear) return spot;
  }
  // Running out of tries is a normal result, and the dispatcher's Draw then returns no call.
  return std::nullopt;
}

}  // namespace ll
