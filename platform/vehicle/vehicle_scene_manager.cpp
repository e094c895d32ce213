// Finding the player's vehicle and making new ones from templates.
#include "platform/vehicle/vehicle_scene_manager.h"

#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_controller.h"

namespace ll {

VehicleSceneManager* VehicleSceneManager::Of(const Scene& scene) {
  return scene.FindFirstOfType<VehicleSceneManager>();
}

// Keeps the referenced vehicle while it is shown; otherwise searches by tag and stores what it
// finds, so later calls return the same one. When the search finds nothing, the old reference
// stays and counts again once that vehicle is shown.
GameObject* VehicleSceneManager::ActivePlayerVehicle() {
  GameObject* vehicle = activePlayerVehicle.get();
  if (vehicle && vehicle->activeInHierarchy()) return vehicle;
  for (GameObject* candidate : scene().FindAllWithTag(kPlayerTag)) {
    if (candidate->GetComponent<VehicleController>()) {
      activePlayerVehicle = ObjectRef(candidate->shared_from_this());
      return candidate;
    }
  }
  return nullptr;
}

// Null also when the referenced vehicle carries no VehicleController, since only the tag search
// tests for one.
VehicleController* VehicleSceneManager::ActivePlayerController() {
  GameObject* vehicle = ActivePlayerVehicle();
  return vehicle ? vehicle->GetComponent<VehicleController>() : nullptr;
}

// Unlike the vehicle, a camera found by tag or by search is not stored, so the fallback is worked
// out again on each call.
GameObject* VehicleSceneManager::ActivePlayerCamera() const {
  GameObject* camera = activePlayerCamera.get();
  if (camera && camera->activeInHierarchy()) return camera;
  if (GameObject* tagged = scene().FindWithTag(kMainCameraTag)) return tagged;
  // Mirror and map cameras draw into pictures of their own; the player's camera draws the screen.
  for (auto& o : scene().objects())
    if (o->camera && o->camera->enabled && o->camera->target == kScreenTarget && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* VehicleSceneManager::SelectableVehicle(int index) {
  // An index with no vehicle spawns nothing and says nothing: the options show what can be chosen.
  return index >= 0 && index < int(selectableVehicles.size()) ? selectableVehicles[index].get() : nullptr;
}

GameObject* VehicleSceneManager::Spawn(const GameObject& source, const Vec3& position, const Quat& rotation,
                                       const SpawnOptions& options) {
  GameObject* vehicle = scene().Instantiate(source, position, rotation);
  // Set after the copy is made, so the options override whatever the template held. A source
  // without a controller is still spawned.
  if (auto* controller = vehicle->GetComponent<VehicleController>()) {
    controller->controllable = options.controllable;
    controller->engineRunning = options.engineRunning;
  }
  // Replaces the earlier player reference; the earlier vehicle itself is left in the scene.
  if (options.registerAsPlayer) activePlayerVehicle = ObjectRef(vehicle->shared_from_this());
  return vehicle;
}

GameObject* VehicleSceneManager::SpawnSelectable(int index, const Vec3& position, const Quat& rotation,
                                                 const SpawnOptions& options) {
  // Looked up before anything is made, so a bad index, or an entry whose reference yields null,
  // ends here.
  GameObject* source = SelectableVehicle(index);
  return source ? Spawn(*source, position, rotation, options) : nullptr;
}

void VehicleSceneManager::Register(Registry& registry) {
  registry.Add<VehicleSceneManager>("VehicleSceneManager")
      .Field("activePlayerVehicle", &VehicleSceneManager::activePlayerVehicle)
      .Field("activePlayerCamera", &VehicleSceneManager::activePlayerCamera)
      .Field("selectableVehicles", &VehicleSceneManager::selectableVehicles);
}

}  // namespace ll
