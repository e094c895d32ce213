// Putting a stuck vehicle back on the road: when it is stuck, where it lands, which way it faces.
#include "game/driving/back_on_road.h"

#include <cmath>
#include <utility>
#include <vector>

#include "game/driving/guidance_target.h"
#include "platform/character/enter_exit_manager.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/navigation/road_node.h"
#include "platform/navigation/road_users.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace ll {

namespace {

VehicleController* PlayerVehicle(const Scene& scene) {
  VehicleSceneManager* manager = VehicleSceneManager::Of(scene);
  return manager ? manager->ActivePlayerController() : nullptr;
}

// Every loose body riding on `o` (cargo on the rack): physics moves those, not their parent.
void Riders(GameObject& o, std::vector<GameObject*>& out) {
  for (GameObject* child : o.children()) {
    if (child->rigidBody && !child->rigidBody->kinematic) out.push_back(child);
    Riders(*child, out);
  }
}

float RouteLength(const std::vector<RoutePoint>& route) {
  float length = 0;
  for (size_t i = 1; i < route.size(); ++i) length += FlatDistance(route[i - 1].position, route[i].position);
  return length;
}

}  // namespace

void BackOnRoad::Start() { lanes_ = LaneNetwork(BuildRoadGraph(scene())); }

bool BackOnRoad::InBay(const Vec3& p) const {
  const GameObject* all = bays.get();
  if (!all) return false;
  for (const GameObject* bay : all->children()) {
    if (!bay->renderer || !bay->activeInHierarchy()) continue;
    const Vec3 local = glm::inverse(bay->rotation()) * (p - bay->position());
    const Vec3 half = bay->renderer->size * bay->localScale() * 0.5f;
    if (std::fabs(local.x) <= half.x && std::fabs(local.z) <= half.z) return true;
  }
  return false;
}

bool BackOnRoad::Allowed(const GameObject& vehicle) const {
  const EnterExitManager* enterExit = EnterExitManager::Of(scene());
  if (enterExit && enterExit->OnFoot()) return false;
  if (vehicle.rigidBody && vehicle.rigidBody->kinematic) return false;  // the car wash holds it
  if (engine().time().time - lastMove_ < kEverySeconds) return false;
  return !InBay(vehicle.position());
}

bool BackOnRoad::Stuck(const GameObject& vehicle, const VehicleController& controller) const {
  if ((vehicle.rotation() * Vec3(0, 1, 0)).y <= kOverUp) return true;
  if (std::fabs(controller.speedKmh) >= kStillKmh) return false;
  if (controller.throttleInput >= kThrottleHeld) return true;
  return lanes_.graph().NearestOnEdge(vehicle.position()).distance > lanes_.geometry().boxHalf;
}

float BackOnRoad::WayFrom(const Vec3& at, const Vec3& facing) const {
  const GuidanceTarget target = CurrentTarget(scene());
  if (!target.object) return 0;
  return RouteLength(lanes_.graph().Route(at, facing, target.object->position()));
}

bool BackOnRoad::Landing(const GameObject& vehicle, Vec3& position, Vec3& facing) const {
  const Vec3 from = vehicle.position();
  const LanePlace nearest = lanes_.NearestRoadLane(from);
  if (nearest.lane < 0) return false;
  // Of the two lanes of that road, the one from which the way to the target is shorter; with
  // no target, the one closer to where the vehicle points.
  int best = nearest.lane;
  if (const int other = lanes_.Opposite(nearest.lane); other >= 0) {
    auto score = [&](int lane) {
      const LanePath& path = lanes_.lane(lane).path;
      const float s = path.Project(from);
      const Vec3 at = path.PointAt(s), way = path.DirectionAt(s);
      return CurrentTarget(scene()).object ? WayFrom(at, way) : -glm::dot(way, vehicle.forward());
    };
    if (score(other) < score(nearest.lane)) best = other;
  }
  // Along that lane, the place nearest the vehicle that no other car stands on.
  const LanePath& path = lanes_.lane(best).path;
  const std::vector<RoadUser>& others = engine().RunState<RoadUsers>().Current(&scene(), engine().time().time);
  const float s0 = path.Project(from);
  for (int k = 0; k * kSlideStep <= path.length(); ++k) {
    const float s = s0 + (k % 2 ? 1.0f : -1.0f) * float((k + 1) / 2) * kSlideStep;
    if (s < 0 || s > path.length()) continue;
    const Vec3 at = path.PointAt(s);
    bool clear = true;
    for (const RoadUser& u : others) clear = clear && FlatDistance(u.position, at) >= kClearOfOthers;
    if (!clear) continue;
    position = at;
    facing = path.DirectionAt(s);
    return true;
  }
  return false;
}

void BackOnRoad::PutBack() {
  VehicleController* controller = PlayerVehicle(scene());
  if (!controller) return;
  GameObject& vehicle = *controller->gameObject();
  if (!Allowed(vehicle)) return;
  Vec3 at, facing;
  if (!Landing(vehicle, at, facing)) return;
  // Moving the object sets the vehicle down there at rest, the same vehicle with all it carries;
  // what rides loose on it goes along, where it sat.
  std::vector<GameObject*> riders;
  Riders(vehicle, riders);
  const Quat back = glm::inverse(vehicle.rotation());
  std::vector<std::pair<Vec3, Quat>> seats;  // each rider's place and turn on the vehicle
  for (GameObject* rider : riders)
    seats.push_back({back * (rider->position() - vehicle.position()), back * rider->rotation()});
  const Quat turned = LookRotation(facing);
  vehicle.SetPosition(at + Vec3(0, kDropHeight, 0));
  vehicle.SetRotation(turned);
  vehicle.teleported = true;
  for (size_t i = 0; i < riders.size(); ++i) {
    if (seats[i].first.y <= 0) continue;  // fallen beside a vehicle on its roof: not on it any more
    riders[i]->SetPosition(vehicle.position() + turned * seats[i].first);
    riders[i]->SetRotation(turned * seats[i].second);
    riders[i]->teleported = true;
  }
  lastMove_ = engine().time().time;
  stuckFor = 0;
  ++moves;
}

void BackOnRoad::Update() {
  VehicleController* controller = PlayerVehicle(scene());
  GameObject* vehicle = controller ? controller->gameObject() : nullptr;
  allowed = vehicle && Allowed(*vehicle);
  stuckFor = allowed && Stuck(*vehicle, *controller) ? stuckFor + engine().deltaTime() : 0;
  if (allowed && engine().input().Pressed(kKey)) PutBack();
  if (GameObject* shown = button.get()) {
    const bool show = allowed && stuckFor >= kStuckSeconds;
    if (shown->activeSelf() != show) shown->SetActive(show);
  }
}

void BackOnRoad::Register(Registry& registry) {
  registry.Add<BackOnRoad>("BackOnRoad")
      .Field("button", &BackOnRoad::button)
      .Field("bays", &BackOnRoad::bays)
      .Field("stuckFor", &BackOnRoad::stuckFor)
      .Field("allowed", &BackOnRoad::allowed)
      .Field("moves", &BackOnRoad::moves)
      .Op("PutBack", &BackOnRoad::PutBack);
}

}  // namespace ll
