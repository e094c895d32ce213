// Only what a person on foot can use shows while the player walks: the siren and its tone, the
// camera switch and the rear-view mirror belong to the vehicle and go while the player is out of
// it (the gauges follow the same rule in the fuel dashboard); each comes back
// as it was when the player gets in again. The get-in control keeps its own rule.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class DrivingOnlyControls : public Component {
 public:
  std::vector<ObjectRef> controls;  // hidden on foot
  bool hideMirror = true;           // the mirror's camera is switched off on foot

  void LateUpdate() override;

  static void Register(Registry& registry);

 private:
  void HideOnFoot();
  void GiveBack();

  std::vector<char> hidden_;  // by control: hidden by this rule, to be shown again
  ObjectRef mirrorOff_;       // the mirror camera this rule switched off
  bool onFoot_ = false;
};

}  // namespace ll
