// A person walking the sidewalks (tag "Pedestrian"). The traffic manager walks them; the fields
// show whether they are on a crossing and whether they have been knocked over.
#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class Pedestrian : public Component {
 public:
  bool crossing = false;
  bool knockedDown = false;

  // The manager's state: walking from one sidewalk corner to the next.
  int edge = -1;           // the stretch of the walking network it is on
  int from = -1, to = -1;  // its corners, walking from one to the other
  int nextEdge = -1;       // chosen at the corner ahead
  float along = 0;         // metres from `from`
  float speed = 1.3f;
  float waited = 0;               // seconds at the kerb
  float downFor = 0;              // seconds on the ground
  float stepBack = 0;             // metres stepped away from the road for a siren
  Vec3 dodge{0, 0, 0};            // metres jumped aside from a slow vehicle coming at them
  bool returning = false;         // walking back to the kerb it left, for a siren
  bool waitingForPlayer = false;  // stopped short of the player's vehicle, waiting for it to go
  float fallHeading = 0;          // degrees: knocked over, they face where the blow came from and fall back
  // The object that draws the person, and where its walk was last measured from.
  ObjectRef figure;
  std::optional<Vec3> posedAt;
  // The heading (degrees) it was last turned to, and the rotation that gives: walking a straight
  // stretch the heading stays the same to the bit, and the rotation is not worked out again.
  struct Facing {
    bool known = false;
    float heading = 0;
    Quat rotation{1, 0, 0, 0};
  };
  Facing facing;

  // Off the sidewalk, where cars may meet them: crossing, knocked down, or stepping back or aside.
  bool OnRoad() const { return crossing || knockedDown || returning || dodge != Vec3(0); }

  static void Register(Registry& registry);
};

// How far down a person knocked over `downFor` seconds ago is, who stays down `downSeconds` in
// all: 0 standing, 1 lying flat; they fall within half a second and spend the last second or so
// getting up.
float KnockedFall(float downFor, float downSeconds);

}  // namespace ll
