// An unload point: arriving hides the arrow at once; 3 seconds later the interstitial is asked
// for, the unload points are hidden and the load points shown again.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class Unload : public Component {
 public:
  static constexpr double kResetSeconds = 3.0;

  ObjectRef LoadIcon_East;
  ObjectRef LoadIcon_Center;
  ObjectRef LoadIcon_West;
  ObjectRef LoadIcon_North;
  ObjectRef LoadIcon_South;
  ObjectRef UnloadEast;
  ObjectRef UnloadCenter;
  ObjectRef UnloadWest;
  ObjectRef UnloadNorth;
  ObjectRef UnloadSouth;

  void OnTriggerEnter(GameObject& other) override;
  // The end of a delivery.
  Routine showadss();

  static void Register(Registry& registry);
};

}  // namespace ll
