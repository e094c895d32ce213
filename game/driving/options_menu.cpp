// The options' rows of choices, the owned vehicles and the brakes held while the panel is open.
#include "game/driving/options_menu.h"

#include <string>

#include "game/driving/control_chooser.h"
#include "game/driving/drive_demo.h"
#include "game/state/keys.h"
#include "game/state/wallet/cash.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_fleet.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "platform/vehicle/vehicle_settings.h"

namespace ll {

namespace {

// Marks the entry at index chosen and unmarks the rest of the row. An index outside the row, such
// as -1, leaves every entry unmarked; references that resolve to nothing or have no ui are
// skipped.
template <size_t N>
void MarkChoice(const std::array<ObjectRef, N>& row, int chosen) {
  for (size_t i = 0; i < N; ++i)
    if (GameObject* o = row[i].get(); o && o->ui) o->ui->selected = int(i) == chosen;
}

void SetShown(const ObjectRef& ref, bool shown) {
  if (GameObject* o = ref.get()) o->SetActive(shown);
}

void SetText(const ObjectRef& ref, const std::string& text) {
  if (GameObject* o = ref.get(); o && o->ui) o->ui->text = text;
}

// The name a template's vehicle goes by in the fleet's data.
std::string VehicleName(const Scene& scene, const GameObject* source, int slot) {
  // The template's own fleetSlot wins over its place in the row; slot serves only when there is no
  // template or it has no controller.
  const auto* controller = source ? source->GetComponent<VehicleController>() : nullptr;
  const VehicleTuning* tuning = FleetVehicle(scene, controller ? controller->fleetSlot : slot);
  return tuning ? tuning->name : "Vehicle " + std::to_string(slot);
}

}  // namespace

bool OptionsMenu::Owned(int slot) const {
  // Slot 1 counts as owned without a look at the store; the others need a stored value of exactly
  // 1. The slot indexes kLocked directly, so it is the 1-based number, not the row index.
  return slot == 1 || engine().store().GetInt(keys::kLocked[slot]) == 1;
}

void OptionsMenu::Start() { OfferOwnedVehicles(); }

// Unowned places are set to null rather than erased, so slot n stays at index n - 1 for every
// vehicle after it.
void OptionsMenu::OfferOwnedVehicles() {
  auto* manager = VehicleSceneManager::Of(scene());
  for (int slot = 1; slot <= kVehicles; ++slot) {
    GameObject* source = nullptr;
    // A list shorter than the row leaves source null for the slots past its end; these still get a
    // name and their buttons.
    if (manager && slot - 1 < int(manager->selectableVehicles.size())) {
      source = manager->selectableVehicles[slot - 1].get();
      // A vehicle not bought is no choice: Spawn finds nothing at its place in the list.
      if (!Owned(slot)) manager->selectableVehicles[slot - 1] = nullptr;
    }
    // Named from source, which was fetched before the list entry was cleared, so a locked vehicle
    // can still show its real name.
    const std::string name = VehicleName(scene(), source, slot);
    SetText(VehicleButton[slot - 1], name);
    // Prices are indexed by the slot itself, while the buttons use slot - 1: slot 3 reads
    // kVehiclePrices[3] and writes VehicleLocked[2].
    SetText(VehicleLocked[slot - 1], name + "  " + std::to_string(Cash::kVehiclePrices[slot]) + "$");
    SetShown(VehicleButton[slot - 1], Owned(slot));
    SetShown(VehicleLocked[slot - 1], !Owned(slot));
  }
}

void OptionsMenu::Update() {
  const GameObject* panel = Panel.get();
  const bool open = panel && panel->activeInHierarchy();
  // The player cannot drive while reading the options, or before the first drive's question is
  // answered: the vehicle stays where it stopped.
  const auto* chooser = scene().FindFirstOfType<ControlChooser>();
  const bool hold = open || (chooser && chooser->Waiting());
  // Written every frame and before the return below, so that closing the panel also releases the
  // brakes.
  if (auto* manager = VehicleSceneManager::Of(scene()))
    if (VehicleController* vehicle = manager->ActivePlayerController()) vehicle->heldByBrakes = hold;
  if (!open) return;

  const VehicleSettings& settings = VehicleSettingsOf(engine());
  // Tiers are stored from 1: a stored 2 marks index 1, and a 0 becomes -1 and marks none.
  MarkChoice(TierButton, engine().store().GetInt(keys::kGraphics) - 1);
  MarkChoice(QualityButton, engine().qualityLevel());
  MarkChoice(SteeringButton, settings.mobileController);
  MarkChoice(ControllerButton, settings.controllerIndex);
  MarkChoice(HandlingButton, settings.behaviorIndex);
  const auto* options = scene().FindFirstOfType<DriveDemo>();
  // Lit only while the handling picked differs from the one in force; without a DriveDemo it stays
  // unmarked.
  if (GameObject* apply = ApplyHandlingButton.get(); apply && apply->ui)
    apply->ui->selected = options && options->selectedBehaviorIndex != settings.behaviorIndex;
  MarkChoice(VehicleButton, options ? options->selectedVehicleIndex : -1);
  const int scale = engine().renderScale();
  // A scale of 75 marks index 2; a value the row doesn't offer, such as 60, marks nothing.
  MarkChoice(RenderScaleButton, scale == 0 ? 0 : scale == 50 ? 1 : scale == 75 ? 2 : scale == 100 ? 3 : -1);
}

void OptionsMenu::Register(Registry& registry) {
  // The number given to FieldFamily is 1 for the rows whose values count from 1, tiers and vehicle
  // slots, and 0 for the others.
  registry.Add<OptionsMenu>("OptionsMenu")
      .Field("Panel", &OptionsMenu::Panel)
      .FieldFamily("TierButton{}", 1, &OptionsMenu::TierButton)
      .FieldFamily("QualityButton{}", 0, &OptionsMenu::QualityButton)
      .FieldFamily("SteeringButton{}", 0, &OptionsMenu::SteeringButton)
      .FieldFamily("ControllerButton{}", 0, &OptionsMenu::ControllerButton)
      .FieldFamily("HandlingButton{}", 0, &OptionsMenu::HandlingButton)
      .Field("ApplyHandlingButton", &OptionsMenu::ApplyHandlingButton)
      .FieldFamily("VehicleButton{}", 1, &OptionsMenu::VehicleButton)
      .FieldFamily("VehicleLocked{}", 1, &OptionsMenu::VehicleLocked)
      .FieldFamily("RenderScaleButton{}", 0, &OptionsMenu::RenderScaleButton);
}

}  // namespace ll
