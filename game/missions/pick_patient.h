// The pickup volume of a job: offers the pick button while the player's vehicle is inside and
// takes the patient on board.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class PickPatient : public Component {
 public:
  ObjectRef Patient;
  ObjectRef PatientIcon;

  void OnTriggerEnter(GameObject& other) override;
  void OnTriggerExit(GameObject& other) override;
  // Hides the patient, the icon and this pickup and opens the drop-off; serves every job.
  void PickPatientMission1();

  static void Register(Registry& registry);
};

}  // namespace ll
