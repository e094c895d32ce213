// What the sound output hears in a running driving scene, read through the registry: the siren
// while any siren lights are on, the player's revs while the engine runs, the car wash's water
// while its jets are shown, the town's engines by how near they are.
#include "platform/audio/sound_source.h"
#include "platform/core/scene.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/window/sound_output.h"
#include "tests/window/window_fixture.h"

namespace ll {

namespace {
// The driving scene in a window, one frame run.
std::unique_ptr<Engine> DrivingAfterAFrame() {
  std::unique_ptr<Engine> engine = OpenDrivingScene();
  if (engine) engine->Frame(1.0f / 60);
  return engine;
}
}  // namespace

TEST(SceneSounds, TheSirenAndTheEngineAreHeardAsTheVehicleHasThem) {
  std::unique_ptr<Engine> driving = OpenDrivingScene();
  ASSERT_TRUE(driving);
  Engine& engine = *driving;
  for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60);
  GameObject* vehicle = engine.scene()->FindWithTag("Player");
  ASSERT_NE(vehicle, nullptr);
  auto* controller = vehicle->GetComponent<VehicleController>();
  ASSERT_NE(controller, nullptr);
  Component* siren = nullptr;
  for (Component* c : engine.scene()->components())
    if (c->typeName() == "SirenLights" && c->gameObject()->activeInHierarchy()) siren = c;
  ASSERT_NE(siren, nullptr);

  EXPECT_FALSE(ListenTo(*engine.scene()).siren);
  ASSERT_TRUE(engine.CallOperation(*siren->gameObject(), "SetMode", 1));
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(ListenTo(*engine.scene()).siren);

  controller->StartEngine();
  engine.Frame(1.0f / 60);
  SceneSounds running = ListenTo(*engine.scene());
  EXPECT_TRUE(running.engineRunning);
  EXPECT_GT(running.rpm, 0);
  controller->KillEngine();
  engine.Frame(1.0f / 60);
  EXPECT_FALSE(ListenTo(*engine.scene()).engineRunning);
}

TEST(SceneSounds, TheWashIsHeardWhileItsWaterRuns) {
  std::unique_ptr<Engine> driving = DrivingAfterAFrame();
  ASSERT_TRUE(driving);
  Engine& engine = *driving;
  GameObject* water = engine.scene()->FindByPath("CarWash1/Water");
  ASSERT_NE(water, nullptr);
  EXPECT_FALSE(ListenTo(*engine.scene()).water);
  water->SetActive(true);
  EXPECT_TRUE(ListenTo(*engine.scene()).water);
  water->SetActive(false);
  EXPECT_FALSE(ListenTo(*engine.scene()).water);
}

// Engines going by add up to the hum (no louder than full), the loudest horn is the one heard,
// and a source that is not playing is not heard.
TEST(SceneSounds, HumsAddUpAndTheLoudestHornIsHeard) {
  std::unique_ptr<Engine> driving = DrivingAfterAFrame();
  ASSERT_TRUE(driving);
  Engine& engine = *driving;
  // Only the sources below: the town's traffic off.
  GameObject* town = engine.scene()->FindByName("Traffic");
  ASSERT_TRUE(town && engine.CallOperation(*town, "TrafficOff"));
  auto source = [&](const char* sound, float volume, bool playing = true) {
    GameObject* o = engine.scene()->CreateObject(std::string("Source") + sound + std::to_string(volume));
    auto* s = static_cast<SoundSource*>(o->AddComponent(engine.registry().Create("SoundSource")));
    s->sound = sound, s->volume = volume, s->playing = playing;
  };
  SceneSounds quiet = ListenTo(*engine.scene());
  EXPECT_EQ(quiet.hum, 0);
  EXPECT_EQ(quiet.horn, 0);
  source(SoundSource::kEngineHum, 0.25f);
  source(SoundSource::kEngineHum, 0.5f);
  source(SoundSource::kEngineHum, 0.9f, false);
  source(SoundSource::kHorn, 0.3f);
  source(SoundSource::kHorn, 0.6f);
  SceneSounds heard = ListenTo(*engine.scene());
  EXPECT_FLOAT_EQ(heard.hum, 0.75f);
  EXPECT_FLOAT_EQ(heard.horn, 0.6f);
  source(SoundSource::kEngineHum, 0.5f);
  EXPECT_FLOAT_EQ(ListenTo(*engine.scene()).hum, 1.0f);
}

}  // namespace ll
