// The car wash.
#include "game/driving/car_wash.h"

#include "game/driving/car_gets_dirty.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace ll {

namespace {

void Show(const ObjectRef& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

// The first live rigid body in scene order (the player's vehicle in the driving scene).
GameObject* FirstLiveRigidBody(const Scene& scene) {
  for (auto& o : scene.objects())
    if (o->rigidBody && o->activeInHierarchy()) return o.get();
  return nullptr;
}

void SetHeld(const Scene& scene, bool held) {
  // No vehicle in the scene: the water still runs, there is just nothing to hold.
  if (GameObject* body = FirstLiveRigidBody(scene)) body->rigidBody->kinematic = held;
}

}  // namespace

void CarWash::OnTriggerEnter(GameObject& other) {
  if (other.tag == kPlayerTag) Show(CarWashPanel, true);
}

void CarWash::OnTriggerExit(GameObject& other) {
  if (other.tag == kPlayerTag) Show(CarWashPanel, false);
}

void CarWash::WashIT() {
  Show(CarWashPanel, false);
  StartRoutine(washing());
}

Routine CarWash::washing() {
  SetHeld(scene(), true);
  Show(Water, true);
  co_await WaitSeconds(kWashSeconds);
  Show(Water, false);
  SetHeld(scene(), false);
  if (auto* dirt = scene().FindFirstOfType<CarGetsDirty>()) dirt->Reset();
}

void CarWash::Register(Registry& registry) {
  registry.Add<CarWash>("CarWash")
      .Field("Water", &CarWash::Water)
      .Field("CarWashPanel", &CarWash::CarWashPanel)
      .Op("WashIT", &CarWash::WashIT);
}

}  // namespace ll
