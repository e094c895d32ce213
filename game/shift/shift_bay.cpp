// The shift's bay: the player's vehicle in, the call delivered.
#include "game/shift/shift_bay.h"

#include "game/shift/shift.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

void ShiftBay::OnTriggerEnter(GameObject& other) {
  if (other.tag != kPlayerTag) return;
  if (auto* shift = scene().FindFirstOfType<Shift>()) shift->ArriveAtBay();
}

void ShiftBay::Register(Registry& registry) { registry.Add<ShiftBay>("ShiftBay"); }

}  // namespace ll
