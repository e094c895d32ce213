// A real engine with a flat test ground, the game's six vehicle templates and its fleet, and the
// vehicle package's types, for tests of the package's components in a running scene.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_package.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "tests/common/game_data.h"
#include "tests/common/test_engine.h"

namespace ll {

// Hears its object's trigger events, so a test can see what entered and left.
class TriggerProbe : public Component {
 public:
  int enters = 0, exits = 0;
  std::string lastTag;
  void OnTriggerEnter(GameObject& other) override {
    ++enters;
    lastTag = other.tag;
  }
  void OnTriggerExit(GameObject& other) override {
    ++exits;
    lastTag = other.tag;
  }
};

class VehicleSceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  // `extraObjects`: more JSON objects for the scene, comma-separated.
  void Load(const std::string& extraObjects = "") {
    dir_ = std::filesystem::temp_directory_path() / ("ll_vehicle_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    CopyGameData(dir_, {"common/vehicles.json", "common/fleet.json"});
    std::ofstream(dir_ / "config.json") << R"({"scenes": ["test.json"], "gameId1": "1111111", "gameId2": "2222222"})";
    std::ofstream(dir_ / "test.json") << R"({"name": "test", "include": ["common/vehicles.json"], "objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "collider": {"shape": "box", "size": [2000, 1, 2000]}},
      {"name": "Manager", "components": [{"type": "VehicleSceneManager", "fields": {"selectableVehicles":
        ["Vehicle1", "Vehicle2", "Vehicle3", "Vehicle4", "Vehicle5", "Vehicle6"]}}, {"type": "VehicleInput"}]})"
                                      << (extraObjects.empty() ? "" : ", " + extraObjects) << "]}";
    engine_ = StartTestEngine({.dataDir = dir_.string(), .types = [](Registry& r) {
                                 RegisterVehiclePackage(r);
                                 r.Add<TriggerProbe>("TriggerProbe");
                               }});
    ASSERT_TRUE(engine_->LoadSceneNow(0)) << engine_->log().lines().back().text;
    engine_->Frame(kFrame);
  }
  void TearDown() override {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  Scene& scene() { return *engine_->scene(); }
  VehicleSceneManager& manager() { return *VehicleSceneManager::Of(scene()); }
  // Vehicle `slot` spawned as the player's at `position`, facing +z, and left to settle.
  VehicleController& Spawn(int slot, Vec3 position = Vec3(0, 0.1f, 0)) {
    GameObject* v = manager().SpawnSelectable(slot - 1, position, Quat(1, 0, 0, 0));
    EXPECT_NE(v, nullptr);
    Run(1.0f);
    return *v->GetComponent<VehicleController>();
  }
  void Run(float seconds) {
    for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i) engine_->Frame(kFrame);
  }

  std::filesystem::path dir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace ll
