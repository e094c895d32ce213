// Removing lost cargo.
#include "game/cargo/destroy_object.h"

#include "game/cargo/cargo_tags.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace ll {

// Leaving the load-area volume starts a delayed removal of this component's own object; each exit
// starts a separate wait, and nothing here cancels one.
void DestroyObject::OnTriggerExit(GameObject& other) {
  if (other.tag == cargo::kBackTruckTag) StartRoutine(Destroyobj());
}

Routine DestroyObject::Destroyobj() {
  co_await WaitSeconds(kLostPieceSeconds);
  scene().Destroy(gameObject());
}

void DestroyObject::Register(Registry& registry) { registry.Add<DestroyObject>("DestroyObject"); }

}  // namespace ll
