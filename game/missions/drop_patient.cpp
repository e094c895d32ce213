// Delivery: clear the job, show its finish panel, pay its reward, then ask for an interstitial.
#include "game/missions/drop_patient.h"

#include "game/ads/simple_ads.h"
#include "game/missions/patient_condition.h"
#include "game/missions/pickjob.h"
#include "game/state/keys.h"
#include "game/state/wallet/cash.h"
#include "platform/engine/engine.h"

namespace ll {

void DropPatient::OnTriggerEnter(GameObject& other) {
  if (other.tag != kPlayerTag) return;
  for (int job = 1; job <= kJobCount; ++job) {
    if (engine().store().GetInt(keys::kMission) != job) continue;
    // Rated first, so the finish panel shows this delivery's stars as it opens.
    if (PatientCondition* patient = BoardPatient(scene())) patient->Deliver(job);
    if (auto* dispatcher = scene().FindFirstOfType<Pickjob>()) dispatcher->FinishMission1();
    if (GameObject* panel = FinishMissionPanel[job - 1].get()) panel->SetActive(true);
    if (auto* wallet = scene().FindFirstOfType<Cash>()) wallet->MissionRew(job);
    if (auto* ads = scene().FindFirstOfType<SimpleAds>()) ads->ShowInterstitialAd();
  }
}

void DropPatient::Register(Registry& registry) {
  registry.Add<DropPatient>("DropPatient").FieldFamily("FinishMission{}Panel", 1, &DropPatient::FinishMissionPanel);
}

}  // namespace ll
