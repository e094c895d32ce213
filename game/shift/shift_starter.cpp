// From the garage to a shift, through the showroom's own play operation.
#include "game/shift/shift_starter.h"

#include "game/garage/car_select_menu.h"
#include "game/shift/shift.h"
#include "game/shift/shift_request.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

// Keeps the panel in step with the showroom and turns a button press into a drive with a shift.
// Both look the slot up afresh through SlotOnDisplay, which gives 0 without a showroom or an
// active play button.
int ShiftStarter::SlotOnDisplay() const {
  const auto* showroom = scene().FindFirstOfType<CarSelectMenu>();
  for (int slot = 1; showroom && slot <= CarSelectMenu::kSlots; ++slot)
    if (const GameObject* play = showroom->PlayButton(slot); play && play->activeInHierarchy()) return slot;
  return 0;
}

void ShiftStarter::Update() {
  const bool shown = SlotOnDisplay() != 0;
  if (GameObject* p = panel.get(); p && p->activeSelf() != shown) p->SetActive(shown);
}

void ShiftStarter::StartShift(int minutes) {
  auto* showroom = scene().FindFirstOfType<CarSelectMenu>();
  const int slot = SlotOnDisplay();
  // Minutes equal to either limit pass; anything outside leaves no request behind.
  if (!showroom || slot == 0 || minutes < Shift::kShortestShift || minutes > Shift::kLongestShift) return;
  // Stored before PlayVeh, so the request is in place when the driving scene opens.
  engine().RunState<ShiftRequest>() = {minutes, false};
  showroom->PlayVeh(slot);
}

void ShiftStarter::Register(Registry& registry) {
  registry.Add<ShiftStarter>("ShiftStarter")
      .Field("panel", &ShiftStarter::panel)
      .Op("StartShift", &ShiftStarter::StartShift);
}

}  // namespace ll
