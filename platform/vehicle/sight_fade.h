// Props that stand between an outside camera and the vehicle it follows (a tree's crown, a sign,
// a lamp post the camera's cast looks past), or right at its lens (a signal's face beside a
// roadside post), fade to a ghost of themselves while they are in the way, and come back once the
// line is clear.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/object_ref.h"

namespace ll {

class GameObject;
class Scene;

class SightFade {
 public:
  // How much of a prop in the way still shows.
  static constexpr float kFadedOpacity = 0.3f;
  // Props are drawn things up to this bounding radius (metres), a canopy over a bay among them:
  // buildings and the ground are larger, and the camera's cast keeps it in front of those.
  static constexpr float kLargestProp = 8.5f;
  // Seconds between two gatherings of the props (objects the scene builds later are found then).
  static constexpr float kRegatherSeconds = 2.0f;
  // A prop nearer the lens than this (metres) would fill the picture: it fades too, unless it
  // lies on the ground below (a bay's paving).
  static constexpr float kAtTheLens = 4.0f;
  static constexpr float kGroundBelowLens = 1.0f;

  // Fades what stands on the line from `eye` to `look` this frame, and restores what no longer
  // does. Nothing under `vehicle` fades.
  void Update(Scene& scene, const GameObject& vehicle, Vec3 eye, Vec3 look, float dt);
  // Shows everything faded as it was.
  void Clear();
  // The props faded now.
  const std::vector<ObjectRef>& faded() const { return faded_; }

 private:
  struct Prop {
    ObjectRef object;
    Mat4 box;    // the unit cube its mesh fills, to the world
    Mat4 toBox;  // the inverse
  };
  void Gather(Scene& scene);

  std::vector<Prop> props_;
  std::vector<ObjectRef> faded_;
  float sinceGather_ = kRegatherSeconds;
  const Scene* gatheredFrom_ = nullptr;
};

}  // namespace ll
