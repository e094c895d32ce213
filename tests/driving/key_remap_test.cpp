// A key chosen in the options drives the vehicle after the game is closed and started again, and
// a key for the wrong device or Escape leaves the binding as it was.
#include "game/driving/key_remap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "game/register_game_types.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace ll {
namespace {

constexpr float kFrame = 1.0f / 60;

std::unique_ptr<Engine> StartGame(const std::string& store) {
  EngineOptions options;
  options.dataDir = LL_DATA_DIR;
  options.storePath = store;
  options.seed = 1;
  options.echoLog = false;
  auto engine = std::make_unique<Engine>(options, RegisterAllTypes);
  engine->store().SetInt("carsel", 1);
  engine->store().SetInt("inputcontroller", 1);  // the keyboard, chosen on an earlier drive
  EXPECT_TRUE(engine->LoadSceneNow(1));
  for (int i = 0; i < 10; ++i) engine->Frame(kFrame);
  return engine;
}

// Holds `key` down (or lets it go) from the next frame on, where a backend feeds its keys.
void SetKey(Engine& engine, const std::string& key, bool down) {
  engine.onInput = [&engine, key, down] { engine.input().SetKey(key, down); };
}

// Presses `key` for one frame.
void Tap(Engine& engine, const std::string& key) {
  SetKey(engine, key, true);
  engine.Frame(kFrame);
  SetKey(engine, key, false);
  engine.Frame(kFrame);
}

}  // namespace

TEST(KeyRemapTest, AChosenThrottleKeyDrivesAfterARestart) {
  const std::string store =
      (std::filesystem::temp_directory_path() / ("ll_key_remap_" + std::to_string(::getpid()) + ".db")).string();
  {
    auto engine = StartGame(store);
    auto* remap = engine->scene()->FindFirstOfType<KeyRemap>();
    ASSERT_NE(remap, nullptr);
    remap->Listen(KeyRemap::kPadAction);
    Tap(*engine, "K");  // a key is no pad button: still waiting
    EXPECT_EQ(remap->listening, KeyRemap::kPadAction);
    Tap(*engine, "Escape");
    EXPECT_EQ(remap->listening, KeyRemap::kNotListening);
    remap->Listen(0);
    Tap(*engine, "K");
    EXPECT_EQ(remap->listening, KeyRemap::kNotListening);
    EXPECT_EQ(engine->store().GetInt("keythrottle"), InputState::KeyCode("K"));
    EXPECT_EQ(engine->store().GetInt("padhandbrake"), 0);
  }
  auto engine = StartGame(store);
  VehicleController* vehicle = VehicleSceneManager::Of(*engine->scene())->ActivePlayerController();
  ASSERT_NE(vehicle, nullptr);
  SetKey(*engine, "W", true);  // the old key no longer drives
  for (int i = 0; i < 5; ++i) engine->Frame(kFrame);
  EXPECT_EQ(vehicle->throttleInput, 0.0f);
  SetKey(*engine, "W", false);
  engine->Frame(kFrame);
  SetKey(*engine, "K", true);
  for (int i = 0; i < 5; ++i) engine->Frame(kFrame);
  EXPECT_GT(vehicle->throttleInput, 0.5f);
  engine.reset();
  for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(store + end);
}

}  // namespace ll
