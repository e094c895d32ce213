// Colouring the cabin light.
#include "game/driving/cabin_lights_script.h"

#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {
// Colours the light found by tag and, for red and off, also works its switch. The setters differ
// only in the colour and switch code they hand to Paint. Paint looks the light up anew on each
// call and changes nothing when there is none.
constexpr int kLeave = -1, kOff = 0, kOn = 1;
}  // namespace

void CabinLightsScript::Start() { FindLight(); }

// An object with the tag but no light part is still stored in CabinLightObject, yet the result is
// null.
Light* CabinLightsScript::FindLight() {
  GameObject* o = scene().FindWithTag(kCabinLightTag);
  CabinLightObject = o ? ObjectRef(o->shared_from_this()) : ObjectRef();
  return o && o->light ? &*o->light : nullptr;
}

// kLeave matches neither test: SetBlue on a dark light stores blue but leaves it dark.
void CabinLightsScript::Paint(const Color& color, int switchTo) {
  Light* light = FindLight();
  if (!light) return;
  if (switchTo == kOn) light->on = true;
  light->color = color;
  if (switchTo == kOff) light->on = false;
}

void CabinLightsScript::SetRed() { Paint(red, kOn); }
void CabinLightsScript::SetBlue() { Paint(blue, kLeave); }
void CabinLightsScript::SetGreen() { Paint(green, kLeave); }
void CabinLightsScript::SetYellow() { Paint(yellow, kLeave); }
// Off leaves red behind, so the next light-up is red whatever was chosen before.
void CabinLightsScript::SetOff() { Paint(red, kOff); }

void CabinLightsScript::Register(Registry& registry) {
  registry.Add<CabinLightsScript>("CabinLightsScript")
      .Field("CabinLightObject", &CabinLightsScript::CabinLightObject)
      .Field("red", &CabinLightsScript::red)
      .Field("blue", &CabinLightsScript::blue)
      .Field("green", &CabinLightsScript::green)
      .Field("yellow", &CabinLightsScript::yellow)
      .Op("SetRed", &CabinLightsScript::SetRed)
      .Op("SetBlue", &CabinLightsScript::SetBlue)
      .Op("SetGreen", &CabinLightsScript::SetGreen)
      .Op("SetYellow", &CabinLightsScript::SetYellow)
      .Op("SetOff", &CabinLightsScript::SetOff);
}

}  // namespace ll
