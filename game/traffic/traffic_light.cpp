// The junction's light cycle and its heads.
#include "game/traffic/traffic_light.h"

#include <cmath>

#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {

// A missing head, child, renderer or material leaves the lamp as it was, so partly built heads are
// tolerated.
void Lamp(GameObject* head, const char* name, Material* material) {
  GameObject* lamp = head ? head->FindChild(name) : nullptr;
  if (lamp && lamp->renderer && material) lamp->renderer->material = material;
}

}  // namespace

// Phases 0 to 2 are north-south green, amber and all red; 3 to 5 repeat that for east-west. With
// lengths 10, 3 and 2 the cycle is 30, and time 17 without offset leaves 2 after three phases,
// giving phase 3.
int TrafficLight::PhaseAt(double time) const {
  const double lengths[kPhases] = {greenSeconds, amberSeconds, allRedSeconds, greenSeconds, amberSeconds, allRedSeconds};
  double cycle = 0;
  for (double l : lengths) cycle += std::max(0.0, l);
  // No usable length: phase 2 shows red both ways, and fmod never divides by zero.
  if (cycle <= 0) return 2;
  double t = std::fmod(time + offsetSeconds, cycle);
  // fmod keeps the sign of its first argument, so a negative offset can land below zero.
  if (t < 0) t += cycle;
  for (int p = 0; p < kPhases; ++p) {
    if (t < lengths[p]) return p;
    // A negative length counts as zero here as in the sum, so its phase is skipped.
    t -= std::max(0.0, lengths[p]);
  }
  return kPhases - 1;
}

// Reads the stored phase, so the answer is as fresh as the last Update.
Signal TrafficLight::For(bool northSouth) const {
  const int mine = northSouth ? 0 : 3;
  if (phase == mine) return Signal::Green;
  if (phase == mine + 1) return Signal::Amber;
  return Signal::Red;
}

void TrafficLight::Start() { Update(); }

void TrafficLight::Update() {
  phase = PhaseAt(engine().time().time);
  // Materials are swapped only when the phase changes, not at each update.
  if (phase != shown_) ShowHeads();
}

void TrafficLight::ShowHeads() {
  shown_ = phase;
  for (int axis = 0; axis < 2; ++axis) {
    const Signal s = For(axis == 0);
    for (const ObjectRef& ref : axis == 0 ? northSouthHeads : eastWestHeads) {
      GameObject* head = ref.get();
      Lamp(head, "Red", s == Signal::Red ? litRed : unlit);
      Lamp(head, "Amber", s == Signal::Amber ? litAmber : unlit);
      Lamp(head, "Green", s == Signal::Green ? litGreen : unlit);
    }
  }
}

void TrafficLight::Register(Registry& registry) {
  registry.Add<TrafficLight>("TrafficLight")
      .Field("greenSeconds", &TrafficLight::greenSeconds)
      .Field("amberSeconds", &TrafficLight::amberSeconds)
      .Field("allRedSeconds", &TrafficLight::allRedSeconds)
      .Field("offsetSeconds", &TrafficLight::offsetSeconds)
      .Field("northSouthHeads", &TrafficLight::northSouthHeads)
      .Field("eastWestHeads", &TrafficLight::eastWestHeads)
      .Field("litRed", &TrafficLight::litRed)
      .Field("litAmber", &TrafficLight::litAmber)
      .Field("litGreen", &TrafficLight::litGreen)
      .Field("unlit", &TrafficLight::unlit)
      .Field("phase", &TrafficLight::phase);
}

}  // namespace ll
