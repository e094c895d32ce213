// Switching the siren lights from the two controls.
#include "game/driving/siren_trigger.h"

#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/siren_lights.h"

namespace ll {

void SirenTrigger::Switch(bool on) {
  // The controls swap first, so they answer even while no vehicle is there to light up.
  if (GameObject* o = sirenon.get()) o->SetActive(!on);
  if (GameObject* o = sirenoff.get()) o->SetActive(on);
  if (auto* lights = scene().FindFirstOfType<SirenLights>()) lights->SetMode(on ? SirenLights::kOn : SirenLights::kOff);
}

void SirenTrigger::SirenOn() { Switch(true); }
void SirenTrigger::SirenOff() { Switch(false); }

void SirenTrigger::Register(Registry& registry) {
  registry.Add<SirenTrigger>("SirenTrigger")
      .Field("sirenon", &SirenTrigger::sirenon)
      .Field("sirenoff", &SirenTrigger::sirenoff)
      .Op("SirenOn", &SirenTrigger::SirenOn)
      .Op("SirenOff", &SirenTrigger::SirenOff);
}

}  // namespace ll
