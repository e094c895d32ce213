// The cabin following the camera's view.
#include "game/driving/interior.h"

#include "game/state/keys.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

void Interior::ShowFigure(bool shown) {
  // Only the figure's drawing goes: its object stays active.
  if (GameObject* o = paramedic.get(); o && o->renderer) o->renderer->visible = shown;
}

// Looks the figure up afresh on each call and keeps the reference for EnableParamedic. If nothing
// has the tag, the reference is emptied, even one set in the scene.
void Interior::DisableParamedic() {
  GameObject* o = scene().FindWithTag(kParamedicTag);
  paramedic = o ? ObjectRef(o->shared_from_this()) : ObjectRef();
  ShowFigure(false);
}

// Does no search: it shows the figure that DisableParamedic last found, or the one set in the
// scene if that has not run.
void Interior::EnableParamedic() { ShowFigure(true); }

// A stored value other than 1 or 2 leaves the cabin unchanged. Neither branch writes the value, so
// at most one of them runs per call.
void Interior::CheckInterior() {
  KeyValueStore& store = engine().store();
  if (store.GetInt(keys::kCam) == kInCab) {
    DisableParamedic();
    if (GameObject* o = CabinLightButtons.get()) o->SetActive(true);
  }
  if (store.GetInt(keys::kCam) == kChase) {
    EnableParamedic();
    if (GameObject* o = CabinLightButtons.get()) o->SetActive(false);
  }
}

void Interior::Register(Registry& registry) {
  registry.Add<Interior>("Interior")
      .Field("paramedic", &Interior::paramedic)
      .Field("CabinLightButtons", &Interior::CabinLightButtons)
      .Op("CheckInterior", &Interior::CheckInterior)
      .Op("DisableParamedic", &Interior::DisableParamedic)
      .Op("EnableParamedic", &Interior::EnableParamedic);
}

}  // namespace ll
