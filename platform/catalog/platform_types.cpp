// One list of the packages' component types; each package adds its own line here.
#include "platform/catalog/platform_types.h"

#include "platform/audio/sound_settings.h"
#include "platform/audio/sound_source.h"
#include "platform/character/character_package.h"
#include "platform/core/registry.h"
#include "platform/navigation/autopilot.h"
#include "platform/navigation/road_node.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_package.h"

namespace ll {

void RegisterPlatformTypes(Registry& registry) {
  RegisterVehiclePackage(registry);
  RegisterCharacterPackage(registry);
  VehicleCamera::Register(registry);
  RoadNode::Register(registry);
  Street::Register(registry);
  Autopilot::Register(registry);
  MasterVolume::Register(registry);
  SoundSource::Register(registry);
}

}  // namespace ll
