// A key chosen in the options drives the vehicle after the game is closed and started again, and
// a key for the wrong device or Escape leaves the binding as it was.
#include "game/driving/key_remap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "game/register_game_types.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "platform/vehicle/vehicle_settings.h"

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

// Opens the options on their page of keys, or shuts them.
void ShowKeys(Engine& engine, bool shown) {
  engine.scene()->FindByName("OptionsPanel")->SetActive(shown);
  engine.scene()->FindByName("KeysPanel")->SetActive(shown);
}

// Holds `key` down (or lets it go) from the next frame on, where a backend feeds its keys.
void SetKey(Engine& engine, const std::string& key, bool down) {
  engine.onInput = [&engine, key, down] { engine.input().SetKey(key, down); };
}

// A store of its own for one test, in the scratch folder, and its removal.
std::string ScratchStore(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("ll_" + name + "_" + std::to_string(::getpid()) + ".db")).string();
}
void RemoveStore(const std::string& store) {
  for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(store + end);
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
  const std::string store = ScratchStore("key_remap");
  {
    auto engine = StartGame(store);
    auto* remap = engine->scene()->FindFirstOfType<KeyRemap>();
    ASSERT_NE(remap, nullptr);
    ShowKeys(*engine, true);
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
  RemoveStore(store);
}

// A key that already works something is refused with a line naming what, and nothing is stored;
// Escape gives the choice up and does not pause the game, while outside a choice (the options
// shut while a row waited) it still does.
TEST(KeyRemapTest, AKeyInUseIsRefusedAndEscapeOnlyCancels) {
  const std::string store = ScratchStore("key_clash");
  auto engine = StartGame(store);
  auto* remap = engine->scene()->FindFirstOfType<KeyRemap>();
  ASSERT_NE(remap, nullptr);
  GameObject* hint = remap->hint.get();
  ASSERT_TRUE(hint && hint->ui);
  ShowKeys(*engine, true);
  const std::string help = hint->ui->text;
  const KeyBindings before = VehicleSettingsOf(*engine).keys;
  struct Case {
    int action;
    const char* key;
    const char* use;
  };
  for (const Case& c : {Case{0, "I", "the ignition"}, Case{0, "S", "the brake"}, Case{1, "Up", "the throttle"},
                        Case{2, "F", "getting in and out"}, Case{3, "M", "the map"}, Case{4, "B", "back on the road"},
                        Case{KeyRemap::kPadAction, "PadBack", "the camera"}}) {
    remap->Listen(c.action);
    Tap(*engine, c.key);
    EXPECT_EQ(remap->listening, c.action) << c.key;
    EXPECT_EQ(hint->ui->text, std::string(c.key) + " already works " + c.use + ": press another key, or Escape.");
    Tap(*engine, "Escape");
    EXPECT_EQ(remap->listening, KeyRemap::kNotListening) << c.key;
    EXPECT_EQ(hint->ui->text, help);
    EXPECT_EQ(engine->timeScale(), 1.0f) << "the Escape that gave up the choice paused the game";
  }
  EXPECT_TRUE(VehicleSettingsOf(*engine).keys == before);
  for (const char* key : {"keythrottle", "keybrake", "keyleft", "keyright", "keyhandbrake", "padhandbrake"})
    EXPECT_FALSE(engine->store().Has(key)) << key;
  // Options shut while a row waits: the choice ends and the keys work the game again.
  remap->Listen(0);
  engine->Frame(kFrame);
  ShowKeys(*engine, false);
  engine->Frame(kFrame);
  EXPECT_EQ(remap->listening, KeyRemap::kNotListening);
  Tap(*engine, "Escape");
  EXPECT_EQ(engine->timeScale(), 0.0f) << "Escape outside a choice pauses";
  engine.reset();
  RemoveStore(store);
}

}  // namespace ll
