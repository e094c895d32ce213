// One scene written from JSON into a scratch data folder ("test.json", the only scene of its
// config) and loaded by a test engine: for tests of what a scene file may and may not hold.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "tests/common/temp_dir.h"
#include "tests/common/test_engine.h"

namespace ll {

class ScratchScene {
 public:
  // Writes {"name": "test", "tables": tables, "objects": objects} and loads it with the types
  // given, on a fresh folder and engine; whether the load succeeded.
  bool Load(const Json& tables, const Json& objects, std::function<void(Registry&)> types) {
    Reset();
    dir_ = std::make_unique<testing_support::TempDir>("ll-scene");
    const std::filesystem::path dir = dir_->path();
    std::ofstream(dir / "config.json") << R"({"scenes": ["test.json"], "gameId1": "1111111", "gameId2": "2222222"})";
    std::ofstream(dir / "test.json") << Json{{"name", "test"}, {"tables", tables}, {"objects", objects}}.dump();
    engine_ = StartTestEngine({.dataDir = dir.string(), .types = std::move(types)});
    return engine_->LoadSceneNow(0);
  }
  // The engine of the last load.
  Engine& engine() { return *engine_; }
  // The engine stopped and the folder removed.
  void Reset() {
    engine_.reset();
    dir_.reset();
  }

 private:
  std::unique_ptr<testing_support::TempDir> dir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace ll
