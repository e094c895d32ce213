// The vehicle's controls away while the player walks.
#include "game/driving/driving_only_controls.h"

#include "game/driving/mirror_the_cam.h"
#include "platform/character/enter_exit_manager.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

void DrivingOnlyControls::HideOnFoot() {
  if (hidden_.size() != controls.size()) hidden_.assign(controls.size(), 0);
  // Every frame, not once: a key may show a control again while the player walks (the siren's
  // tone key swaps its two controls).
  for (size_t i = 0; i < controls.size(); ++i)
    if (GameObject* o = controls[i].get(); o && o->activeSelf()) {
      o->SetActive(false);
      hidden_[i] = 1;
    }
  if (!hideMirror) return;
  if (auto* mirror = scene().FindFirstOfType<MirrorTheCam>()) {
    GameObject* o = mirror->gameObject();
    if (o->camera && o->camera->enabled) {
      o->camera->enabled = false;
      mirrorOff_ = ObjectRef(o->shared_from_this());
    }
  }
}

void DrivingOnlyControls::GiveBack() {
  for (size_t i = 0; i < hidden_.size() && i < controls.size(); ++i)
    if (hidden_[i]) {
      if (GameObject* o = controls[i].get()) o->SetActive(true);
      hidden_[i] = 0;
    }
  if (GameObject* o = mirrorOff_.get(); o && o->camera) o->camera->enabled = true;
  mirrorOff_ = ObjectRef();
}

void DrivingOnlyControls::LateUpdate() {
  const auto* manager = EnterExitManager::Of(scene());
  const bool onFoot = manager && manager->OnFoot();
  if (onFoot)
    HideOnFoot();
  else if (onFoot_)
    GiveBack();
  onFoot_ = onFoot;
}

void DrivingOnlyControls::Register(Registry& registry) {
  registry.Add<DrivingOnlyControls>("DrivingOnlyControls")
      .Field("controls", &DrivingOnlyControls::controls)
      .Field("hideMirror", &DrivingOnlyControls::hideMirror);
}

}  // namespace ll
