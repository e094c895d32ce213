// Flashing the siren lamps from the frame time, so a pause stops the flashing too.
#include "platform/vehicle/siren_lights.h"

#include <cmath>

#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {
constexpr int kNone = 0, kRed = 1, kBlue = 2;

void SetLamps(const std::vector<ObjectRef>& lamps, bool on) {
  for (auto& ref : lamps) {
    GameObject* lamp = ref.get();
    if (!lamp) continue;
    if (lamp->light) lamp->light->on = on;
    if (lamp->renderer) lamp->renderer->visible = on;
  }
}
}  // namespace

void SirenLights::Start() { Light(mode == kOn ? kRed : kNone); }

void SirenLights::SetMode(int newMode) {
  if (newMode == mode) return;
  mode = newMode;
  // A fresh start of the flashing begins on red.
  phaseTime_ = 0;
  Light(mode == kOn ? kRed : kNone);
}

void SirenLights::Update() {
  if (mode != kOn) {
    if (lit_ != kNone) Light(kNone);
    return;
  }
  if (lit_ == kNone) {
    // Switched on through the field rather than SetMode.
    phaseTime_ = 0;
    Light(kRed);
  }
  phaseTime_ += engine().deltaTime();
  const float interval = flashInterval > 0 ? flashInterval : kDefaultFlashInterval;
  if (phaseTime_ < interval) return;
  phaseTime_ = std::fmod(phaseTime_, interval);
  Light(lit_ == kRed ? kBlue : kRed);
}

void SirenLights::Light(int color) {
  lit_ = color;
  SetLamps(redLights, color == kRed);
  SetLamps(blueLights, color == kBlue);
}

void SirenLights::Register(Registry& registry) {
  registry.Add<SirenLights>("SirenLights")
      .Field("mode", &SirenLights::mode)
      .Field("yelp", &SirenLights::yelp)
      .Field("flashInterval", &SirenLights::flashInterval)
      .Field("redLights", &SirenLights::redLights)
      .Field("blueLights", &SirenLights::blueLights)
      .Op("SetMode", &SirenLights::SetMode);
}

}  // namespace ll
