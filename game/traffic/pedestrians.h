// The town's people: the sidewalks and crossings they walk, who is about, making and removing
// them, and what other drivers see of them.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "game/traffic/pedestrian_walker.h"
#include "game/traffic/spawned.h"
#include "game/traffic/walking_network.h"

namespace ll {

class Engine;
class KeepOutZones;
class NearbyCars;
class Pedestrian;
class RoadUsers;

class Pedestrians {
 public:
  Pedestrians(const LaneNetwork& net, const TrafficTuning& tuning, const PlayerWatch& watch,
              const JunctionLights& lights)
      : net_(net), tuning_(tuning), walker_(walk_, net, tuning, watch, lights) {}

  // The sidewalks along the lanes of the network, clear of every zone traffic keeps out of.
  void Build(const KeepOutZones& zones);
  const WalkingNetwork& walking() const { return walk_; }

  size_t size() const { return people_.size(); }
  const Pedestrian& operator[](size_t i) const { return *people_[i].part; }
  // A person named `name` on that stretch of sidewalk, `along` metres from its first corner.
  Pedestrian* Make(Engine& engine, const std::string& name, int edge, float along, std::mt19937& random);
  void Remove(Engine& engine, size_t index);
  void RemoveAll(Engine& engine);
  void DropGone() { ll::DropGone(people_); }
  // Lets go of everyone without destroying them (the scene is going).
  void Forget() { people_.clear(); }
  // The nearest point of a sidewalk (crossings left out) to `mark`: its stretch (-1 with none) and
  // how far along; returns how far the mark lies from it.
  float NearestSidewalk(const Vec3& mark, int& edge, float& along) const;

  // Walks everyone on by `dt` past the cars as filed; returns how many the player's vehicle knocked over.
  int Step(float dt, const NearbyCars& cars, std::mt19937& random);
  // The people off the sidewalk, where cars may meet them.
  void OnRoad(std::vector<const Pedestrian*>& into) const;
  void Post(RoadUsers& board) const;

 private:
  const LaneNetwork& net_;
  const TrafficTuning& tuning_;
  WalkingNetwork walk_;
  PedestrianWalker walker_;
  std::vector<Spawned<Pedestrian>> people_;
};

}  // namespace ll
