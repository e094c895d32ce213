// Fading the props in the camera's line of sight.
#include "platform/vehicle/sight_fade.h"

#include <algorithm>
#include <array>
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

// Still scenery: neither it nor anything it hangs under has a body of its own or carries a
// component (a vehicle, a person, something that moves or is removed again), other than a
// station's trigger volume (a fuel station, a wash, a bay), which stays where the scene put it.
bool StillScenery(const GameObject& o) {
  for (const GameObject* a = &o; a; a = a->parent()) {
    if (a->rigidBody) return false;
    if (!a->components().empty() && !(a->collider && a->collider->isTrigger)) return false;
  }
  return true;
}

// How much of the picture's width, and of its area, the box (the unit cube through `box`) covers
// as `picture` (projection times world-to-camera) draws it: its outline clipped to the near plane
// and to the picture's edges.
struct Cover {
  float width = 0, area = 0;
};
Cover CoverInPicture(const Mat4& box, const Mat4& picture) {
  const Mat4 toClip = picture * box;
  std::array<Vec4, 8> corners;
  for (int i = 0; i < 8; ++i)
    corners[size_t(i)] = toClip * Vec4((i & 1) - 0.5f, ((i >> 1) & 1) - 0.5f, ((i >> 2) & 1) - 0.5f, 1);
  Vec2 low(1e9f), high(-1e9f);
  auto take = [&](const Vec4& c) {
    const Vec2 at = Vec2(c) / c.w;
    low = glm::min(low, at), high = glm::max(high, at);
  };
  constexpr float kNear = 1e-3f;
  for (int a = 0; a < 8; ++a) {
    if (corners[size_t(a)].w > kNear) take(corners[size_t(a)]);
    // Where an edge passes the camera's plane, the outline runs to the picture's edge.
    for (int bit = 1; bit < 8; bit <<= 1) {
      const int b = a | bit;
      if (b == a) continue;
      const Vec4 &p = corners[size_t(a)], &q = corners[size_t(b)];
      if ((p.w > kNear) == (q.w > kNear)) continue;
      take(glm::mix(p, q, (kNear - p.w) / (q.w - p.w)));
    }
  }
  if (high.x < low.x) return {};
  low = glm::clamp(low, Vec2(-1), Vec2(1)), high = glm::clamp(high, Vec2(-1), Vec2(1));
  const Vec2 size = (high - low) / 2.0f;
  return {size.x, size.x * size.y};
}

bool Under(const GameObject* o, const GameObject& root) {
  for (; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

}  // namespace

void SightFade::Place(Prop& p, const GameObject& o) {
  const MeshRenderer& r = *o.renderer;
  p.box = o.LocalToWorld() * glm::translate(Mat4(1), r.offset) * glm::scale(Mat4(1), r.size);
  p.toBox = glm::inverse(p.box);
  p.centre = Vec3(p.box * Vec4(0, 0, 0, 1));
  p.reach = 0;
  p.top = -1e9f;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 at = Vec3(p.box * Vec4((corner & 1) - 0.5f, ((corner >> 1) & 1) - 0.5f, ((corner >> 2) & 1) - 0.5f, 1));
    p.reach = std::max(p.reach, glm::distance(at, p.centre));
    p.top = std::max(p.top, at.y);
  }
  p.pose = o.poseVersion;
}

void SightFade::FindMovers() {
  for (size_t i = 0; i < props_.size(); ++i) {
    const GameObject* o = props_[i].object.get();
    if (!o || !o->renderer || o->poseVersion == props_[i].pose) continue;
    Place(props_[i], *o);
    if (std::find(movers_.begin(), movers_.end(), i) == movers_.end()) movers_.push_back(i);
    ++gathering_;
  }
  sinceGather_ = 0;
}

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
      Seen s{o->serial, o->poseVersion, r.offset, r.size, false, {}};
      s.prop.object = ObjectRef(o);
      if (radius <= kLargestProp && std::fabs(glm::determinant(box)) >= 1e-9f) {
        s.isProp = true;
        Place(s.prop, *o);
      }
      seen_.push_back(s);
    }
    if (seen_.back().isProp) props_.push_back(seen_.back().prop);
  }
  movers_.clear();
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
  ++gathering_;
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

bool SightFade::SameAsLastTest(const Scene& scene, const GameObject& vehicle, Vec3 eye, Vec3 look,
                               const Mat4& picture) const {
  if (!tested_ || &vehicle != tested_->vehicle || scene.structureVersion() != tested_->structure ||
      tested_->gathering != gathering_ || eye != tested_->eye || look != tested_->look || picture != tested_->picture ||
      vehicle.poseVersion != tested_->vehiclePose)
    return false;
  for (size_t i : near_) {
    const GameObject* o = props_[i].object.get();
    if (!o || o->poseVersion != props_[i].pose) return false;
  }
  return true;
}

void SightFade::Update(Scene& scene, const GameObject& vehicle, Vec3 eye, Vec3 look, const Mat4& picture, float dt) {
  sinceGather_ += dt;
  if (gatheredFrom_ != &scene || (sinceGather_ >= kRegatherSeconds && scene.structureVersion() != gatheredAt_))
    Gather(scene);
  else if (sinceGather_ >= kRegatherSeconds)
    FindMovers();
  // The same line of sight over the same props, none of them moved or shown or hidden since,
  // fades what it faded.
  if (SameAsLastTest(scene, vehicle, eye, look, picture)) return;
  tested_ = Tested{&vehicle, vehicle.poseVersion, scene.structureVersion(), gathering_, eye, look, picture};
  // A prop in the way has its centre within its reach of the line, or within that and kAtTheLens
  // of the eye: only the squares about the line can hold one.
  const Vec3 reach(propReach_ + kAtTheLens);
  PropsNear(glm::min(eye, look) - reach, glm::max(eye, look) + reach, near_);
  if (!movers_.empty()) {
    near_.insert(near_.end(), movers_.begin(), movers_.end());
    std::sort(near_.begin(), near_.end());
    near_.erase(std::unique(near_.begin(), near_.end()), near_.end());
  }
  std::vector<ObjectRef>& now = now_;
  now.clear();
  const float ground = vehicle.position().y + kGroundHeight;
  const float farSide = glm::distance(eye, look) + kBeyondTheVehicle;
  for (size_t i : near_) {
    Prop& p = props_[i];
    GameObject* o = p.object.get();
    if (!o || !o->renderer || !o->activeInHierarchy() || Under(o, vehicle)) continue;
    if (o->poseVersion != p.pose) Place(p, *o);
    const Vec3 eyeInBox = Vec3(p.toBox * Vec4(eye, 1));
    if (SegmentMeetsUnitCube(eyeInBox, Vec3(p.toBox * Vec4(look, 1)))) {
      now.push_back(p.object);
      continue;
    }
    // Paving and paint lie on the ground the vehicle stands on: they never hide it.
    if (p.top < ground) continue;
    const Vec3 nearest = Vec3(p.box * Vec4(glm::clamp(eyeInBox, Vec3(-0.5f), Vec3(0.5f)), 1));
    const float distance = glm::distance(nearest, eye);
    if (distance < kAtTheLens) {
      now.push_back(p.object);
      continue;
    }
    // Not beyond the vehicle, and filling the picture (a canopy's edge, a sign board just over
    // the vehicle's roof): it hides the vehicle or the road it drives on.
    if (distance > farSide) continue;
    const Cover cover = CoverInPicture(p.box, picture);
    if (cover.width > kFillsThePicture || cover.area > kFillsThePicture * kFillsThePicture) now.push_back(p.object);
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
  tested_.reset();
}

}  // namespace ll
