// What the player hears of the traffic: each car's engine from its own sound source, louder the
// nearer, and the horn of the nearest car the player has held up for long, from one source on
// the traffic's object.
#pragma once

#include <vector>

#include "game/traffic/spawned.h"

namespace ll {

class Engine;
class GameObject;
class SoundSource;
class TrafficCar;
struct PlayerView;
struct TrafficTuning;

class TrafficSounds {
 public:
  explicit TrafficSounds(const TrafficTuning& tuning) : tuning_(tuning) {}

  // The horn's source, on the traffic's own object.
  void Start(Engine& engine, GameObject& traffic);
  // A car's engine, silent until the first Hear.
  static SoundSource* AddHum(Engine& engine, GameObject& car);
  // A new step: no horn asked for yet.
  void BeginStep() { hornDistance_ = 0; }
  // A car `distance` metres from the player sounds its horn at it; the nearest is heard.
  void Horn(float distance);
  // Sets every engine's level and the horn's by their distance from the player.
  void Hear(const std::vector<Spawned<TrafficCar>>& cars, const PlayerView& player);

 private:
  const TrafficTuning& tuning_;
  SoundSource* horn_ = nullptr;
  float hornDistance_ = 0;  // of the car sounding its horn this step; 0 when none does
};

}  // namespace ll
