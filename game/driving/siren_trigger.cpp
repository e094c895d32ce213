// Switching the siren lights from the two controls, and the siren's tone from the other two.
#include "game/driving/siren_trigger.h"

#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/siren_lights.h"

namespace ll {

void SirenTrigger::Switch(bool on) {
  // The controls swap first, so they answer even while no vehicle is there to light up.
  if (GameObject* o = sirenon.get()) o->SetActive(!on);
  if (GameObject* o = sirenoff.get()) o->SetActive(on);
  if (auto* lights = scene().FindFirstOfType<SirenLights>()) {
    lights->SetMode(on ? SirenLights::kOn : SirenLights::kOff);
    lights->yelp = yelp;
  }
}

void SirenTrigger::SetTone(bool toYelp) {
  yelp = toYelp;
  if (GameObject* o = sirenyelp.get()) o->SetActive(!yelp);
  if (GameObject* o = sirenwail.get()) o->SetActive(yelp);
  if (auto* lights = scene().FindFirstOfType<SirenLights>()) lights->yelp = yelp;
}

void SirenTrigger::Update() {
  if (engine().input().Pressed(kToneKey)) SetTone(!yelp);
}

void SirenTrigger::SirenOn() { Switch(true); }
void SirenTrigger::SirenOff() { Switch(false); }
void SirenTrigger::Yelp() { SetTone(true); }
void SirenTrigger::Wail() { SetTone(false); }

void SirenTrigger::Register(Registry& registry) {
  registry.Add<SirenTrigger>("SirenTrigger")
      .Field("sirenon", &SirenTrigger::sirenon)
      .Field("sirenoff", &SirenTrigger::sirenoff)
      .Field("sirenyelp", &SirenTrigger::sirenyelp)
      .Field("sirenwail", &SirenTrigger::sirenwail)
      .Field("yelp", &SirenTrigger::yelp)
      .Op("SirenOn", &SirenTrigger::SirenOn)
      .Op("SirenOff", &SirenTrigger::SirenOff)
      .Op("Yelp", &SirenTrigger::Yelp)
      .Op("Wail", &SirenTrigger::Wail);
}

}  // namespace ll
