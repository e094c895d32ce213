// The engine every benchmark runs on: the game's own data folder, a fixed seed, no log echo,
// and every registered component type; plus the frame step the benchmarks advance by.
#pragma once

#include <memory>

#include "game/register_game_types.h"
#include "platform/engine/engine.h"
#include "tests/common/test_engine.h"

namespace ll::bench {

constexpr float kFrame = 1.0f / 60;

// One measured frame. Kept out of line so that a profile can count the measured frames alone:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='ll::bench::MeasuredFrame*' ...
[[gnu::noinline]] inline void MeasuredFrame(Engine& engine) { engine.Frame(kFrame); }

inline std::unique_ptr<Engine> MakeEngine() {
  return StartTestEngine({.dataDir = LL_DATA_DIR, .types = RegisterAllTypes});
}

// Loads a scene and runs `frames` frames so it settles; false when the scene did not load.
inline bool LoadAndSettle(Engine& engine, int sceneIndex, int frames) {
  if (!engine.LoadSceneNow(sceneIndex)) return false;
  for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  return true;
}

}  // namespace ll::bench
