// One place that names the character package's types.
#include "platform/character/character_package.h"

#include "platform/character/enter_exit_manager.h"
#include "platform/character/player_character.h"
#include "platform/character/vehicle_enter_exit.h"

namespace ll {

void RegisterCharacterPackage(Registry& registry) {
  PlayerCharacter::Register(registry);
  EnterExitManager::Register(registry);
  VehicleEnterExit::Register(registry);
}

}  // namespace ll
