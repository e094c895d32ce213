// The dispatcher: a job button places that job's patient, icon and pickup in the city; the
// pickup opens the hospital drop-off, and a delivery clears the job away.
#pragma once

#include <array>

#include "game/state/job_table.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class PatientCondition;
class Registry;
class Scene;

class Pickjob : public Component {
 public:
  std::array<ObjectRef, kJobCount> MissionObj;  // Mission1Obj .. Mission10Obj: each job's template
  ObjectRef obj;                                // the live copy of the job in progress
  ObjectRef HospitalPick;
  ObjectRef DropPatient;

  // Places job `job`'s copy where its template stands (GetMission1 .. GetMission10).
  void GetMission(int job);
  void ActivateDropIcon();
  // Clears the delivered job away, whichever it was.
  void FinishMission1();
  // A job is taken or its patient is on board: a live copy of the job stands in the city (the
  // dispatcher's states other than "no job"; "mission" keeps its number after a delivery).
  bool JobInProgress() const { return obj.get() != nullptr; }
  // The condition of the board's patients: the one on the dispatcher's own object. Another
  // patient's condition elsewhere in the scene (a shift's call) is never the board's.
  PatientCondition* Patient() const;

  static void Register(Registry& registry);
};

// The board's patient condition, beside the scene's first live dispatcher; null without one.
PatientCondition* BoardPatient(const Scene& scene);

}  // namespace ll
