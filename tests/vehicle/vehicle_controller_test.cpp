// The vehicle component in a running scene: driving the fleet from its templates, the engine and
// the tank, triggers and probes seeing the vehicle, hiding and destroying it, moves by hand,
// holding it, and spawning through the scene manager.
#include "platform/vehicle/vehicle_controller.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "platform/vehicle/vehicle_fleet.h"
#include "tests/vehicle/vehicle_scene_fixture.h"

namespace ll {
namespace {

class FleetInSceneTest : public VehicleSceneTest, public ::testing::WithParamInterface<int> {};

// The physics requirement for every vehicle as the game builds it: from rest at full throttle it
// passes 30 km/h within 10 s of game time and keeps its lane within a metre; the tank falls but
// never leaves 0 .. capacity.
TEST_P(FleetInSceneTest, FullThrottleFromRestKeepsItsLane) {
  Load();
  VehicleController& v = Spawn(GetParam());
  const Vec3 start = v.gameObject()->position();
  const float fuelAtStart = v.fuel;
  v.throttleInput = 1;
  float reached = -1;
  for (int frame = 1; frame <= int(10 / kFrame); ++frame) {
    Run(kFrame);
    if (reached < 0 && v.speedKmh > 30) reached = frame * kFrame;
    ASSERT_GE(v.fuel, 0);
    ASSERT_LE(v.fuel, v.fuelCapacity);
  }
  EXPECT_GT(reached, 0) << "vehicle " << GetParam() << " never passed 30 km/h";
  EXPECT_LT(reached, 10);
  const Vec3 end = v.gameObject()->position();
  EXPECT_GT(end.z - start.z, 50);
  EXPECT_LT(std::fabs(end.x - start.x), 1.0f);
  EXPECT_LT(v.fuel, fuelAtStart);
  EXPECT_GT(v.gear, 0);
  EXPECT_GT(v.rpm, 0);
}

TEST_P(FleetInSceneTest, StoppedEngineDoesNotAccelerate) {
  Load();
  VehicleController& v = Spawn(GetParam());
  v.KillEngine();
  v.throttleInput = 1;
  const float fuelAtStart = v.fuel;
  Run(3);
  EXPECT_LT(v.speedKmh, 1);
  EXPECT_FLOAT_EQ(v.fuel, fuelAtStart);
  v.StartEngine();
  Run(3);
  EXPECT_GT(v.speedKmh, 10);
}

INSTANTIATE_TEST_SUITE_P(Slots, FleetInSceneTest, ::testing::Range(1, 7));

TEST_F(VehicleSceneTest, TankIsBroughtBackIntoRangeEveryStep) {
  Load();
  VehicleController& v = Spawn(4);
  v.fuel = 1e6f;  // what a refuel adds
  Run(kFrame * 2);
  EXPECT_NEAR(v.fuel, v.fuelCapacity, 0.01f);
  v.fuel = -5;
  Run(kFrame * 2);
  EXPECT_EQ(v.fuel, 0);
  // Empty, the running engine has nothing to drive with.
  v.throttleInput = 1;
  Run(2);
  EXPECT_LT(v.speedKmh, 1);
  v.useFuelConsumption = false;
  v.fuel = 10;
  Run(2);
  EXPECT_FLOAT_EQ(v.fuel, 10);
  // Whatever a script writes, the tank stays a tank.
  v.useFuelConsumption = true;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  v.fuelConsumptionRate = nan;
  Run(kFrame * 2);
  EXPECT_FLOAT_EQ(v.fuel, 10);
  v.fuel = nan;
  Run(kFrame * 2);
  EXPECT_EQ(v.fuel, 0);
  v.fuel = 30;
  v.fuelCapacity = nan;
  Run(kFrame * 2);
  EXPECT_EQ(v.fuelCapacity, 0);
  EXPECT_EQ(v.fuel, 0);
}

TEST_F(VehicleSceneTest, TemplateTankIsTheFleetTuningsUnlessTheSceneSetsOne) {
  Load();
  VehicleController& v = Spawn(1);
  EXPECT_FLOAT_EQ(v.fuelCapacity, FleetVehicle(scene(), 1)->fuelCapacity);
  EXPECT_NEAR(v.fuel, FleetVehicle(scene(), 1)->startFuel, 0.1f);
  EXPECT_FLOAT_EQ(v.fuelConsumptionRate, FleetVehicle(scene(), 1)->fuelConsumption);
}

TEST_F(VehicleSceneTest, FleetSlotOutsideTheFleetIsNamedAndDrivesAsTheFirst) {
  Load(R"({"name": "Odd", "position": [0, 0.1, 0], "components": [{"type": "VehicleController",
           "fields": {"fleetSlot": 9}}]})");
  GameObject* odd = scene().FindByName("Odd");
  const LogLine& line = engine_->log().lines().back();
  EXPECT_EQ(line.level, LogLevel::Warning);
  EXPECT_NE(line.text.find("Odd"), std::string::npos);
  EXPECT_NE(line.text.find("fleetSlot 9"), std::string::npos);
  auto* v = odd->GetComponent<VehicleController>();
  EXPECT_EQ(v->dynamics()->tuning().mass, FleetVehicle(scene(), 1)->mass);
  v->throttleInput = 1;
  Run(3);
  EXPECT_GT(v->speedKmh, 20);
}

TEST_F(VehicleSceneTest, TriggerVolumesSeeTheVehicleAsPlayer) {
  Load(R"({"name": "Gate", "position": [0, 1, 25], "collider": {"shape": "box", "size": [8, 3, 2], "isTrigger": true},
           "components": [{"type": "TriggerProbe"}]})");
  VehicleController& v = Spawn(2);
  auto* gate = scene().FindByName("Gate")->GetComponent<TriggerProbe>();
  // The load area at the back is a trigger of its own that the cargo relies on.
  ASSERT_NE(v.gameObject()->FindChild("LoadArea"), nullptr);
  EXPECT_EQ(v.gameObject()->FindChild("LoadArea")->tag, "BackTruck");
  v.throttleInput = 1;
  for (int i = 0; i < 600 && gate->enters == 0; ++i) Run(kFrame);
  EXPECT_EQ(gate->enters, 1);
  EXPECT_EQ(gate->lastTag, "Player");
  for (int i = 0; i < 600 && gate->exits == 0; ++i) Run(kFrame);
  EXPECT_EQ(gate->exits, 1);
}

TEST_F(VehicleSceneTest, HiddenOrDestroyedVehicleLeavesTheWorld) {
  Load();
  VehicleController& v = Spawn(3);
  GameObject* object = v.gameObject();
  const Vec3 above = object->position() + Vec3(0, 10, 0);
  auto probe = [&] {
    auto hit = engine_->physics().Raycast(above, Vec3(0, -1, 0), 20);
    return hit ? hit->object : nullptr;
  };
  EXPECT_EQ(probe(), object);
  object->SetActive(false);
  Run(kFrame * 2);
  EXPECT_EQ(probe(), scene().FindByName("Ground"));
  object->SetActive(true);
  Run(kFrame * 2);
  EXPECT_EQ(probe(), object);
  scene().Destroy(object);
  Run(kFrame * 2);
  EXPECT_EQ(probe(), scene().FindByName("Ground"));
  Run(0.5f);  // the world goes on stepping without it
}

TEST_F(VehicleSceneTest, MovedByHandItStandsThereAtRest) {
  Load();
  VehicleController& v = Spawn(5);
  v.throttleInput = 1;
  Run(3);
  ASSERT_GT(v.speedKmh, 20);
  v.throttleInput = 0;
  GameObject* object = v.gameObject();
  object->SetPosition(Vec3(40, 0, -30));
  object->teleported = true;
  Run(1);
  EXPECT_NEAR(object->position().x, 40, 0.1f);
  EXPECT_NEAR(object->position().z, -30, 0.5f);
  EXPECT_LT(v.speedKmh, 2);
  // Wheels are posed under the body, on the ground.
  GameObject* wheel = v.wheelFL.get();
  ASSERT_NE(wheel, nullptr);
  EXPECT_NEAR(wheel->position().y, FleetVehicle(scene(), 5)->wheelRadius, 0.05f);
  EXPECT_LT(glm::distance(Vec2(wheel->position().x, wheel->position().z), Vec2(40 - 0.76f, -30 + 1.3f)), 0.2f);
}

// Every vehicle's wheels stand at its mounts in the fleet table, on the ground, and are drawn as
// wide and as round as its wheels, also on a copy held still from the start (a showroom's).
TEST_F(VehicleSceneTest, EachVehiclesWheelsFollowItsFleetMounts) {
  Load();
  const std::array<const char*, kWheelCount> names = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (int slot = 1; slot <= int(Fleet(scene()).size()); ++slot) {
    SCOPED_TRACE("vehicle " + std::to_string(slot));
    GameObject* tmpl = scene().FindTemplate("Vehicle" + std::to_string(slot));
    ASSERT_TRUE(tmpl && tmpl->rigidBody);
    tmpl->rigidBody->kinematic = true;
    GameObject* held = scene().Instantiate(*tmpl, Vec3(10.0f * float(slot), 0, 0), Quat(1, 0, 0, 0));
    const VehicleTuning& row = *FleetVehicle(scene(), slot);
    for (int w = 0; w < kWheelCount; ++w) {
      GameObject* wheel = held->FindChild(names[size_t(w)]);
      ASSERT_TRUE(wheel && wheel->renderer) << names[size_t(w)];
      const Vec3 mount = row.wheelMounts[size_t(w)];
      EXPECT_EQ(wheel->localPosition(), Vec3(mount.x, row.wheelRadius, mount.z)) << names[size_t(w)];
      EXPECT_EQ(wheel->renderer->size, Vec3(row.wheelWidth, 2 * row.wheelRadius, 2 * row.wheelRadius));
    }
  }
}

TEST_F(VehicleSceneTest, KinematicFlagHoldsTheVehicle) {
  Load();
  VehicleController& v = Spawn(6);
  GameObject* object = v.gameObject();
  object->rigidBody->kinematic = true;
  v.throttleInput = 1;
  Run(2);
  EXPECT_LT(v.speedKmh, 0.5f);
  EXPECT_NEAR(object->position().z, 0, 0.05f);
  object->rigidBody->kinematic = false;
  Run(3);
  EXPECT_GT(v.speedKmh, 10);
}

TEST_F(VehicleSceneTest, SpawnMakesThePlayersVehicleAndAnIndexOutsideTheListChangesNothing) {
  Load();
  EXPECT_EQ(manager().ActivePlayerVehicle(), nullptr);
  GameObject* first = manager().SpawnSelectable(
      0, Vec3(5, 0, 5), Quat(1, 0, 0, 0), {.registerAsPlayer = true, .controllable = true, .engineRunning = true});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(manager().ActivePlayerVehicle(), first);
  EXPECT_TRUE(first->GetComponent<VehicleController>()->engineRunning);
  const size_t objects = scene().objects().size();
  const size_t lines = engine_->log().total();
  for (int index : {6, -1, 100}) EXPECT_EQ(manager().SpawnSelectable(index, Vec3(0), Quat(1, 0, 0, 0)), nullptr);
  EXPECT_EQ(engine_->log().total(), lines) << "a refused spawn says nothing";
  EXPECT_EQ(scene().objects().size(), objects);
  EXPECT_EQ(manager().ActivePlayerVehicle(), first);
  // A vehicle placed by copying a template becomes the player's once the registered one is gone.
  scene().Destroy(first);
  Run(kFrame);
  GameObject* copy = scene().Instantiate(*scene().FindTemplate("Vehicle4"), Vec3(0), Quat(1, 0, 0, 0));
  EXPECT_EQ(manager().ActivePlayerVehicle(), copy);
}

TEST_F(VehicleSceneTest, PlayersCameraIsTheWiredOneElseTheTaggedElseTheScreens) {
  Load(R"({"name": "MapCam", "camera": {"target": "minimap"}}, {"name": "Screen", "camera": {}},
          {"name": "Tagged", "tag": "MainCamera", "camera": {}})");
  EXPECT_EQ(manager().ActivePlayerCamera(), scene().FindByName("Tagged"));
  scene().FindByName("Tagged")->SetActive(false);
  EXPECT_EQ(manager().ActivePlayerCamera(), scene().FindByName("Screen"));
  manager().activePlayerCamera = ObjectRef(scene().FindByName("MapCam")->shared_from_this());
  EXPECT_EQ(manager().ActivePlayerCamera(), scene().FindByName("MapCam"));
  scene().FindByName("Screen")->SetActive(false);
  scene().FindByName("MapCam")->SetActive(false);
  EXPECT_EQ(manager().ActivePlayerCamera(), nullptr);
}

}  // namespace
}  // namespace ll
