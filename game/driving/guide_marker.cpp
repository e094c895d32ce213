// The marker follows the player's current target; every frame, so a job taken, a patient picked
// up or cargo loaded moves it at once.
#include "game/driving/guide_marker.h"

#include "game/driving/guidance_target.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace ll {

namespace {

void ShowTree(GameObject& o, bool shown) {
  if (o.renderer) o.renderer->visible = shown;
  for (GameObject* child : o.children()) ShowTree(*child, shown);
}

}  // namespace

void GuideMarker::LateUpdate() {
  GameObject& self = *gameObject();
  GameObject* target = CurrentTarget(scene()).object;
  if (target) {
    Vec3 p = target->position();
    self.SetPosition(Vec3(p.x, 0, p.z));
  }
  ShowTree(self, target != nullptr);
}

void GuideMarker::Register(Registry& registry) { registry.Add<GuideMarker>("GuideMarker"); }

}  // namespace ll
