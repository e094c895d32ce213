// The first drive's control chooser and the stored input device.
#include "game/driving/control_chooser.h"

#include "game/state/keys.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"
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
  if (GameObject* panel = Panel.get(); panel && neverChosen) panel->SetActive(true);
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
