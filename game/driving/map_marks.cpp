// Placing the minimap's marks from the map camera's pose and the size of its picture.
#include "game/driving/map_marks.h"

#include <algorithm>
#include <cmath>

#include "game/driving/guidance_target.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace ll {

namespace {

// Dropping y keeps all the sums below on the ground plane, so the heights of camera, vehicle and
// target never count as distance.
Vec3 Flat(const Vec3& v) { return Vec3(v.x, 0, v.z); }

void Show(GameObject* o, bool shown) {
  if (o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

void MapMarks::LateUpdate() {
  GameObject& self = *gameObject();
  const GameObject* player = scene().FindWithTag(kPlayerTag);
  GameObject* arrow = PlayerArrow.get();
  Show(arrow, player != nullptr);
  if (arrow && player) {
    Vec3 p = player->position();
    arrow->SetPosition(Vec3(p.x, kHeight, p.z));
    arrow->SetEuler({0, player->euler().heading, 0});
  }

  GameObject* edge = EdgeArrow.get();
  const GameObject* target = CurrentTarget(scene()).object;
  if (!edge || !target || !self.camera) {
    Show(edge, false);
    return;
  }
  // Where the target lies in the picture: along its up and right edges from the centre.
  const Camera& cam = *self.camera;
  // The picture's upward edge comes from the camera's local y axis, which still has a ground
  // direction when the camera looks straight down.
  Vec3 centre = Flat(self.position()), up = Flat(self.rotation() * Vec3(0, 1, 0)), right = Flat(self.right());
  // An axis standing nearly vertical flattens to almost nothing, and normalising it would divide
  // by about zero.
  if (glm::length(up) < 1e-4f || glm::length(right) < 1e-4f) {
    Show(edge, false);
    return;
  }
  up = glm::normalize(up), right = glm::normalize(right);
  Vec3 toTarget = Flat(target->position()) - centre;
  float along = glm::dot(toTarget, up), across = glm::dot(toTarget, right);
  // orthoSize is half the picture's height: 100 with an aspect of 1.5 gives halfUp 88 and
  // halfAcross 138.
  float halfUp = cam.orthoSize - kEdgeInset, halfAcross = cam.orthoSize * cam.aspect - kEdgeInset;
  bool inside = std::fabs(along) <= halfUp && std::fabs(across) <= halfAcross;
  Show(edge, !inside);
  if (inside || halfUp <= 0 || halfAcross <= 0) return;
  // The smaller ratio decides which border is met first. With those halves, a target 176 along and
  // 69 across gives min(0.5, 2) = 0.5, so the arrow sits at 88 and 34.5. The floor of 1e-4 avoids
  // dividing by zero when the target lies exactly on one axis.
  float scale = std::min(halfUp / std::max(std::fabs(along), 1e-4f), halfAcross / std::max(std::fabs(across), 1e-4f));
  Vec3 at = centre + up * (along * scale) + right * (across * scale);
  edge->SetPosition(Vec3(at.x, kHeight, at.z));
  // With x first, heading 0 points along +z and a target straight towards +x gives 90 degrees.
  float heading = std::atan2(toTarget.x, toTarget.z) * 57.2957795f;
  edge->SetEuler({0, heading, 0});
}

void MapMarks::Register(Registry& registry) {
  registry.Add<MapMarks>("MapMarks").Field("PlayerArrow", &MapMarks::PlayerArrow).Field("EdgeArrow", &MapMarks::EdgeArrow);
}

}  // namespace ll
