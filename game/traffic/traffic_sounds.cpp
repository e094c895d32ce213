// Engines and the horn, by their distance from the player.
#include "game/traffic/traffic_sounds.h"

#include <algorithm>

#include "game/traffic/player_watch.h"
#include "game/traffic/traffic_car.h"
#include "game/traffic/traffic_tuning.h"
#include "platform/audio/sound_source.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/navigation/road_graph.h"

namespace ll {

namespace {
constexpr float kInaudible = 0.01f;  // a sound's level below this is silence

// Louder the nearer, fading to nothing at the reach (below a hundredth, nothing is heard).
float Heard(float distance, float reach) {
  // Without the clamp, a distance past the reach would go negative and squaring would make it loud
  // again.
  const float near = std::clamp(1 - distance / reach, 0.0f, 1.0f);
  // At half the reach the level is 0.25; past nine tenths of it the square drops under the cutoff,
  // so a reach of 50 falls silent at about 45.
  return near * near < kInaudible ? 0.0f : near * near;
}

SoundSource* AddSource(Engine& engine, GameObject& o, const char* sound) {
  // The cast is unchecked, so this name must keep creating a SoundSource.
  auto* source = static_cast<SoundSource*>(o.AddComponent(engine.registry().Create("SoundSource")));
  source->sound = sound;
  return source;
}

}  // namespace

void TrafficSounds::Start(Engine& engine, GameObject& traffic) {
  horn_ = AddSource(engine, traffic, SoundSource::kHorn);
  horn_->playing = false;
}

SoundSource* TrafficSounds::AddHum(Engine& engine, GameObject& car) {
  SoundSource* hum = AddSource(engine, car, SoundSource::kEngineHum);
  hum->volume = 0;
  return hum;
}

void TrafficSounds::Horn(float d) {
  // Zero means no horn yet, so the first distance is taken as it is; without BeginStep, a nearer
  // car from an earlier step would keep winning.
  if (hornDistance_ == 0 || d < hornDistance_) hornDistance_ = d;
}

// Call after the step's Horn calls, since it reads the smallest distance they left.
void TrafficSounds::Hear(const std::vector<Spawned<TrafficCar>>& cars, const PlayerView& player) {
  for (const auto& h : cars)
    if (SoundSource* hum = h.part->hum)
      hum->volume = player.object
                        ? tuning_.humShare *
                              Heard(FlatDistance(player.position, h.part->gameObject()->position()), tuning_.humReach)
                        : 0;
  if (horn_) {
    horn_->playing = hornDistance_ > 0;
    horn_->volume = horn_->playing ? Heard(hornDistance_, tuning_.hornReach) : 0;
  }
}

}  // namespace ll
