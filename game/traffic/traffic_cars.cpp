// Making, removing, placing and posting the town's cars.
#include "game/traffic/traffic_cars.h"

#include <cmath>
#include <cstring>

#include "game/traffic/ground_box.h"
#include "game/traffic/traffic_car.h"
#include "game/traffic/traffic_looks.h"
#include "game/traffic/traffic_sounds.h"
#include "game/traffic/traffic_tuning.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/navigation/lane_network.h"
#include "platform/navigation/road_users.h"

namespace ll {

namespace {
// Turns a car's lane, distance along it and kerb offset into the pose of its object and the motion
// of its body, and keeps the list of cars. PlaceOnLane remembers what it last placed, so a
// standing car costs little. A body knocked free belongs to the physics: ParkBody leaves it alone,
// and Post reports the body's own velocity for it.
constexpr const char* kTrafficTag = "Traffic";
constexpr float kHeadingSpan = 1.5f;  // the nose points along the lane this far ahead and behind
constexpr float kBodyHeight = 1.6f;
constexpr float kBodyMass = 1200;
}  // namespace

TrafficCar* TrafficCars::Make(Engine& engine, const std::string& name, int number, int lane, float along,
                              std::mt19937& random) {
  Scene& scene = *engine.scene();
  GameObject* o = scene.CreateObject(name);
  o->tag = kTrafficTag;
  auto* car = static_cast<TrafficCar*>(o->AddComponent(engine.registry().Create("TrafficCar")));
  DressCar(scene, engine.assets(), *o, *car, random);
  car->hum = TrafficSounds::AddHum(engine, *o);
  car->number = number;
  car->lane = lane;
  car->along = along;
  car->speed = 0;
  car->nextLane = -1;
  PlaceOnLane(net_, *car);
  // The box is 1.6 m high and centred at 0.9 m, so it spans from 0.1 to 1.7 m above the object's
  // origin.
  car->body =
      std::make_unique<HiddenBody>(engine.physics(), *o, Vec3(car->halfWidth * 2, kBodyHeight, car->halfLength * 2),
                                   Vec3(0, kBodyHeight / 2 + 0.1f, 0), kBodyMass);
  Sort();
  cars_.push_back({o->shared_from_this(), car});
  return car;
}

void TrafficCars::Remove(Engine& engine, size_t index) {
  engine.scene()->Destroy(cars_[index].part->gameObject());
  cars_.erase(cars_.begin() + long(index));
  // The lane lists hold pointers to cars, so they are sorted again for the removed one to drop
  // out.
  Sort();
}

void TrafficCars::RemoveAll(Engine& engine) {
  for (size_t i = cars_.size(); i-- > 0;) Remove(engine, i);
}

void TrafficCars::PlaceOnLane(const LaneNetwork& net, TrafficCar& car) {
  GameObject& o = *car.gameObject();
  // A car standing where it was placed last (nothing else has moved it since) stays as it is.
  const TrafficCar::Placement now{car.lane, car.along, car.kerbOffset, car.speed, o.poseVersion};
  // Speed is part of the comparison, as the body is given a velocity below and must hear of a
  // change even when the car has not moved.
  if (now == car.placed) return;
  const LanePath& path = net.lane(car.lane).path;
  // Heading comes from two points 3 m apart, which turns the nose smoothly through bends; where
  // the two all but coincide, the path's own direction is used.
  Vec3 d = path.PointAt(car.along + kHeadingSpan) - path.PointAt(car.along - kHeadingSpan);
  d = glm::length(d) > 1e-3f ? glm::normalize(FlatOf(d)) : path.DirectionAt(car.along);
  Vec3 p = path.PointAt(car.along) + RightOfFlat(d) * car.kerbOffset;
  const Vec3 at(p.x, 0, p.z);
  // The heading is measured from +z, so a way of (1, 0, 0) gives 90 degrees. The comparison is bit
  // for bit, and a tiny difference only costs working the rotation out again.
  if (!car.facing.known || std::memcmp(&car.facing.way, &d, sizeof d) != 0)
    car.facing = {true, d, QuatFromEuler({0, glm::degrees(std::atan2(d.x, d.z)), 0})};
  const Quat& heading = car.facing.rotation;
  if (o.parent()) {
    o.SetPosition(at);
    o.SetRotation(heading);
  } else {
    o.SetLocalPose(at, heading);  // a town car is a top-level object
  }
  if (car.body) car.body->Place(d * car.speed);
  car.placed = now;
  // Read after the pose is set, because setting it may change the version; keeping the earlier
  // number could make the next comparison fail for a car that stands still.
  car.placed.poseVersion = o.poseVersion;
}

void TrafficCars::ParkBody(TrafficCar& car, const std::vector<Vec3>& moving) const {
  if (!car.body || car.body->free()) return;
  const Vec3 p = car.gameObject()->position();
  bool near = false;
  // One moving body within reach is enough to keep this one in the world, and with an empty list
  // it is parked.
  for (const Vec3& m : moving) near = near || glm::length(m - p) < tuning_.bodyReach;
  car.body->SetParked(!near);
}

void TrafficCars::Post(RoadUsers& board) const {
  for (const auto& h : cars_) {
    const TrafficCar& car = *h.part;
    const GameObject& o = *car.gameObject();
    RoadUser u;
    u.position = FlatOf(o.position());
    u.forward = FlatOf(o.forward());
    // Once loose, the car no longer follows its lane speed, so others are told the velocity the
    // physics gives it.
    u.velocity = car.body && car.body->free() ? car.body->velocity() : u.forward * car.speed;
    u.halfLength = car.halfLength;
    u.halfWidth = car.halfWidth;
    // Making way for the siren, or standing back to let the player by: it waits for the player to go.
    u.giving = car.yielding || car.lettingBy > 0;
    board.Add(u);
  }
}

}  // namespace ll
