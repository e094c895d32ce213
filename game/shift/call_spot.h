// Where a call's patient waits: a spot in the middle of a sidewalk, well away from junctions,
// outside every trigger volume of the scene but the shift's own and clear of posts and trunks,
// with the place on the road beside it where the vehicle stops (the middle of the near lane).
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/math.h"

namespace ll {

class GameObject;
class RoadGraph;
class Scene;

struct CallSpot {
  Vec3 patient{0, 0, 0};  // on the sidewalk, at ground level
  Vec3 stop{0, 0, 0};     // on the road beside the patient, at ground level
};

// A box in the world: a collider's, turned as its object is.
struct WorldBox {
  Vec3 center{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 half{0, 0, 0};
  // Whether `p` lies inside the box grown by `margin` on every side (heights ignored).
  bool ContainsFlat(const Vec3& p, float margin) const;
};

// Where the spots may be, in metres from a road's centre line and from a junction's centre.
struct SpotRules {
  float sidewalkMiddle = 6.5f;  // the patient stands here
  float laneMiddle = 2.5f;      // the vehicle stops here
  float roadHalfWidth = 5;      // the asphalt ends here: the patient never stands nearer
  float fromJunction = 16;      // past the crossings and the corners' lamps
  float triggerMargin = 3;      // kept from every trigger volume, round the patient
  float stopMargin = 5;         // kept from every trigger volume, round the stopped vehicle
  float solidMargin = 1.2f;     // kept from posts, trunks and walls, round the patient
  float awayFrom = 60;          // at least this far from the vehicle and from the hospital
};

// The trigger volumes of the scene's objects and templates, shown or hidden, except those in
// the subtrees of `own` (the shift's own bay).
std::vector<WorldBox> TriggerVolumes(const Scene& scene, const std::vector<const GameObject*>& own);
// The fixed solid colliders of the scene's live objects (no rigid body: not a car or a crate).
std::vector<WorldBox> FixedSolids(const Scene& scene);

// A spot on the graph's roads that keeps every rule, drawn with `random` (uniform in [0, 1)),
// at most `tries` draws; none when no draw kept them all. `away` lists the places to keep
// `awayFrom` from.
std::optional<CallSpot> PickCallSpot(const RoadGraph& graph, const std::vector<WorldBox>& triggers,
                                     const std::vector<WorldBox>& solids, const std::vector<Vec3>& away,
                                     const std::function<float()>& random, const SpotRules& rules = {}, int tries = 64);

// Whether a spot keeps the rules that a patient's spot must: off the asphalt and outside every
// trigger volume (the checks a test makes of every spot).
bool OffRoadAndOutsideVolumes(const RoadGraph& graph, const std::vector<WorldBox>& triggers, const Vec3& patient,
                              const SpotRules& rules = {});

}  // namespace ll
