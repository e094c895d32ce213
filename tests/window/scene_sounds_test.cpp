// What the sound output hears in a running driving scene, read through the registry: the siren
// while any siren lights are on, the player's revs while the engine runs, the car wash's water
// while its jets are shown.
#include "platform/core/scene.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/window/sound_output.h"
#include "tests/window/window_fixture.h"

namespace ll {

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
  std::unique_ptr<Engine> driving = OpenDrivingScene();
  ASSERT_TRUE(driving);
  Engine& engine = *driving;
  engine.Frame(1.0f / 60);
  GameObject* water = engine.scene()->FindByPath("CarWash1/Water");
  ASSERT_NE(water, nullptr);
  EXPECT_FALSE(ListenTo(*engine.scene()).water);
  water->SetActive(true);
  EXPECT_TRUE(ListenTo(*engine.scene()).water);
  water->SetActive(false);
  EXPECT_FALSE(ListenTo(*engine.scene()).water);
}

}  // namespace ll
