// The cabin in the in-cab view: the paramedic figure is hidden (the camera sits in its place) and
// the cabin-light controls are shown; back in the chase view the figure returns and the controls
// go.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class Interior : public Component {
 public:
  static constexpr const char* kParamedicTag = "paramedic";
  // The values of "cam": the last view switch went to the in-cab view, or back to the chase view.
  static constexpr int kInCab = 1, kChase = 2;

  ObjectRef paramedic;
  ObjectRef CabinLightButtons;

  // Adapts the cabin to the last stored view switch.
  void CheckInterior();
  void DisableParamedic();
  void EnableParamedic();

  static void Register(Registry& registry);

 private:
  void ShowFigure(bool shown);
};

}  // namespace ll
