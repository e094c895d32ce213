// The vehicle card of the showroom.
#include "game/garage/showroom_info.h"

#include <cmath>
#include <string>

#include "game/garage/car_select_menu.h"
#include "game/state/wallet/cash.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_fleet.h"

namespace ll {

namespace {

// A null object, or one without a UI part, is skipped, so callers can pass a button or text that
// may be unset without testing it first.
void SetText(GameObject* o, const std::string& text) {
  if (o && o->ui) o->ui->text = text;
}

// The fleet's record of a template or copy, by the slot its controller drives as.
const VehicleTuning* TuningOf(const Scene& scene, const GameObject* vehicle) {
  // No vehicle and a vehicle without a controller both end as null here, so callers have one
  // pointer to test.
  const auto* controller = vehicle ? vehicle->GetComponent<VehicleController>() : nullptr;
  return controller ? FleetVehicle(scene, controller->fleetSlot) : nullptr;
}

// Rounds to a whole count of the last decimal place, then puts the point in as text: 9.84 with one
// decimal becomes 98, then "9.8". Short results are padded with zeros first, so 0.4 goes from "4"
// to "04" to "0.4" and keeps a digit before the point.
std::string Rounded(float v, int decimals) {
  const float scale = std::pow(10.0f, float(decimals));
  std::string s = std::to_string(std::lround(v * scale));
  if (decimals == 0) return s;
  while (int(s.size()) <= decimals) s = "0" + s;
  return s.substr(0, s.size() - decimals) + "." + s.substr(s.size() - decimals);
}

}  // namespace

void ShowroomInfo::Start() {
  auto* menu = gameObject()->GetComponent<CarSelectMenu>();
  if (!menu) return;
  // The arrows and buy panels are fixed to their slots: each names the vehicle it leads to.
  for (int slot = 1; slot <= CarSelectMenu::kSlots; ++slot) {
    // Slots count from 1 but the array from 0, hence the shift. A slot that yields no record keeps
    // the texts its buttons already have.
    const VehicleTuning* tuning = TuningOf(scene(), menu->Vehicle[slot - 1].get());
    if (!tuning) continue;
    SetText(menu->NextButton(slot), tuning->name + "  >");
    SetText(menu->BackButton(slot), "<  " + tuning->name);
    if (GameObject* panel = menu->BuyPanel(slot))
      SetText(panel->FindChild("LockedText" + std::to_string(slot)), tuning->name + ": not yours yet");
  }
}

// Looks up the displayed vehicle anew each frame, so the card follows the selection without being
// told of a change. With nothing on display the last texts stay.
void ShowroomInfo::Update() {
  auto* menu = gameObject()->GetComponent<CarSelectMenu>();
  GameObject* shown = menu ? menu->obj.get() : nullptr;
  const VehicleTuning* tuning = TuningOf(scene(), shown);
  if (!tuning) return;
  // Needs no null test: a record was found above only because both the vehicle and its controller
  // exist.
  const auto* controller = shown->GetComponent<VehicleController>();
  const int slot = controller->fleetSlot;
  const VehicleFigures figures = EstimateFigures(*tuning);
  // The price table is indexed by the slot itself, unlike the menu's vehicle array. A slot outside
  // the menu's range gets 0, which the line below words as "Free".
  const int price = slot >= 1 && slot <= CarSelectMenu::kSlots ? Cash::kVehiclePrices[slot] : 0;
  SetText(NameText.get(), tuning->name);
  SetText(FiguresText.get(),
          "Top speed " + Rounded(figures.topSpeedKmh, 0) + " km/h   |   0-100 km/h " +
              (figures.zeroToHundredSeconds ? Rounded(*figures.zeroToHundredSeconds, 1) + " s" : "never") +
              "   |   Tank " + Rounded(tuning->fuelCapacity, 0) + " l   |   " +
              (price > 0 ? "Price " + std::to_string(price) + "$" : "Free"));
}

void ShowroomInfo::Register(Registry& registry) {
  registry.Add<ShowroomInfo>("ShowroomInfo")
      .Field("NameText", &ShowroomInfo::NameText)
      .Field("FiguresText", &ShowroomInfo::FiguresText);
}

}  // namespace ll
