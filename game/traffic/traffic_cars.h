// The town's cars: who is about and on which lane, making and removing them, their bodies in the
// physics world only while something the physics moves is near, and what other drivers see of
// them.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "game/traffic/lane_occupancy.h"
#include "game/traffic/spawned.h"
#include "platform/core/math.h"

namespace ll {

class Engine;
class LaneNetwork;
class RoadUsers;
class TrafficCar;
struct TrafficTuning;

class TrafficCars {
 public:
  TrafficCars(const LaneNetwork& net, const TrafficTuning& tuning) : net_(net), tuning_(tuning) {}

  size_t size() const { return cars_.size(); }
  bool empty() const { return cars_.empty(); }
  const Spawned<TrafficCar>& operator[](size_t i) const { return cars_[i]; }
  const std::vector<Spawned<TrafficCar>>& list() const { return cars_; }
  auto begin() const { return cars_.begin(); }
  auto end() const { return cars_.end(); }

  // A car named `name` at `along` metres on `lane`, standing, its pace from `number`.
  TrafficCar* Make(Engine& engine, const std::string& name, int number, int lane, float along, std::mt19937& random);
  void Remove(Engine& engine, size_t index);
  void RemoveAll(Engine& engine);
  void DropGone() { ll::DropGone(cars_); }
  // Lets go of every car without destroying them (the scene is going).
  void Forget() { cars_.clear(); }

  // Sorts the cars onto their lanes again (after cars moved, came or went).
  void Sort() { occupancy_.Sort(cars_, net_); }
  const LaneOccupancy& occupancy() const { return occupancy_; }
  LaneOccupancy& occupancy() { return occupancy_; }

  // Puts the car's object where its lane, place along it and kerb offset say.
  static void PlaceOnLane(const LaneNetwork& net, TrafficCar& car);
  // A held car's body leaves the physics world while none of `moving` (the centres of the bodies
  // the physics moves) is near it.
  void ParkBody(TrafficCar& car, const std::vector<Vec3>& moving) const;
  void Post(RoadUsers& board) const;

 private:
  const LaneNetwork& net_;
  const TrafficTuning& tuning_;
  std::vector<Spawned<TrafficCar>> cars_;
  LaneOccupancy occupancy_;
};

}  // namespace ll
