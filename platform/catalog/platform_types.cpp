// One list of the engine's packages; each registers its own types (and dump sections and verbs).
#include "platform/catalog/platform_types.h"

#include "platform/audio/audio_package.h"
#include "platform/character/character_package.h"
#include "platform/navigation/navigation_package.h"
#include "platform/vehicle/vehicle_package.h"

namespace ll {

void RegisterPlatformTypes(Registry& registry) {
  RegisterVehiclePackage(registry);
  RegisterCharacterPackage(registry);
  RegisterNavigationPackage(registry);
  RegisterAudioPackage(registry);
}

}  // namespace ll
