// The options' volume control: the slider sets the run's master volume, a percentage from a
// button is clamped, and a new scene's slider shows the volume in force.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/sound_settings.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "tests/common/test_engine.h"

namespace ll {

TEST(MasterVolume, TheSliderSetsTheRunsVolumeAndANewSceneShowsIt) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // files.
  auto dir = std::filesystem::temp_directory_path() / ("ll_volume_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "config.json") << R"({"scenes": ["s.json"], "gameId1": "1111111", "gameId2": "2222222"})";
  std::ofstream(dir / "s.json") << R"({"objects": [{"name": "Volume",
    "ui": {"kind": "slider", "value": 0.8, "actions": [{"op": "ApplySlider"}]},
    "components": [{"type": "MasterVolume", "fields": {"slider": "Volume"}}]}]})";
  // The scene names its component by the text "MasterVolume", so the type has to be registered
  // before the scene is loaded.
  auto engineOwner =
      StartTestEngine({.dataDir = dir.string(), .types = [](Registry& r) { MasterVolume::Register(r); }});
  Engine& engine = *engineOwner;
  ASSERT_TRUE(engine.LoadSceneNow(0));
  engine.Frame(1.0f / 60);
  GameObject* slider = engine.scene()->FindByName("Volume");
  ASSERT_TRUE(engine.SetSlider(*slider, 0.25f));
  EXPECT_FLOAT_EQ(engine.RunState<SoundSettings>().masterVolume, 0.25f);

  ASSERT_TRUE(engine.LoadSceneNow(0));
  engine.Frame(1.0f / 60);
  // The scene file still says 0.8, so 0.25 can only come from the run's settings, which outlive a
  // scene. The slider is looked up afresh because the earlier pointer belonged to the scene that
  // was replaced.
  EXPECT_FLOAT_EQ(engine.scene()->FindByName("Volume")->ui->value, 0.25f);

  // The operation takes a percentage: 150 would be 1.5 and is held at 1.0.
  ASSERT_TRUE(engine.CallOperation(*engine.scene()->FindByName("Volume"), "SetVolume", 150));
  EXPECT_FLOAT_EQ(engine.RunState<SoundSettings>().masterVolume, 1.0f);
  std::filesystem::remove_all(dir);
}

}  // namespace ll
