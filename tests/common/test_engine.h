// The engine as every test and benchmark starts it: a data folder (the game's own scenes, or a
// scratch folder a test wrote), a fixed seed so a run repeats, a quiet log (its lines stay in
// engine.log() for the checks), the store in memory unless a file is named, and the component
// types the test's scenes name (the game's, or only the package under test).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/engine.h"

namespace ll {

struct TestEngineSetup {
  std::string dataDir{};
  std::function<void(Registry&)> types{};
  unsigned seed = 1;
  std::string storePath{};  // empty: a store in memory
  bool headless = true;   // false: the window backend draws (window tests, the render benchmark)
};

inline std::unique_ptr<Engine> StartTestEngine(const TestEngineSetup& setup) {
  EngineOptions options;
  options.dataDir = setup.dataDir;
  options.seed = setup.seed;
  options.storePath = setup.storePath;
  options.headless = setup.headless;
  options.echoLog = false;
  return std::make_unique<Engine>(options, setup.types);
}

}  // namespace ll
