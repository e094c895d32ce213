// The console's `drive REF to REF2 [SECONDS]`: gives the vehicle an autopilot, sets its target
// and runs frames until it has arrived or the game-time limit has passed, then lets go of the
// target with the handbrake on.
#pragma once

#include <vector>

#include "platform/console/verb_table.h"

namespace ll {

class Autopilot;
class Engine;
class GameObject;

std::vector<VerbRow> DriveVerbs();
// The vehicle's autopilot; one made through the registry (so the dump lists it) when it has
// none. Stops the script when the build has no autopilot.
Autopilot& AutopilotOf(Engine& engine, GameObject& vehicle);

}  // namespace ll
