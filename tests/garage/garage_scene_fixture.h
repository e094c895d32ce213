// A real engine over a small data folder of two scenes (build index 0 stands for the menu, 1 for
// the driving scene) that share the game's fleet, with every registered component type, for tests
// a script cannot reach.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/register_game_types.h"
#include "platform/engine/engine.h"
#include "tests/common/game_data.h"
#include "tests/common/test_engine.h"

namespace ll {

class GarageSceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  // Both scenes hold the same `objects` and `templates` (a JSON list's items, comma-separated);
  // the scene of build index `index` is loaded.
  void Load(int index, const std::string& objects, const std::string& templates = "") {
    dir_ = std::filesystem::temp_directory_path() / ("ll_garage_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    CopyGameData(dir_, {"common/fleet.json"});
    std::ofstream(dir_ / "config.json")
        << R"({"scenes": ["menu.json", "driving.json"], "gameId1": "1111111", "gameId2": "2222222"})";
    for (const char* file : {"menu.json", "driving.json"})
      std::ofstream(dir_ / file) << R"({"name": "test", "include": ["common/fleet.json"], "templates": [)" << templates
                                 << R"(], "objects": [)" << objects << "]}";
    engine_ = StartTestEngine({.dataDir = dir_.string(), .types = RegisterAllTypes});
    ASSERT_TRUE(engine_->LoadSceneNow(index)) << engine_->log().lines().back().text;
    engine_->Frame(kFrame);
  }
  void TearDown() override {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void Run(float seconds, float frame = kFrame) {
    for (int i = 0; i < int(seconds / frame + 0.5f); ++i) engine_->Frame(frame);
  }
  GameObject& Object(const std::string& name) {
    GameObject* o = engine_->scene()->FindByName(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  template <class T>
  T& Get(const std::string& name) {
    T* c = Object(name).GetComponent<T>();
    EXPECT_NE(c, nullptr) << name;
    return *c;
  }

  std::filesystem::path dir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace ll
