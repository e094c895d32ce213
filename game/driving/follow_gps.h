// The map camera: above the player's vehicle, looking straight down, the vehicle's heading
// to the top of the picture.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class FollowGPS : public Component {
 public:
  static constexpr float kLookDownPitch = 90;

  ObjectRef target;  // looked up again every frame, so a respawned vehicle is followed
  float distance = 10;
  float height = 5;
  float heightDamping = 0;

  void Awake() override;
  void Update() override;

  static void Register(Registry& registry);
};

// from + (to - from) * t, with t clamped to [0, 1].
float LinearBlend(float from, float to, float t);
// from + d * t, with d the turn from `from` to `to` brought within (-180, 180] and t clamped
// to [0, 1]; the result is not wrapped into [0, 360).
float AngleBlend(float from, float to, float t);

}  // namespace ll
