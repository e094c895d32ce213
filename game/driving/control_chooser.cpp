// The first drive's control chooser and the stored input device.
#include "game/driving/control_chooser.h"

#include "game/state/keys.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "platform/vehicle/vehicle_settings.h"

namespace ll {

void ControlChooser::Start() {
  KeyValueStore& store = engine().store();
  const int remembered = store.GetInt(keys::kInputController);
  const bool deviceChosen = remembered >= 1 && remembered <= kRememberedControllers;
  if (deviceChosen) VehicleSettingsOf(engine()).SetController(remembered - 1);
  // A stored value outside the list counts as none, as with every coded key.
  const int controls = store.GetInt(keys::kControls);
  const bool neverChosen = !deviceChosen && !(controls >= 1 && controls <= 3);
  if (neverChosen && Panel) stage_ = Stage::WaitingForScreen;
}

void ControlChooser::Update() {
  GameObject* panel = Panel.get();
  if (stage_ == Stage::WaitingForScreen && panel && engine().ads().Showing().empty()) {
    // Updates run after every component has started: the drive's opening ad, if one was
    // ready, has been asked for by now.
    panel->SetActive(true);
    stage_ = Stage::Asking;
  }
  VehicleController* vehicle = nullptr;
  if (auto* manager = VehicleSceneManager::Of(scene())) vehicle = manager->ActivePlayerController();
  // The wait ends with the answer, or once the vehicle is driven all the same (the autopilot, a
  // player who pulls away on the keyboard under the question): the question may stay up.
  const bool answered = stage_ == Stage::Asking && !(panel && panel->activeInHierarchy());
  if (Waiting() && (answered || (vehicle && vehicle->throttleInput > 0))) {
    stage_ = Stage::Answered;
    if (vehicle) vehicle->useFuelConsumption = true;
  }
  if (Waiting() && vehicle) vehicle->useFuelConsumption = false;
}

void ControlChooser::RememberController(int index) {
  if (index < 0 || index >= kRememberedControllers) return;
  engine().store().SetInt(keys::kInputController, index + 1);
}

void ControlChooser::Register(Registry& registry) {
  registry.Add<ControlChooser>("ControlChooser")
      .Field("Panel", &ControlChooser::Panel)
      .Op("RememberController", &ControlChooser::RememberController);
}

}  // namespace ll
