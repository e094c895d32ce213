// Making way for the player's siren (lights on; the wail and the yelp alike). A car ahead going
// the same way within reach signals, pulls towards the kerb and stops until the player has passed;
// the queue in front of it does the same right up to the stop line, and the first car there
// crosses when the junction is clear rather than block it. Oncoming cars slow and keep to their
// kerb. A junction the player is about to cross holds its crossing traffic.
#pragma once

#include <vector>

#include "game/traffic/spawned.h"

namespace ll {

class LaneNetwork;
class LaneOccupancy;
class PlayerWatch;
class TrafficCar;
struct TrafficTuning;

class SirenYielding {
 public:
  SirenYielding(const LaneNetwork& net, const TrafficTuning& tuning, const PlayerWatch& watch)
      : net_(net), tuning_(tuning), watch_(watch) {}

  // Which cars make way this step, and where those ahead of the player stop.
  void Mark(const std::vector<Spawned<TrafficCar>>& cars, const LaneOccupancy& lanes) const;
  // Whether a junction holds its traffic on the other axis than `northSouth` for the siren.
  bool HeldForSiren(int junction, bool northSouth) const;

 private:
  void MarkNearPlayer(TrafficCar& car) const;
  // Along each queue: a car making way passes it on to the car in front of it.
  void PassAlongQueues(const LaneOccupancy& lanes) const;
  void SetStop(TrafficCar& car, const LaneOccupancy& lanes) const;

  const LaneNetwork& net_;
  const TrafficTuning& tuning_;
  const PlayerWatch& watch_;
};

}  // namespace ll
