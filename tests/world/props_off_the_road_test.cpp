// Nothing a driver could hit stands on a road's carriageway: every prop of the town that rises
// out of the asphalt into a vehicle's height keeps to the sidewalks, lots and bays. A prop on the
// lanes would stand in the traffic's way and, without a collider, be driven through.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "tests/world/driving_scene_fixture.h"

namespace ll {
namespace {

constexpr float kRoads[] = {-120, -60, 0, 60, 120};  // avenues' x and streets' z (docs/city-layout.md)
// The lanes, kerb to kerb less a metre of gutter that kerbside trees' crowns may overhang.
constexpr float kHalfCarriageway = 4, kRoadEnd = 125;
// What a vehicle's body can meet: paint and kerbs lie lower, lamps' arms and signs hang higher.
constexpr float kLowest = 0.15f, kHighest = 2.5f;

struct Box {
  Vec3 lo{1e9f}, hi{-1e9f};
};

Box WorldBox(const GameObject& o) {
  const Mat4 toWorld = o.LocalToWorld();
  Box box;
  for (int corner = 0; corner < 8; ++corner) {
    Vec3 local = o.renderer->offset;
    for (int axis = 0; axis < 3; ++axis) local[axis] += ((corner >> axis) & 1 ? 0.5f : -0.5f) * o.renderer->size[axis];
    const Vec3 world = Vec3(toWorld * Vec4(local, 1));
    box.lo = glm::min(box.lo, world);
    box.hi = glm::max(box.hi, world);
  }
  return box;
}

// Whether [lo, hi] reaches more than a few centimetres into the band around `centre`.
bool IntoBand(float lo, float hi, float centre, float half) {
  return std::min(hi, centre + half) - std::max(lo, centre - half) > 0.05f;
}

bool OnACarriageway(const Box& b) {
  for (float road : kRoads) {
    const bool onAvenue = IntoBand(b.lo.x, b.hi.x, road, kHalfCarriageway) && IntoBand(b.lo.z, b.hi.z, 0, kRoadEnd);
    const bool onStreet = IntoBand(b.lo.z, b.hi.z, road, kHalfCarriageway) && IntoBand(b.lo.x, b.hi.x, 0, kRoadEnd);
    if (onAvenue || onStreet) return true;
  }
  return false;
}

// The town's own furniture: the traffic's cars and people move on the roads by right, the
// player's vehicle is where the player drives it, and the route line is painted on the lanes.
bool IsTownFurniture(const GameObject& o) {
  if (o.renderer->dynamic) return false;
  const GameObject* root = &o;
  while (root->parent()) root = root->parent();
  if (root->tag.str() == kPlayerTag) return false;
  for (const auto& c : root->components())
    if (c->typeName() == "TrafficCar" || c->typeName() == "Pedestrian") return false;
  return true;
}

class PropsOffTheRoadTest : public DrivingSceneTest {};

TEST_F(PropsOffTheRoadTest, NoPropAVehicleCouldMeetStandsOnACarriageway) {
  std::ostringstream found;
  for (const auto& object : scene().objects()) {
    const GameObject& o = *object;
    if (!o.activeInHierarchy() || !o.renderer || !o.renderer->visible || o.renderer->layer != kWorldLayer) continue;
    if (!IsTownFurniture(o)) continue;
    const Box b = WorldBox(o);
    if (b.hi.y < kLowest || b.lo.y > kHighest || !OnACarriageway(b)) continue;
    found << "\n  " << o.Path() << " spans x " << b.lo.x << ".." << b.hi.x << ", y " << b.lo.y << ".." << b.hi.y
          << ", z " << b.lo.z << ".." << b.hi.z;
  }
  EXPECT_TRUE(found.str().empty()) << "props on the lanes:" << found.str();
}

}  // namespace
}  // namespace ll
