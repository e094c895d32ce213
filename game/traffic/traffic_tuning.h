// The tunables of the town's traffic as scene data: the "traffic" table of a scene file holds one
// row, every field given, and the row is checked when the scene loads, so a mistyped or missing
// number stops the load with the file, the table, the row and the field named.
#pragma once

#include <array>
#include <cstddef>

namespace ll {

class Registry;
class Scene;

// The name of the table in scene files: {"tables": {"traffic": [{"roadKmh": 40, ...}]}}.
inline constexpr const char* kTrafficTable = "traffic";

struct TrafficTuning {
  std::array<int, 3> carsByQuality{};  // by the graphics tier, lowest first
  std::array<int, 3> pedestriansByQuality{};
  float spawnDistance = 0;      // never appear nearer the player than this
  float sightDistance = 0;      // beyond this nothing is in sight (the fog)
  float spawnSpacing = 0;       // free lane each side of a new car
  float stuckSeconds = 0;       // standing this long out of sight: removed
  float roadKmh = 0;            // wanted speed along roads (each car a little more or less)
  float straightKmh = 0;        // through a junction
  float turnKmh = 0;            // round a corner
  float lookAhead = 0;          // metres of road ahead a car looks for what it follows
  float leftTurnGap = 0;        // seconds of oncoming road a left turn needs
  float exitRoom = 0;           // metres free on the way out before a car enters a junction
  float sirenReach = 0;         // metres ahead that cars make way
  float queueGap = 0;           // a queue is cars closer than this; making way runs along it
  float sirenHoldDistance = 0;  // a junction the siren is this near holds its crossing traffic
  float kerbPull = 0;           // metres towards the kerb when making way
  float oncomingPull = 0;       // the same, for an oncoming car
  float oncomingKmh = 0;        // an oncoming car's speed past a siren
  float creepKmh = 0;           // across a junction on red for a siren
  float lateralRate = 0;        // m/s sideways when pulling over or back
  float settleSeconds = 0;      // at rest this long after a knock: drive on or stay a wreck
  float hornAfter = 0;          // blocked by the player this long: horn
  float pedestrianRadius = 0;
  float knockSpeed = 0;  // m/s: a hit faster than this knocks a person over (slower, they jump aside)
  float downSeconds = 0;
  float sirenHearing = 0;  // people step back from a siren this near
  float stepBack = 0;      // metres back from the kerb, still on the sidewalk
  float humReach = 0;      // metres: a car's engine is heard this far, louder nearer
  float humShare = 0;      // of the hum's full level, one car beside the player
  float hornReach = 0;     // metres a horn is heard
  float bodyReach = 0;     // metres: a car's body is in the physics world only this near
                           // something the physics moves (the player's vehicle, a loose load)

  bool operator==(const TrafficTuning&) const = default;
};

// The scene's traffic tuning, or null when its "traffic" table is missing or holds other than
// one row (`rows` then says how many it holds).
const TrafficTuning* TrafficTuningOf(const Scene& scene, size_t* rows = nullptr);

// Makes the "traffic" table known to the scene loader, which checks its row as it loads.
void RegisterTrafficTable(Registry& registry);

}  // namespace ll
