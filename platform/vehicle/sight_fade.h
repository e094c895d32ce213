// Props that stand between an outside camera and the vehicle it follows (a tree's crown, a sign,
// a lamp post the camera's cast looks past), or right at its lens (a signal's face beside a
// roadside post), fade to a ghost of themselves while they are in the way, and come back once the
// line is clear.
#pragma once

#include <optional>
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
  // Seconds between two gatherings of the props (objects the scene builds later are found then),
  // when the scene's objects have changed since the last, or else between two looks for props
  // that have moved.
  static constexpr float kRegatherSeconds = 2.0f;
  // A prop nearer the lens than this (metres) would fill the picture: it fades too, unless it
  // lies on the ground (a bay's paving, its paint): its top no higher than this over the
  // ground the vehicle stands on.
  static constexpr float kAtTheLens = 4.0f;
  static constexpr float kGroundHeight = 0.5f;
  // A prop further from the lens that covers more than this share of the picture's width (or its
  // square of the area) fades as well, unless it lies beyond the vehicle: further from the lens
  // than the look point by more than kBeyondTheVehicle metres.
  static constexpr float kFillsThePicture = 0.2f;
  static constexpr float kBeyondTheVehicle = 4.0f;

  // Fades what stands on the line from `eye` to `look` this frame, or at the lens, or fills the
  // picture that `picture` (projection times world-to-camera) draws, and restores what no longer
  // does. Nothing under `vehicle` fades.
  void Update(Scene& scene, const GameObject& vehicle, Vec3 eye, Vec3 look, const Mat4& picture, float dt);
  // Shows everything faded as it was.
  void Clear();
  // The props faded now.
  const std::vector<ObjectRef>& faded() const { return faded_; }

 private:
  struct Prop {
    ObjectRef object;
    Mat4 box{1};    // the unit cube its mesh fills, to the world
    Mat4 toBox{1};  // the inverse
    Vec3 centre{0};
    float reach = 0;    // the furthest its box's corners lie from its centre
    float top = 0;      // the highest corner's height
    unsigned pose = 0;  // the object's pose version the box was taken at
  };
  // A piece of still scenery as last gathered: what its box was worked out from, and the box.
  // Gathering again takes the box as it was where none of that has changed.
  struct Seen {
    unsigned long serial;
    unsigned poseVersion;
    Vec3 offset, size;
    bool isProp;  // small enough and not flat
    Prop prop;
  };
  void Gather(Scene& scene);
  static void Place(Prop& p, const GameObject& o);
  // Props moved since they were gathered (a bay's gate set up at the next goal) are placed
  // afresh and tested every frame from then on, wherever they stand.
  void FindMovers();
  // The props whose centre lies in the level rectangle from `low` to `high`, in gathering order.
  void PropsNear(Vec3 low, Vec3 high, std::vector<size_t>& out) const;
  // Whether this frame's test would be the last one's: the same view of the same vehicle, and
  // nothing about the props near its line changed since.
  bool SameAsLastTest(const Scene& scene, const GameObject& vehicle, Vec3 eye, Vec3 look, const Mat4& picture) const;

  std::vector<Prop> props_;
  std::vector<Seen> seen_, seenBefore_;  // in creation order
  // The props by their centre's square of the ground (kCell metres a side), so that a frame tests
  // the few props about the camera's line instead of every prop in the city.
  static constexpr float kCell = 16;
  Vec3 gridLow_{0};
  float propReach_ = 0;
  int gridColumns_ = 0, gridRows_ = 0;
  std::vector<size_t> cellStart_;  // square c's props are cellProps_[cellStart_[c]] up to cellStart_[c + 1]
  std::vector<size_t> cellProps_, fill_;
  std::vector<size_t> near_, movers_;
  std::vector<ObjectRef> faded_, now_;
  float sinceGather_ = kRegatherSeconds;
  unsigned long gathering_ = 0;  // bumped by each gathering and each prop found moved
  // What the last test looked at.
  struct Tested {
    const GameObject* vehicle;
    unsigned vehiclePose;
    unsigned long structure, gathering;
    Vec3 eye, look;
    Mat4 picture;
  };
  std::optional<Tested> tested_;
  const Scene* gatheredFrom_ = nullptr;
  unsigned long gatheredAt_ = 0;  // the scene's structure version then
};

}  // namespace ll
