// The vehicle package's component types and its section of the state dump.
#pragma once

namespace ll {

class Registry;

// Registers VehicleController, SirenLights, VehicleSceneManager, VehicleInput, VehicleDashboard,
// DashboardInput and VehicleCamera, and adds "vehicleSettings" to the state dump.
void RegisterVehiclePackage(Registry& registry);

}  // namespace ll
