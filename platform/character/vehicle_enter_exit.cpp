// The driver's seat and the exit control's speed rule.
#include "platform/character/vehicle_enter_exit.h"

#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace ll {

VehicleEnterExit* VehicleEnterExit::On(const GameObject& vehicle) {
  return vehicle.GetComponentInChildren<VehicleEnterExit>();
}

VehicleEnterExit* VehicleEnterExit::Above(GameObject* part) {
  for (GameObject* o = part; o; o = o->parent())
    if (auto* seat = o->GetComponent<VehicleEnterExit>()) return seat;
  return nullptr;
}

void VehicleEnterExit::Awake() {
  // The exit control belongs to the driving scene; a vehicle on show in the menu leaves it be.
  if (scene().buildIndex() != kDrivingSceneIndex) return;
  if (GameObject* control = scene().FindWithTag(exitControlTag)) exitControl = ObjectRef(control->shared_from_this());
  StartRoutine(TurnOnExitRule());
}

Routine VehicleEnterExit::TurnOnExitRule() {
  co_await WaitSeconds(kExitRuleDelay);
  // A vehicle that woke while the control was hidden (swapped in at speed) takes it now, hidden
  // or not, so the driver is never left without a way out.
  if (!exitControl.get())
    for (const auto& o : scene().objects())
      if (!o->destroyed() && !o->isTemplate() && o->tag == exitControlTag) {
        exitControl = ObjectRef(o);
        break;
      }
  exitRuleOn = true;
}

void VehicleEnterExit::Start() {
  if (gameObject()->tag != kPlayerTag) return;
  if (auto* keeper = scene().FindFirstOfType<SeatKeeper>()) keeper->OfferStartSeat(*this);
}

void VehicleEnterExit::Update() {
  GameObject* control = exitControl.get();
  if (!exitRuleOn || !control) return;
  const auto* controller = gameObject()->GetComponent<VehicleController>();
  const float speed = controller ? controller->speedKmh : 0.0f;
  // Only a speed above the limit hides it: exactly the limit still lets the driver out. On foot
  // there is nobody to let out: only the get-in control shows then.
  const auto* keeper = scene().FindFirstOfType<SeatKeeper>();
  control->SetActive(!(speed > kExitSpeedKmh) && !(keeper && keeper->OnFoot()));
}

void VehicleEnterExit::Register(Registry& registry) {
  registry.Add<VehicleEnterExit>("VehicleEnterExit")
      .Field("driver", &VehicleEnterExit::driver)
      .Field("exitDistance", &VehicleEnterExit::exitDistance)
      .Field("exitControlTag", &VehicleEnterExit::exitControlTag)
      .Field("exitControl", &VehicleEnterExit::exitControl)
      .Field("exitRuleOn", &VehicleEnterExit::exitRuleOn);
}

}  // namespace ll
