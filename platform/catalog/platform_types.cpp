// One list of the packages' component types; each package adds its own line here.
#include "platform/catalog/platform_types.h"

#include "platform/audio/sound_settings.h"
#include "platform/core/registry.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_package.h"

namespace ll {

void RegisterPlatformTypes(Registry& registry) {
  RegisterVehiclePackage(registry);
  VehicleCamera::Register(registry);
  MasterVolume::Register(registry);
}

}  // namespace ll
