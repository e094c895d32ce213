// The vehicle swap's steps: where the new vehicle stands, the driver out of the old one, the old
// one gone, the new one in its place, the driver in again.
#include "game/driving/drive_demo_swap.h"

#include "platform/character/enter_exit_manager.h"
#include "platform/character/player_character.h"
#include "platform/character/vehicle_enter_exit.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace ll {

namespace {

// Below this squared distance from the origin a vehicle has no pose worth keeping yet.
constexpr float kOriginEpsilonSq = 1e-10f;

struct Pose {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
};

// The current vehicle's place, or the player camera's while the vehicle has none yet; only the
// turn about the vertical axis is kept, so the new vehicle stands upright.
Pose UprightPlace(const GameObject* current, VehicleSceneManager& manager) {
  Pose pose;
  if (current) pose = {current->position(), current->rotation()};
  if (glm::dot(pose.position, pose.position) < kOriginEpsilonSq)
    if (GameObject* camera = manager.ActivePlayerCamera()) pose = {camera->position(), camera->rotation()};
  pose.rotation.x = 0;
  pose.rotation.z = 0;
  const float length = glm::length(pose.rotation);
  pose.rotation = length > 0 ? pose.rotation / length : Quat(1, 0, 0, 0);
  return pose;
}

// Takes the driver out of `vehicle`; true when someone sat in it.
bool TakeDriverOut(GameObject& vehicle, EnterExitManager* enterExit, float seatWait) {
  VehicleEnterExit* seat = VehicleEnterExit::On(vehicle);
  GameObject* driver = seat ? seat->driver.get() : nullptr;
  auto* character = driver ? driver->GetComponent<PlayerCharacter>() : nullptr;
  if (!character) return false;
  if (enterExit) enterExit->waitTime = seatWait;
  character->GetOut();
  return true;
}

void SeatDriverIn(Engine& engine, GameObject& vehicle, EnterExitManager* enterExit, float seatWait) {
  VehicleEnterExit* seat = VehicleEnterExit::On(vehicle);
  if (!seat) seat = static_cast<VehicleEnterExit*>(vehicle.AddComponent(engine.registry().Create("VehicleEnterExit")));
  PlayerCharacter* character = enterExit ? enterExit->Character() : nullptr;
  if (character && !seat->driver.get()) {
    enterExit->waitTime = seatWait;
    character->GetIn(*seat);
  }
}

}  // namespace

void SwapPlayerVehicle(Engine& engine, Scene& scene, VehicleSceneManager& manager, const GameObject& source,
                       float seatWait) {
  GameObject* current = manager.ActivePlayerVehicle();
  const Pose pose = UprightPlace(current, manager);
  auto* enterExit = EnterExitManager::Of(scene);
  bool tookOut = false;
  if (current) {
    tookOut = TakeDriverOut(*current, enterExit, seatWait);
    scene.Destroy(current);
  }
  GameObject* vehicle = manager.Spawn(source, pose.position, pose.rotation,
                                      {.registerAsPlayer = true, .controllable = true, .engineRunning = true});
  if (tookOut) SeatDriverIn(engine, *vehicle, enterExit, seatWait);
}

}  // namespace ll
