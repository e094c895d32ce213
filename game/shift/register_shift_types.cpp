// Registering the shift's types.
#include "game/shift/register_shift_types.h"

#include "game/shift/call_table.h"
#include "game/shift/shift.h"
#include "game/shift/shift_bay.h"
#include "game/shift/shift_dump.h"
#include "game/shift/shift_starter.h"
#include "game/shift/shift_verbs.h"

namespace ll {

// Hands one registry to each part of the shift in turn; a scene that uses these components or a
// calls table needs this done before it loads.
void RegisterShiftTypes(Registry& registry) {
  Shift::Register(registry);
  ShiftBay::Register(registry);
  ShiftStarter::Register(registry);
  RegisterCallTable(registry);
  AddShiftVerbs(registry);
  AddShiftDump(registry);
}

}  // namespace ll
