// How many cars and people are about, by the graphics tier, and where new ones appear: on a road
// lane or a sidewalk out of the player's sight and far from it, a few at a time once the town is
// full; and who leaves, once out of sight (too many for the tier, stuck for long, or a wreck).
#pragma once

#include <random>
#include <string>
#include <vector>

namespace ll {

class Engine;
class LaneNetwork;
class Pedestrians;
class PlayerWatch;
class TrafficCars;
struct TrafficTuning;

class TrafficSpawner {
 public:
  TrafficSpawner(const LaneNetwork& net, const TrafficTuning& tuning, const PlayerWatch& watch, TrafficCars& cars,
                 Pedestrians& people)
      : net_(net), tuning_(tuning), watch_(watch), cars_(cars), people_(people) {}

  // The lanes along roads (not through junctions) of the network: where cars appear.
  void FindRoadLanes();
  // Adds and removes cars and people towards the tier's numbers.
  void KeepNumbers(Engine& engine, std::mt19937& random);
  // How many the traffic has made so far: each new one's name, and a car's pace, come from it.
  int serial() const { return serial_; }

 private:
  bool TrySpawnCar(Engine& engine, std::mt19937& random);
  bool TrySpawnPedestrian(Engine& engine, std::mt19937& random);
  void LetCarsGo(Engine& engine, size_t wantCars);

  const LaneNetwork& net_;
  const TrafficTuning& tuning_;
  const PlayerWatch& watch_;
  TrafficCars& cars_;
  Pedestrians& people_;
  std::vector<int> roadLanes_;
  int serial_ = 0;
};

}  // namespace ll
