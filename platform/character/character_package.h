// The character enter/exit package's component types.
#pragma once

namespace ll {

class Registry;

// Registers PlayerCharacter, EnterExitManager and VehicleEnterExit.
void RegisterCharacterPackage(Registry& registry);

}  // namespace ll
