// Hiding the frame-rate display in the menu scene.
#include "game/garage/disable_fps_cont.h"

#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

void DisableFPSCont::Start() {
  if (engine().sceneIndex() == kMenuScene) gameObject()->SetActive(false);
}

void DisableFPSCont::Register(Registry& registry) { registry.Add<DisableFPSCont>("DisableFPSCont"); }

}  // namespace ll
