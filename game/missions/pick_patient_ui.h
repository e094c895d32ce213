// The pick button and the instruction text shown for a moment after a pick.
#pragma once

#include "game/state/job_table.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class PickPatient_UI : public Component {
 public:
  static constexpr double kTextSeconds = 3.0;

  ObjectRef PickPatientBut;
  ObjectRef GoToHospitalText;

  void ShowButton();
  void HideButton();
  // The pick button's action.
  void PickIt();
  // Shows the instruction text for kTextSeconds.
  void showtext();

  static void Register(Registry& registry);

 private:
  Routine ShowText();
};

}  // namespace ll
