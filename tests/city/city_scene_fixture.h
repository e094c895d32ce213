// A real engine running a small driving-scene fragment written by the test, with every
// platform and game component type, for the city's and the cargo's components.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/register_game_types.h"
#include "platform/engine/engine.h"
#include "tests/common/test_engine.h"

namespace ll {

// Wraps a test's own JSON objects and templates in a minimal scene and runs a real engine on it.
// Load writes the config and scene files, starts the engine with the types of RegisterAllTypes and
// runs one frame; Object and Component then look things up by name in that scene. TearDown drops
// the engine before deleting its folder.
class CitySceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  // `objects`: the scene's objects as a JSON list body; `templates` likewise.
  void Load(const std::string& objects, const std::string& templates = "") {
    dir_ = std::filesystem::temp_directory_path() / ("ll_city_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The streams below don't create folders, so this has to come first.
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "config.json") << R"({"scenes": ["test.json"], "gameId1": "1111111", "gameId2": "2222222"})";
    // The material and texture names are fixed here so that a test's components can refer to them;
    // with no templates given the list is simply empty.
    std::ofstream(dir_ / "test.json") << R"({"name": "test", "materials": {"T1Body": {}, "UAZBody": {}},
      "textures": {"Dirt": {"file": "textures/dirt.png"}}, "templates": [)"
                                      << templates << R"(], "objects": [)" << objects << "]}";
    engine_ = StartTestEngine({.dataDir = dir_.string(), .types = RegisterAllTypes});
    ASSERT_TRUE(engine_->LoadSceneNow(0)) << engine_->log().lines().back().text;
    engine_->Frame(kFrame);
  }
  void TearDown() override {
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  void Run(double seconds, float dt = kFrame) {
    // Steps until the time is used up: 1 s at 0.25 gives 4 frames. The small slack stops a
    // rounding shortfall in the sum from adding an extra frame. `dt` must be above zero for the
    // loop to advance.
    for (double t = 0; t < seconds - 1e-9; t += dt) engine_->Frame(dt);
  }
  GameObject& Object(const std::string& name) {
    GameObject* o = engine_->scene()->FindByName(name);
    if (!o) ADD_FAILURE() << "no object " << name;
    return *o;
  }
  template <class T>
  T& Component(const std::string& name) {
    T* c = Object(name).GetComponent<T>();
    if (!c) ADD_FAILURE() << name << " has no such component";
    return *c;
  }

  std::filesystem::path dir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace ll
