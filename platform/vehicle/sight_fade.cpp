// Fading the props in the camera's line of sight.
#include "platform/vehicle/sight_fade.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace ll {

namespace {

// Whether the segment from a to b crosses the unit cube about the origin (slabs, axis by axis).
bool SegmentMeetsUnitCube(Vec3 a, Vec3 b) {
  float enter = 0, leave = 1;
  const Vec3 d = b - a;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(d[axis]) < 1e-6f) {
      if (std::fabs(a[axis]) > 0.5f) return false;
      continue;
    }
    float t0 = (-0.5f - a[axis]) / d[axis], t1 = (0.5f - a[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0), leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// Still scenery: neither it nor anything it hangs under carries a component (a vehicle, a person,
// something that moves or is removed again) or a body of its own.
bool StillScenery(const GameObject& o) {
  for (const GameObject* a = &o; a; a = a->parent())
    if (!a->components().empty() || a->rigidBody) return false;
  return true;
}

bool Under(const GameObject* o, const GameObject& root) {
  for (; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

}  // namespace

void SightFade::Gather(Scene& scene) {
  props_.clear();
  for (auto& o : scene.objects()) {
    if (!o->renderer || o->renderer->layer != kWorldLayer || o->isTemplate() || o->renderer->dynamic) continue;
    if (!StillScenery(*o)) continue;
    const Mat4 box =
        o->LocalToWorld() * glm::translate(Mat4(1), o->renderer->offset) * glm::scale(Mat4(1), o->renderer->size);
    const float radius = 0.5f * glm::length(Vec3(box * Vec4(1, 1, 1, 0)));
    if (radius > kLargestProp || std::fabs(glm::determinant(box)) < 1e-9f) continue;
    props_.push_back({ObjectRef(o), box, glm::inverse(box), Vec3(box * Vec4(0, 0, 0, 1))});
  }
  Vec3 low(0), high(0);
  propReach_ = 0;  // the furthest any prop's corner lies from its centre
  for (size_t i = 0; i < props_.size(); ++i) {
    for (int corner = 0; corner < 8; ++corner) {
      const Vec4 at((corner & 1) - 0.5f, ((corner >> 1) & 1) - 0.5f, ((corner >> 2) & 1) - 0.5f, 1);
      propReach_ = std::max(propReach_, glm::distance(Vec3(props_[i].box * at), props_[i].centre));
    }
    low = i ? glm::min(low, props_[i].centre) : props_[i].centre;
    high = i ? glm::max(high, props_[i].centre) : props_[i].centre;
  }
  gridLow_ = low;
  gridColumns_ = int((high.x - low.x) / kCell) + 1;
  gridRows_ = int((high.z - low.z) / kCell) + 1;
  grid_.assign(size_t(gridColumns_) * size_t(gridRows_), {});
  for (size_t i = 0; i < props_.size(); ++i) {
    const int column = int((props_[i].centre.x - low.x) / kCell), row = int((props_[i].centre.z - low.z) / kCell);
    grid_[size_t(row) * size_t(gridColumns_) + size_t(column)].push_back(i);
  }
  gatheredFrom_ = &scene;
  gatheredAt_ = scene.structureVersion();
  sinceGather_ = 0;
}

void SightFade::PropsNear(Vec3 low, Vec3 high, std::vector<size_t>& out) const {
  out.clear();
  if (props_.empty()) return;
  auto cell = [this](float v, float origin, int count) {
    return std::clamp(int(std::floor((v - origin) / kCell)), 0, count - 1);
  };
  const int c0 = cell(low.x, gridLow_.x, gridColumns_), c1 = cell(high.x, gridLow_.x, gridColumns_);
  const int r0 = cell(low.z, gridLow_.z, gridRows_), r1 = cell(high.z, gridLow_.z, gridRows_);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      const auto& in = grid_[size_t(r) * size_t(gridColumns_) + size_t(c)];
      out.insert(out.end(), in.begin(), in.end());
    }
  std::sort(out.begin(), out.end());
}

void SightFade::Update(Scene& scene, const GameObject& vehicle, Vec3 eye, Vec3 look, float dt) {
  sinceGather_ += dt;
  if (gatheredFrom_ != &scene || (sinceGather_ >= kRegatherSeconds && scene.structureVersion() != gatheredAt_))
    Gather(scene);
  // A prop in the way has its centre within its reach of the line, or within that and kAtTheLens
  // of the eye: only the squares about the line can hold one.
  const Vec3 reach(propReach_ + kAtTheLens);
  PropsNear(glm::min(eye, look) - reach, glm::max(eye, look) + reach, near_);
  std::vector<ObjectRef>& now = now_;
  now.clear();
  for (size_t i : near_) {
    const Prop& p = props_[i];
    GameObject* o = p.object.get();
    if (!o || !o->renderer || !o->activeInHierarchy() || Under(o, vehicle)) continue;
    const Vec3 eyeInBox = Vec3(p.toBox * Vec4(eye, 1));
    const Vec3 nearest = Vec3(p.box * Vec4(glm::clamp(eyeInBox, Vec3(-0.5f), Vec3(0.5f)), 1));
    const bool atTheLens = glm::distance(nearest, eye) < kAtTheLens && nearest.y > eye.y - kGroundBelowLens;
    if (atTheLens || SegmentMeetsUnitCube(eyeInBox, Vec3(p.toBox * Vec4(look, 1)))) now.push_back(p.object);
  }
  for (const ObjectRef& was : faded_)
    if (std::find(now.begin(), now.end(), was) == now.end())
      if (GameObject* o = was.get(); o && o->renderer) o->renderer->opacity = 1;
  for (const ObjectRef& is : now)
    if (GameObject* o = is.get()) o->renderer->opacity = kFadedOpacity;
  std::swap(faded_, now_);
}

void SightFade::Clear() {
  for (const ObjectRef& was : faded_)
    if (GameObject* o = was.get(); o && o->renderer) o->renderer->opacity = 1;
  faded_.clear();
}

}  // namespace ll
