// One place that names the vehicle package's types.
#include "platform/vehicle/vehicle_package.h"

#include "platform/vehicle/siren_lights.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_dashboard.h"
#include "platform/vehicle/vehicle_fleet.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "platform/vehicle/vehicle_settings.h"

namespace ll {

// Tells the registry about the types and the table only; no component is created here.
void RegisterVehiclePackage(Registry& registry) {
  VehicleController::Register(registry);
  SirenLights::Register(registry);
  VehicleSceneManager::Register(registry);
  VehicleInput::Register(registry);
  VehicleDashboard::Register(registry);
  DashboardInput::Register(registry);
  VehicleCamera::Register(registry);
  RegisterFleetTable(registry);
  // The lambda captures nothing and asks the engine it is handed for the settings, so each dump
  // shows the values of that moment and not those at registration.
  registry.AddDumpSection("vehicleSettings", [](Engine& engine) { return VehicleSettingsOf(engine).ToJson(); });
}

}  // namespace ll
