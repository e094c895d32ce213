// The marker follows the player's current target; every frame, so a job taken, a patient picked
// up or cargo loaded moves it at once.
#include "game/driving/guide_marker.h"

#include <functional>

#include "game/missions/drop_patient.h"
#include "game/missions/pick_patient.h"
#include "game/missions/show_jobs.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace ll {

namespace {

// The tag of the cargo's unload points; only the one chosen for the load on board is active.
constexpr const char* kUnloadTag = "Unload";

void ShowTree(GameObject& o, bool shown) {
  if (o.renderer) o.renderer->visible = shown;
  for (GameObject* child : o.children()) ShowTree(*child, shown);
}

}  // namespace

GameObject* GuideMarker::CurrentTarget(const Scene& scene) {
  // A job's pickup is live only while its patient waits; the drop-off only once the patient is
  // on board; an unload point only while cargo is on its way.
  if (auto* pickup = scene.FindFirstOfType<PickPatient>()) return pickup->gameObject();
  if (auto* dropOff = scene.FindFirstOfType<DropPatient>()) return dropOff->gameObject();
  if (GameObject* unload = scene.FindWithTag(kUnloadTag)) return unload;
  if (auto* board = scene.FindFirstOfType<ShowJobs>()) return board->gameObject();
  return nullptr;
}

void GuideMarker::LateUpdate() {
  GameObject& self = *gameObject();
  GameObject* target = CurrentTarget(scene());
  if (target) {
    Vec3 p = target->position();
    self.SetPosition(Vec3(p.x, 0, p.z));
  }
  ShowTree(self, target != nullptr);
}

void GuideMarker::Register(Registry& registry) { registry.Add<GuideMarker>("GuideMarker"); }

}  // namespace ll
