// The pick button's rules: the job in progress is whatever "mission" holds.
#include "game/missions/pick_patient_ui.h"

#include "game/state/keys.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {
// The job's pickup, by its registered type and the operation that takes the patient on board:
// the pickup shows and hides this button, so the button reaches the pickup through the registry
// rather than its header.
constexpr const char* kPickupType = "PickPatient";
constexpr const char* kTakeOnBoardOp = "PickPatientMission1";
}  // namespace

// Shows and hides the pick button, and on a press starts the instruction text and hands the pickup
// to the scene's PickPatient. That component's trigger callbacks call ShowButton and HideButton as
// the player comes and goes.
void PickPatient_UI::ShowButton() {
  if (GameObject* b = PickPatientBut.get()) b->SetActive(true);
}

void PickPatient_UI::HideButton() {
  if (GameObject* b = PickPatientBut.get()) b->SetActive(false);
}

void PickPatient_UI::PickIt() {
  showtext();
  for (int job = 1; job <= kJobCount; ++job) {
    if (engine().store().GetInt(keys::kMission) != job) continue;
    if (Component* pickup = scene().FindFirstOfTypeName(kPickupType))
      engine().CallOperation(*pickup->gameObject(), kTakeOnBoardOp);
    HideButton();
  }
}

void PickPatient_UI::showtext() { StartRoutine(ShowText()); }

Routine PickPatient_UI::ShowText() {
  if (GameObject* t = GoToHospitalText.get()) t->SetActive(true);
  co_await WaitSeconds(kTextSeconds);
  // Resolved again rather than held across the wait, since the object may be gone by then.
  if (GameObject* t = GoToHospitalText.get()) t->SetActive(false);
}

void PickPatient_UI::Register(Registry& registry) {
  registry.Add<PickPatient_UI>("PickPatient_UI")
      .Field("PickPatientBut", &PickPatient_UI::PickPatientBut)
      .Field("GoToHospitalText", &PickPatient_UI::GoToHospitalText)
      .Op("ShowButton", &PickPatient_UI::ShowButton)
      .Op("HideButton", &PickPatient_UI::HideButton)
      .Op("PickIt", &PickPatient_UI::PickIt)
      .Op("showtext", &PickPatient_UI::showtext);
}

}  // namespace ll
