// Seeing the player: its vehicle's pose, speed, size and siren, and the main camera's view.
#include "game/traffic/player_watch.h"

#include "game/traffic/ground_box.h"
#include "platform/core/scene.h"
#include "platform/navigation/road_graph.h"
#include "platform/vehicle/siren_lights.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace ll {

namespace {
// Takes a snapshot of the player and the main camera in See, and the sight tests answer from that
// snapshot alone. Velocity is worked out from the positions of two successive looks, so it depends
// on dt being the true time between them. With no player the object is null while the other fields
// keep old values, so readers check the object first.
constexpr float kStandInHalf = 0.5f;  // the console's stand-in for the player is a 1 m box
}  // namespace

void PlayerWatch::See(const Scene& scene, float dt) {
  GameObject* p = scene.FindWithTag(kPlayerTag);
  player_.object = p;
  player_.siren = false;
  if (!p) {
    // Forgetting the last position's worth gives a returning player zero velocity at first sight,
    // not a leap from where it vanished.
    sawPlayer_ = false;
    return;
  }
  player_.position = FlatOf(p->position());
  Vec3 f = FlatOf(p->forward());
  player_.forward = glm::length(f) > 1e-4f ? glm::normalize(f) : Vec3(0, 0, 1);
  player_.unitForward = UnitFlat(player_.forward);
  player_.velocity = sawPlayer_ && dt > 0 ? (player_.position - lastPlayerPosition_) / dt : Vec3(0);
  if (glm::length(player_.velocity) > 60) player_.velocity = Vec3(0);  // a teleport, not a speed
  lastPlayerPosition_ = player_.position;
  sawPlayer_ = true;
  if (auto* siren = p->GetComponentInChildren<SirenLights>()) player_.siren = siren->mode == SirenLights::kOn;
  if (auto* vehicle = p->GetComponent<VehicleController>(); vehicle && vehicle->dynamics()) {
    player_.halfLength = vehicle->dynamics()->tuning().halfExtents.z;
    player_.halfWidth = vehicle->dynamics()->tuning().halfExtents.x;
  } else {
    player_.halfLength = player_.halfWidth = kStandInHalf;
  }

  // Cleared before the search, so that a missing camera leaves nothing on screen.
  haveSight_ = false;
  if (GameObject* cam = scene.FindWithTag(VehicleSceneManager::kMainCameraTag); cam && cam->camera) {
    sight_ = Frustum(cam->camera->projection * cam->camera->worldToCamera);
    eye_ = cam->position();
    haveSight_ = true;
  }
}

bool PlayerWatch::InSight(const Vec3& p, float radius) const {
  if (!player_.object) return false;
  // For a radius of 2 m and a half length of 2.5 m, anything within 14.5 m counts, wherever the
  // camera looks.
  if (FlatDistance(p, player_.position) < radius + player_.halfLength + 10) return true;  // beside the player
  return OnScreen(p, radius);
}

bool PlayerWatch::OnScreen(const Vec3& p, float radius) const {
  if (!haveSight_ || glm::length(p - eye_) > sightDistance_) return false;
  return sight_.MayContain(p + Vec3(0, 1, 0), radius);
}

}  // namespace ll
