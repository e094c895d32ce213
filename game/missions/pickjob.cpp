// Job dispatch. The job number goes to "mission" and stays there after delivery.
#include "game/missions/pickjob.h"

#include "game/missions/patient_condition.h"
#include "game/state/keys.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {

// A board job runs here from the button press to the delivery. Taking one copies its template into
// the scene, stores its number and starts the condition component on the dispatcher's own object.
// Boarding shows the drop-off and tells the condition, and finishing destroys the copy and shows
// the hospital object again. The reference to the copy ties the steps together, so a job has to be
// taken before it can be finished. The dump reads the same condition through the scene's first
// dispatcher.
const char* PhaseName(PatientCondition::Phase phase) {
  switch (phase) {
    case PatientCondition::kToPatient: return "to-patient";
    case PatientCondition::kToHospital: return "to-hospital";
    case PatientCondition::kNone: break;
  }
  return "none";
}

// The dump's "job" section: the board's job as its dispatcher's patient fares.
Json JobDump(Engine& engine) {
  const PatientCondition* c = engine.scene() ? BoardPatient(*engine.scene()) : nullptr;
  // With no scene, no dispatcher or no condition component, the section keeps the same four keys
  // with idle values, so a reader of the dump finds the same shape in both cases.
  if (!c) return {{"mission", 0}, {"phase", "none"}, {"condition", 0}, {"elapsed", 0}};
  return {{"mission", c->mission()},
          {"phase", PhaseName(c->phase())},
          {"condition", c->condition()},
          {"elapsed", c->elapsed()}};
}

}  // namespace

PatientCondition* Pickjob::Patient() const { return gameObject()->GetComponent<PatientCondition>(); }

PatientCondition* BoardPatient(const Scene& scene) {
  const auto* dispatcher = scene.FindFirstOfType<Pickjob>();
  return dispatcher ? dispatcher->Patient() : nullptr;
}

void Pickjob::GetMission(int job) {
  // Jobs count from 1 and the array from 0, so job 10 reads MissionObj[9]. The number must lie in
  // 1 to kJobCount, the range the registered GetMission operations cover.
  if (GameObject* jobTemplate = MissionObj[job - 1].get()) {
    GameObject* copy = scene().Instantiate(*jobTemplate, jobTemplate->position(), jobTemplate->rotation());
    obj = ObjectRef(copy->shared_from_this());
  }
  if (GameObject* h = HospitalPick.get()) h->SetActive(false);
  engine().store().SetInt(keys::kMission, job);
  if (PatientCondition* patient = Patient()) patient->BeginJob(job);
}

void Pickjob::ActivateDropIcon() {
  if (GameObject* d = DropPatient.get()) d->SetActive(true);
  if (PatientCondition* patient = Patient()) patient->PatientOnBoard();
}

void Pickjob::FinishMission1() {
  if (GameObject* copy = obj.get()) scene().Destroy(copy);
  if (GameObject* h = HospitalPick.get()) h->SetActive(true);
  if (GameObject* d = DropPatient.get()) d->SetActive(false);
}

void Pickjob::Register(Registry& registry) {
  registry.Add<Pickjob>("Pickjob")
      .FieldFamily("Mission{}Obj", 1, &Pickjob::MissionObj)
      .Field("obj", &Pickjob::obj)
      .Field("HospitalPick", &Pickjob::HospitalPick)
      .Field("DropPatient", &Pickjob::DropPatient)
      .OpFamily("GetMission{}", 1, kJobCount, &Pickjob::GetMission)
      .Op("ActivateDropIcon", &Pickjob::ActivateDropIcon)
      .Op("FinishMission1", &Pickjob::FinishMission1);
  registry.AddDumpSection("job", JobDump);
}

}  // namespace ll
