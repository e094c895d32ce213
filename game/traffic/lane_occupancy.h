// Who is on each lane: the cars held to a lane, in order along it, and by each junction movement
// how many cars are in it or have been let into it (a movement so held is closed to those that
// cross or merge with it).
#pragma once

#include <vector>

#include "game/traffic/spawned.h"

namespace ll {

class LaneNetwork;
class TrafficCar;

class LaneOccupancy {
 public:
  // Sorts the cars held to their lanes (not those knocked loose or wrecked) onto them, and counts
  // those in or let into each movement.
  void Sort(const std::vector<Spawned<TrafficCar>>& cars, const LaneNetwork& net);
  // The cars on a lane, nearest its start first.
  const std::vector<TrafficCar*>& On(int lane) const { return onLane_[size_t(lane)]; }
  const std::vector<std::vector<TrafficCar*>>& byLane() const { return onLane_; }
  // The last on its lane: the next to reach the lane's end.
  bool FrontOfLane(const TrafficCar& car) const;
  // Cars in or let into a movement, counted at the last sort and as they are let in or turned back.
  const std::vector<int>& inBox() const { return inBox_; }
  std::vector<int>& inBox() { return inBox_; }

 private:
  std::vector<std::vector<TrafficCar*>> onLane_;  // by lane, in order along it
  std::vector<int> inBox_;                        // by lane: cars on or admitted to a movement
};

}  // namespace ll
