// The game's real driving scene (the city of scenes/, the chosen vehicle placed at the start,
// Bullet physics) on an engine with an in-memory store, for tests of what drives through it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/register_game_types.h"
#include "platform/engine/engine.h"
#include "tests/common/test_engine.h"

namespace ll {

class DrivingSceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  void SetUp() override {
    engine_ = StartTestEngine({.dataDir = LL_DATA_DIR, .types = RegisterAllTypes});
    engine_->store().SetInt("carsel", 1);
    ASSERT_TRUE(engine_->LoadSceneNow(1)) << engine_->log().lines().back().text;
    Run(0.5f);
    vehicle_ = engine_->scene()->FindWithTag("Player");
    ASSERT_NE(vehicle_, nullptr);
  }

  void Run(float seconds) {
    for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i) engine_->Frame(kFrame);
  }
  Scene& scene() { return *engine_->scene(); }
  GameObject& Object(const std::string& path) {
    GameObject* o = scene().FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }

  std::unique_ptr<Engine> engine_;
  GameObject* vehicle_ = nullptr;
};

}  // namespace ll
