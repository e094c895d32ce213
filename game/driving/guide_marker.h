// The guidance aid: a marker (tagged "MapMarker", so the minimap can pick it out) that stands on
// whatever the player should drive to next: the waiting patient, then the hospital's drop-off;
// the unload point while cargo is on board; otherwise the job board. With nothing to drive to it
// is not drawn.
#pragma once

#include "platform/core/component.h"

namespace ll {

class Registry;
class GameObject;

class GuideMarker : public Component {
 public:
  void LateUpdate() override;

  // The object the player should drive to now, or null.
  static GameObject* CurrentTarget(const Scene& scene);

  static void Register(Registry& registry);
};

}  // namespace ll
