// The navigation package's component types and its verb of the test console.
#pragma once

namespace ll {

class Registry;

// Registers RoadNode and Autopilot, and the console's `drive REF to REF2 [SECONDS]`.
void RegisterNavigationPackage(Registry& registry);

}  // namespace ll
