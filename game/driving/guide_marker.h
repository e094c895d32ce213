// The guidance aid: a marker (tagged "MapMarker", so the minimap can pick it out) that stands on
// whatever the player should drive to next (CurrentTarget). With nothing to drive to it is not
// drawn.
#pragma once

#include "platform/core/component.h"

namespace ll {

class Registry;

class GuideMarker : public Component {
 public:
  void LateUpdate() override;

  static void Register(Registry& registry);
};

}  // namespace ll
