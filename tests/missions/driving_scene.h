// The driving scene as the missions' tests start it: the real scene data, one frame run, and the
// vehicle of slot `carsel` placed (0: none).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "game/register_game_types.h"
#include "platform/engine/engine.h"
#include "tests/common/test_engine.h"

namespace ll {

inline std::unique_ptr<Engine> StartDrivingScene(int carsel) {
  auto engine = StartTestEngine({.dataDir = LL_DATA_DIR, .types = RegisterAllTypes});
  engine->store().SetInt("carsel", carsel);
  EXPECT_TRUE(engine->LoadSceneNow(1)) << engine->log().lines().back().text;
  engine->Frame(1.0f / 60);
  return engine;
}

}  // namespace ll
