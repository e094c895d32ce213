// Lamps and headlights switched by the time of day.
#include "game/driving/night_lights.h"

#include "game/driving/time_controller.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace ll {

namespace {

void SwitchTree(GameObject& o, bool on) {
  if (o.light) o.light->on = on;
  for (GameObject* child : o.children()) SwitchTree(*child, on);
}

}  // namespace

void NightLights::Start() { lit_ = -1; }

void NightLights::Update() {
  GameObject* dayObject = day.get();
  TimeController* clock = dayObject ? dayObject->GetComponent<TimeController>() : nullptr;
  if (!clock) return;  // no day wired: the lights keep what the scene gave them
  bool night = IsNight(clock->currentTimeOfDay);
  const bool turned = lit_ != int(night);
  if (turned) {
    lit_ = int(night);
    for (const ObjectRef& group : lamps)
      if (GameObject* g = group.get()) SwitchTree(*g, night);
  }
  // Vehicles come and go (a respawn, a new choice): their beams are found again whenever the
  // scene's objects changed, not searched for every frame.
  if (turned || beamsSwitchedAt_ != scene().structureVersion()) {
    beamsSwitchedAt_ = scene().structureVersion();
    for (GameObject* beam : scene().FindAllWithTag(kTag))
      if (beam->light) beam->light->on = night;
  }
}

void NightLights::Register(Registry& registry) {
  registry.Add<NightLights>("NightLights")
      .Field("day", &NightLights::day)
      .Field("lamps", &NightLights::lamps)
      .Field("onAt", &NightLights::onAt)
      .Field("offAt", &NightLights::offAt);
}

}  // namespace ll
