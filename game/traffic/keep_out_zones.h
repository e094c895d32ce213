// Where traffic never goes: the game's trigger volumes (live ones, hidden ones and those of the
// jobs' templates, not those riding on vehicles), and by each lane how far towards the kerb a car
// may pull without reaching one.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace ll {

class LaneNetwork;
class Scene;

class KeepOutZones {
 public:
  // Finds the scene's trigger volumes, then the room by the kerb of every lane of `net` up to
  // `kerbPull` metres.
  void Build(const Scene& scene, const LaneNetwork& net, float kerbPull);
  // Whether `p` lies within `margin` of a trigger volume, seen from above.
  bool InTrigger(const Vec3& p, float margin) const;
  // How far towards the kerb a car may pull at that place without reaching a trigger volume.
  float KerbRoom(int lane, float along) const;

 private:
  void FindTriggerVolumes(const Scene& scene);

  struct Volume {
    Vec3 centre, halfSize;
    Quat rotation;
  };
  std::vector<Volume> volumes_;
  std::vector<std::vector<float>> kerbRoom_;  // by lane, every kKerbStep metres
};

}  // namespace ll
