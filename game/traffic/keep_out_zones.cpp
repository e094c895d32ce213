// The trigger volumes traffic keeps out of, and the kerb's room measured along every lane.
#include "game/traffic/keep_out_zones.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/traffic/ground_box.h"
#include "platform/core/scene.h"
#include "platform/navigation/lane_network.h"
#include "platform/vehicle/vehicle_controller.h"

namespace ll {

namespace {
constexpr float kKerbStep = 1;         // metres between the places the kerb's room is known at
constexpr float kCarHalfWidth = 1.0f;  // the widest body's half, and the longest's
constexpr float kCarHalfLength = 2.5f;
}  // namespace

// The volumes have to be found first, because the measuring below asks InTrigger about them.
void KeepOutZones::Build(const Scene& scene, const LaneNetwork& net, float kerbPull) {
  FindTriggerVolumes(scene);
  kerbRoom_.assign(net.lanes().size(), {});
  for (size_t i = 0; i < net.lanes().size(); ++i) {
    const LanePath& path = net.lanes()[i].path;
    // Runs up to a step beyond the lane's end, so the end itself lies between two samples: a 10.5
    // m lane is measured at 0 to 11, twelve places.
    for (float s = 0; s <= path.length() + kKerbStep; s += kKerbStep) {
      const Vec3 p = path.PointAt(s), side = RightOfFlat(path.DirectionAt(s));
      // Starts from the full pull and backs off 0.1 m at a time until the car's half width is
      // clear; the last step may fall just below 0, hence the max.
      float room = kerbPull;
      while (room > 0 && InTrigger(p + side * room, kCarHalfWidth)) room -= kKerbStep / 10;
      kerbRoom_[i].push_back(std::max(room, 0.0f));
    }
  }
}

void KeepOutZones::FindTriggerVolumes(const Scene& scene) {
  volumes_.clear();
  auto add = [this](const GameObject& o) {
    if (!o.collider || !o.collider->isTrigger) return;
    for (const GameObject* p = &o; p; p = p->parent())
      if (p->GetComponent<VehicleController>()) return;  // a load deck rides along with its vehicle
    const Quat r = o.rotation();
    // Scaled to half extents about a turned centre: a size of 4 at scale 2 gives 4 either side.
    volumes_.push_back(
        {o.position() + r * (o.collider->center * o.localScale()), o.collider->size * o.localScale() * 0.5f, r});
  };
  std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
    add(o);
    for (const GameObject* child : o.children()) walk(*child);
  };
  for (auto& o : scene.objects())
    if (!o->destroyed()) add(*o);
  // Only root templates are walked, as the walk reaches their children itself. One with a vehicle
  // anywhere in it is skipped whole.
  for (auto& t : scene.templates())
    if (!t->parent() && !t->GetComponentInChildren<VehicleController>()) walk(*t);
}

bool KeepOutZones::InTrigger(const Vec3& p, float margin) const {
  for (const Volume& v : volumes_) {
    // Turned into the volume's own axes, with heights dropped beforehand. The margin widens each
    // side separately, so corners stay square.
    const Vec3 local = glm::inverse(v.rotation) * (FlatOf(p) - FlatOf(v.centre));
    if (std::fabs(local.x) < v.halfSize.x + margin && std::fabs(local.z) < v.halfSize.z + margin) return true;
  }
  return false;
}

float KeepOutZones::KerbRoom(int lane, float along) const {
  const auto& room = kerbRoom_[size_t(lane)];
  if (room.empty()) return 0;
  // Places before the lane's start or past its end take the first or last sample.
  const size_t i = size_t(std::clamp(along / kKerbStep, 0.0f, float(room.size() - 1)));
  // The car's length either side.
  float least = room[i];
  // Three samples either side cover the 2.5 m half length: at 7.6 m the sample is 7, and the least
  // of 4 to 10 counts.
  const size_t span = size_t(std::ceil(kCarHalfLength / kKerbStep));
  for (size_t k = i > span ? i - span : 0; k <= std::min(room.size() - 1, i + span); ++k)
    least = std::min(least, room[k]);
  return least;
}

}  // namespace ll
