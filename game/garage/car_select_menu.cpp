// The showroom's moves, purchases and play presses, each in the order the layout needs: a
// forward move shows the back button of the position it left, the back buttons stack, and a
// back move uncovers the next lower one.
#include "game/garage/car_select_menu.h"

#include "game/state/keys.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace ll {

namespace {

void Show(GameObject* o) {
  if (o) o->SetActive(true);
}
void Hide(GameObject* o) {
  if (o) o->SetActive(false);
}

}  // namespace

GameObject* CarSelectMenu::NextButton(int slot) const {
  return slot >= 2 && slot <= kSlots ? Next[slot - 2].get() : nullptr;
}
GameObject* CarSelectMenu::BackButton(int slot) const {
  return slot >= 1 && slot < kSlots ? Back[slot - 1].get() : nullptr;
}
GameObject* CarSelectMenu::BuyPanel(int slot) const {
  return slot >= kFirstBoughtSlot && slot <= kSlots ? Locked[slot - kFirstBoughtSlot].get() : nullptr;
}
GameObject* CarSelectMenu::PlayButton(int slot) const {
  return slot >= 1 && slot <= kSlots ? Select[slot - 1].get() : nullptr;
}
GameObject* CarSelectMenu::PaintPanel(int slot) const {
  return slot >= 1 && slot <= kPaintableSlots ? ColorChanger[slot - 1].get() : nullptr;
}

void CarSelectMenu::Start() {
  for (int slot = kFirstBoughtSlot; slot <= kSlots; ++slot)
    OwnedFlag(slot) = engine().store().GetInt(keys::kLocked[slot]);
  for (int slot = kFirstBoughtSlot; slot <= kSlots; ++slot)
    if (OwnedFlag(slot) == kOwned) Hide(BuyPanel(slot));
  GameObject* first = Vehicle[0].get();
  if (first) PlaceCopy(*first);
  // The template itself, not the copy: copies of vehicle 1 placed by a later back move have
  // their controller on like the others, the first one keeps the template's own settings.
  if (first) {
    if (auto* controller = first->GetComponent<VehicleController>()) controller->enabled = true;
    if (first->rigidBody) first->rigidBody->kinematic = false;
  }
}

void CarSelectMenu::PlaceCopy(GameObject& source) {
  GameObject* at = SpawnPos.get();
  if (!at) return;
  // The copy's physics state is the template's own; only its wheels keep the turn the showroom
  // gives them for show, whatever the struts do.
  GameObject* copy = scene().Instantiate(source, at->position(), at->rotation());
  if (auto* controller = copy->GetComponent<VehicleController>()) controller->wheelRotationFromPhysics = false;
  obj = ObjectRef(copy->shared_from_this());
}

void CarSelectMenu::MoveTo(int slot) {
  if (GameObject* shown = obj.get()) scene().Destroy(shown);
  obj = nullptr;
  if (GameObject* source = Vehicle[slot - 1].get()) PlaceCopy(*source);
  if (GameObject* cam = ShowroomCam.get())
    if (auto* camera = cam->GetComponent<VehicleCamera>()) camera->resetmenucam();
}

void CarSelectMenu::OwnershipStep(int slot, bool showPaint) {
  const int flag = OwnedFlag(slot);
  if (flag == kNotOwned) {
    Show(BuyPanel(slot));
    Hide(PlayButton(slot));
  } else if (flag == kOwned) {
    Hide(BuyPanel(slot));
    Show(PlayButton(slot));
    if (showPaint) Show(PaintPanel(slot));
  }
}

void CarSelectMenu::NextVehicle(int slot) {
  const int from = slot - 1;
  MoveTo(slot);
  Hide(PaintPanel(from));
  OwnershipStep(slot, true);
  Hide(PlayButton(from));
  Hide(NextButton(slot));
  Show(BackButton(from));
  Show(NextButton(slot + 1));
  Hide(BuyPanel(from));
}

void CarSelectMenu::BackVehicle(int slot) {
  const int from = slot + 1;
  MoveTo(slot);
  if (slot == 1)
    Show(PlayButton(1));
  else
    OwnershipStep(slot, false);
  Hide(PlayButton(from));
  Hide(BuyPanel(from));
  Show(NextButton(from));
  Hide(BackButton(slot));
  Hide(NextButton(from + 1));
  Hide(PaintPanel(from));
  // A back move shows the paint panel whether the vehicle is owned or not.
  Show(PaintPanel(slot));
}

void CarSelectMenu::confirmbuyveh(int slot) {
  OwnedFlag(slot) = kOwned;
  engine().store().SetInt(keys::kLocked[slot], kOwned);
  Show(PlayButton(slot));
  Hide(BuyPanel(slot));
}

void CarSelectMenu::PlayVeh(int slot) {
  engine().store().SetInt(keys::kCarSel, slot);
  LoadSceneGameplay();
}

void CarSelectMenu::LoadSceneGameplay() { StartRoutine(LoadGameplay()); }

Routine CarSelectMenu::LoadGameplay() {
  Show(LoadingScreen.get());
  co_await WaitSeconds(kLoadingSeconds);
  engine().LoadScene(kDrivingScene);
}

void CarSelectMenu::Register(Registry& registry) {
  registry.Add<CarSelectMenu>("CarSelectMenu")
      .Field("SpawnPos", &CarSelectMenu::SpawnPos)
      .Field("ShowroomCam", &CarSelectMenu::ShowroomCam)
      .FieldFamily("Vehicle{}", 1, &CarSelectMenu::Vehicle)
      .FieldFamily("Next{}", 2, &CarSelectMenu::Next)
      .FieldFamily("Back{}", 1, &CarSelectMenu::Back)
      .FieldFamily("Locked{}", kFirstBoughtSlot, &CarSelectMenu::Locked)
      .FieldFamily("Select{}", 1, &CarSelectMenu::Select)
      .FieldFamily("locked{}", kFirstBoughtSlot, &CarSelectMenu::locked)
      .Field("obj", &CarSelectMenu::obj)
      .Field("LoadingScreen", &CarSelectMenu::LoadingScreen)
      .FieldFamily("ColorChanger{}", 1, &CarSelectMenu::ColorChanger)
      .OpFamily("Next{}Vehicle", 2, kSlots, &CarSelectMenu::NextVehicle)
      .OpFamily("Back{}Vehicle", 1, kSlots - 1, &CarSelectMenu::BackVehicle)
      .OpFamily("confirmbuyveh{}", kFirstBoughtSlot, kSlots, &CarSelectMenu::confirmbuyveh)
      .OpFamily("PlayVeh{}", 1, kSlots, &CarSelectMenu::PlayVeh)
      .Op("LoadSceneGameplay", &CarSelectMenu::LoadSceneGameplay);
}

}  // namespace ll
