// A real engine on Bullet with flat ground, a wall, a parked vehicle with its driver's seat, the
// player character and the enter/exit manager with its get-in and exit controls.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/character/character_package.h"
#include "platform/character/enter_exit_manager.h"
#include "platform/character/player_character.h"
#include "platform/character/vehicle_enter_exit.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_package.h"
#include "tests/common/game_data.h"
#include "tests/common/test_engine.h"

namespace ll {

// Builds a small world on disk, runs a real engine on it and gives tests handles to its objects.
// Load comes first in a test: it writes the scratch data folder, starts the engine there and runs
// one frame. The accessors then look objects up in the engine's current scene on each call, so
// they need a loaded scene. Place sets the walker's pose directly, Run advances time in whole
// frames, and TearDown drops the engine before its folder.
class CharacterSceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  // Loads the scene as build index `buildIndex` (1 is the driving scene); `extraObjects` are more
  // JSON objects, comma-separated; `startSeated` is the manager's setting.
  void Load(int buildIndex = 1, const std::string& extraObjects = "", bool startSeated = false) {
    // Process id and test name keep folders apart when several tests run at once: process 42
    // running WallStopsTheWalk gets ll_character_42_WallStopsTheWalk.
    dir_ = std::filesystem::temp_directory_path() / ("ll_character_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Goes first because it creates the folder too; the streams below can't create a missing one.
    CopyGameData(dir_, {"common/fleet.json"});
    // Both build indices name the same file, so a test loading 0 instead of 1 changes only the
    // index, not the objects.
    std::ofstream(dir_ / "config.json")
        << R"({"scenes": ["test.json", "test.json"], "gameId1": "1111111", "gameId2": "2222222"})";
    // The ground box is 1 high and centred at y = -0.5, so its top is y = 0. The wall is 1 thick
    // around x = -20, so its near face is x = -19.5, 1 unit from a walker at -18.5.
    std::ofstream(dir_ / "test.json") << R"({"name": "test", "include": ["common/fleet.json"], "objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "collider": {"shape": "box", "size": [400, 1, 400]}},
      {"name": "Wall", "position": [-20, 1.5, 0], "collider": {"shape": "box", "size": [1, 3, 20]}},
      {"name": "Car", "tag": "Player", "position": [10, 0, 0], "components": [
        {"type": "VehicleController", "fields": {"fleetSlot": 1}}, {"type": "VehicleEnterExit"}]},
      {"name": "Walker", "tag": "Character", "position": [0, 0, 0], "components": [{"type": "PlayerCharacter"}]},
      {"name": "Canvas", "children": [
        {"name": "GetInVehBut", "active": false, "ui": {"kind": "button", "actions": [{"target": "Manager", "op": "EnterVehicle"}]}},
        {"name": "GetOutVehBut", "tag": "ExitVehicleUI", "ui": {"kind": "button", "actions": [{"target": "Manager", "op": "ExitVehicle"}]}}]},
      {"name": "Manager", "components": [{"type": "EnterExitManager", "fields": {"playerCharacter": "Walker",
        "GetInVehBut": "Canvas/GetInVehBut", "startSeated": )"
                                      << (startSeated ? "true" : "false") << "}}]}"
                                      << (extraObjects.empty() ? "" : ", " + extraObjects) << "]}";
    engine_ = StartTestEngine({.dataDir = dir_.string(), .types = [](Registry& r) {
                                 RegisterVehiclePackage(r);
                                 RegisterCharacterPackage(r);
                               }});
    ASSERT_TRUE(engine_->LoadSceneNow(buildIndex)) << engine_->log().lines().back().text;
    engine_->Frame(kFrame);
  }
  void TearDown() override {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  void Run(float seconds) {
    // Rounds to the nearest whole frame: 0.1 s gives 6 frames, 1.05 s gives 63, and less than half
    // a frame gives none.
    for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i) engine_->Frame(kFrame);
  }
  Scene& scene() { return *engine_->scene(); }
  // The name must exist in the scene. Nested objects are found by their bare name, as the tests do
  // with the buttons under Canvas.
  GameObject& Object(const std::string& name) { return *scene().FindByName(name); }
  PlayerCharacter& walker() { return *Object("Walker").GetComponent<PlayerCharacter>(); }
  EnterExitManager& manager() { return *EnterExitManager::Of(scene()); }
  VehicleEnterExit& seat() { return *Object("Car").GetComponent<VehicleEnterExit>(); }
  VehicleController& car() { return *Object("Car").GetComponent<VehicleController>(); }
  // Puts the walking character at `position`, facing along `heading` degrees (0 is +z).
  void Place(const Vec3& position, float heading) {
    GameObject& w = Object("Walker");
    w.SetPosition(position);
    w.SetEuler({0, heading, 0});
    w.teleported = true;
  }

  std::filesystem::path dir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace ll
