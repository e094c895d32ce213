// The console's `drive REF to REF2 [SECONDS]`: gives the vehicle an autopilot, sets its target
// and runs frames until it has arrived or the game-time limit has passed, then lets go of the
// target with the handbrake on.
#pragma once

#include <vector>

#include "platform/console/verb_table.h"

namespace ll {

std::vector<VerbRow> DriveVerbs();

}  // namespace ll
