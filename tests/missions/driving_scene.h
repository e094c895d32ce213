// The driving scene as the missions' tests start it: the real scene data, one frame run, and the
// vehicle of slot `carsel` placed (0: none).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "game/register_game_types.h"
#include "platform/engine/engine.h"

namespace ll {

inline std::unique_ptr<Engine> StartDrivingScene(int carsel) {
  EngineOptions options;
  options.dataDir = LL_DATA_DIR;
  options.echoLog = false;
  options.seed = 1;
  auto engine = std::make_unique<Engine>(options, RegisterAllTypes);
  engine->store().SetInt("carsel", carsel);
  EXPECT_TRUE(engine->LoadSceneNow(1)) << engine->log().lines().back().text;
  engine->Frame(1.0f / 60);
  return engine;
}

}  // namespace ll
