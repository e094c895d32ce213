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
  // Still scenery keeps its pose, so most of a gathering is the last one's: an object's box is
  // worked out again only when the object is new or its pose, size or offset has changed since.
  if (gatheredFrom_ != &scene) seen_.clear();
  std::swap(seen_, seenBefore_);
  seen_.clear();
  props_.clear();
  size_t before = 0;
  for (auto& o : scene.objects()) {
    if (!o->renderer || o->renderer->layer != kWorldLayer || o->isTemplate() || o->renderer->dynamic) continue;
    if (!StillScenery(*o)) continue;
    const MeshRenderer& r = *o->renderer;
    while (before < seenBefore_.size() && seenBefore_[before].serial < o->serial) ++before;
    const Seen* was = before < seenBefore_.size() ? &seenBefore_[before] : nullptr;
    if (was && was->serial == o->serial && was->poseVersion == o->poseVersion && was->offset == r.offset &&
        was->size == r.size && was->prop.object.get() == o.get()) {
      seen_.push_back(*was);
    } else {
      const Mat4 box = o->LocalToWorld() * glm::translate(Mat4(1), r.offset) * glm::scale(Mat4(1), r.size);
      const float radius = 0.5f * glm::length(Vec3(box * Vec4(1, 1, 1, 0)));
      Seen s{o->serial, o->poseVersion, r.offset, r.size, false, {ObjectRef(o), box, Mat4(1), Vec3(0), 0}};
      if (radius <= kLargestProp && std::fabs(glm::determinant(box)) >= 1e-9f) {
        s.isProp = true;
        s.prop.toBox = glm::inverse(box);
        s.prop.centre = Vec3(box * Vec4(0, 0, 0, 1));
        for (int corner = 0; corner < 8; ++corner) {
          const Vec4 at((corner & 1) - 0.5f, ((corner >> 1) & 1) - 0.5f, ((corner >> 2) & 1) - 0.5f, 1);
          s.prop.reach = std::max(s.prop.reach, glm::distance(Vec3(box * at), s.prop.centre));
        }
      }
      seen_.push_back(s);
    }
    if (seen_.back().isProp) props_.push_back(seen_.back().prop);
  }
  Vec3 low(0), high(0);
  propReach_ = 0;  // the furthest any prop's corner lies from its centre
  for (size_t i = 0; i < props_.size(); ++i) {
    propReach_ = std::max(propReach_, props_[i].reach);
    low = i ? glm::min(low, props_[i].centre) : props_[i].centre;
    high = i ? glm::max(high, props_[i].centre) : props_[i].centre;
  }
  gridLow_ = low;
  gridColumns_ = int((high.x - low.x) / kCell) + 1;
  gridRows_ = int((high.z - low.z) / kCell) + 1;
  // Each square's props, in gathering order, one square after another.
  auto cellOf = [&](const Prop& p) {
    const int column = int((p.centre.x - low.x) / kCell), row = int((p.centre.z - low.z) / kCell);
    return size_t(row) * size_t(gridColumns_) + size_t(column);
  };
  cellStart_.assign(size_t(gridColumns_) * size_t(gridRows_) + 1, 0);
  for (const Prop& p : props_) ++cellStart_[cellOf(p) + 1];
  for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  cellProps_.resize(props_.size());
  fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t i = 0; i < props_.size(); ++i) cellProps_[fill_[cellOf(props_[i])]++] = i;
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
      const size_t cell = size_t(r) * size_t(gridColumns_) + size_t(c);
      out.insert(out.end(), cellProps_.begin() + long(cellStart_[cell]),
                 cellProps_.begin() + long(cellStart_[cell + 1]));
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
