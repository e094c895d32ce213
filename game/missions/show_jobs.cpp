// The job board's panels and their alternation, stored under "misspanel".
#include "game/missions/show_jobs.h"

#include "game/state/keys.h"
#include "platform/engine/engine.h"

namespace ll {

void ShowJobs::OnTriggerEnter(GameObject& other) {
  if (other.tag != kPlayerTag) return;
  auto& store = engine().store();
  if (store.GetInt(keys::kMissPanel) == 0) {
    if (GameObject* p = MissionsPanel1.get()) p->SetActive(true);
    misspanelunu();
  }
  // The routines write only after their wait, so this still sees the value read above.
  if (store.GetInt(keys::kMissPanel) == 1) {
    if (GameObject* p = MissionsPanel2.get()) p->SetActive(true);
    misspanelzero();
  }
}

void ShowJobs::OnTriggerExit(GameObject&) {
  if (GameObject* p = MissionsPanel1.get()) p->SetActive(false);
  if (GameObject* p = MissionsPanel2.get()) p->SetActive(false);
}

void ShowJobs::misspanelunu() { StartRoutine(SetNextPanel(1)); }
void ShowJobs::misspanelzero() { StartRoutine(SetNextPanel(0)); }

Routine ShowJobs::SetNextPanel(int panel) {
  co_await WaitSeconds(kSwitchDelay);
  engine().store().SetInt(keys::kMissPanel, panel);
}

void ShowJobs::Register(Registry& registry) {
  registry.Add<ShowJobs>("ShowJobs")
      .Field("MissionsPanel1", &ShowJobs::MissionsPanel1)
      .Field("MissionsPanel2", &ShowJobs::MissionsPanel2)
      .Op("misspanelunu", &ShowJobs::misspanelunu)
      .Op("misspanelzero", &ShowJobs::misspanelzero);
}

}  // namespace ll
