// The fleet as scene data: the "fleet" table of a scene file holds one VehicleTuning per row, in
// slot order (row 1 drives as slot 1), and every row is checked when the scene loads, so a mistyped
// or missing number stops the load with the file, the row and the field named. The vehicle
// package knows the record's shape; the game's data gives every vehicle, its name and its numbers.
#pragma once

#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/vehicle/vehicle_tuning.h"

namespace ll {

class Scene;

// The name of the table in scene files: {"tables": {"fleet": [{"name": ..., "mass": ...}, ...]}}.
inline constexpr const char* kFleetTable = "fleet";

// Every vehicle of the scene's fleet in slot order; empty when the scene has no fleet table.
const std::vector<VehicleTuning>& Fleet(const Scene& scene);
// The vehicle in `slot` (1 .. the fleet's size) with grip handling, or null when there is none.
const VehicleTuning* FleetVehicle(const Scene& scene, int slot);

// Makes the "fleet" table known to the scene loader, which checks every row as it loads: every
// field of VehicleTuning but the handling in force is given, and no other.
void RegisterFleetTable(Registry& registry);

}  // namespace ll
