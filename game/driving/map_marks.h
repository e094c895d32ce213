// The minimap's marks: an arrow over the player's vehicle turned the way it drives, and, while the
// target lies beyond the picture's edge, an arrow at that edge pointing the way to it. Both sit in
// the map layer high above the roofs, so only the map cameras draw them. On the map camera.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class MapMarks : public Component {
 public:
  static constexpr float kHeight = 110;    // world height of the marks: above the route's band
  static constexpr float kEdgeInset = 12;  // metres in from the picture's edge to the edge arrow

  ObjectRef PlayerArrow;
  ObjectRef EdgeArrow;

  void LateUpdate() override;

  static void Register(Registry& registry);
};

}  // namespace ll
