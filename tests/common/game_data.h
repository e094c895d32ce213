// The game's own scene data for tests: its files copied into a test's scratch data folder, and its
// fleet read through the scene loader's "fleet" table exactly as a scene reads it, for tests that
// drive a vehicle in a bare physics world.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "platform/vehicle/vehicle_fleet.h"
#include "platform/vehicle/vehicle_package.h"
#include "tests/common/test_engine.h"

namespace ll {

// Copies `files` (paths inside the game's scenes/ folder) to the same paths under `dir`.
inline void CopyGameData(const std::filesystem::path& dir, std::initializer_list<const char*> files) {
  for (const char* file : files) {
    const std::filesystem::path to = dir / file;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(std::filesystem::path(LL_DATA_DIR) / file, to,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

// The fleet of the game's data, read once per test program.
inline const std::vector<VehicleTuning>& GameFleet() {
  static const std::vector<VehicleTuning> fleet = [] {
    std::unique_ptr<Engine> engine = StartTestEngine({.dataDir = LL_DATA_DIR, .types = RegisterVehiclePackage});
    const SceneSources sources{engine->registry(), engine->assets(), engine->config(), LL_DATA_DIR};
    return Fleet(*LoadSceneFile(engine.get(), sources, "common/fleet.json", 0));
  }();
  return fleet;
}

// The game's vehicle in `slot` (1 .. the fleet's size), with grip handling.
inline const VehicleTuning& GameFleetVehicle(int slot) { return GameFleet().at(size_t(slot - 1)); }

}  // namespace ll
