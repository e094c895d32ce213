// Taking the patient on board.
#include "game/missions/pick_patient.h"

#include "game/missions/pick_patient_ui.h"
#include "game/missions/pickjob.h"
#include "platform/engine/engine.h"

namespace ll {

// Turns the player's presence in the pickup volume into a visible pick button; other objects are
// ignored by tag. Pressing that button runs PickPatient_UI::PickIt, which calls
// PickPatientMission1, and that clears the scene objects away and passes control to Pickjob for
// the drop-off.
void PickPatient::OnTriggerEnter(GameObject& other) {
  if (other.tag != kPlayerTag) return;
  if (auto* ui = scene().FindFirstOfType<PickPatient_UI>()) ui->ShowButton();
}

void PickPatient::OnTriggerExit(GameObject& other) {
  if (other.tag != kPlayerTag) return;
  if (auto* ui = scene().FindFirstOfType<PickPatient_UI>()) ui->HideButton();
}

void PickPatient::PickPatientMission1() {
  auto hideTagged = [this](const char* tag, ObjectRef& into) {
    if (GameObject* o = scene().FindWithTag(tag)) {
      // The ref is replaced by whatever the tag finds, so a value set beforehand stays only when
      // nothing is found.
      into = ObjectRef(o->shared_from_this());
      o->SetActive(false);
    }
  };
  hideTagged("Patient", Patient);
  hideTagged("PatientIcon", PatientIcon);
  gameObject()->SetActive(false);
  if (auto* dispatcher = scene().FindFirstOfType<Pickjob>()) dispatcher->ActivateDropIcon();
}

void PickPatient::Register(Registry& registry) {
  registry.Add<PickPatient>("PickPatient")
      .Field("Patient", &PickPatient::Patient)
      .Field("PatientIcon", &PickPatient::PatientIcon)
      .Op("PickPatientMission1", &PickPatient::PickPatientMission1);
}

}  // namespace ll
