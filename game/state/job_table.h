// The ten patient jobs as scene data: one row per job in the "jobs" table (scenes/common/jobs.json,
// in the driving scene and the garage), read by the board's buttons, the finish panels, the
// guidance, the patient's condition, the career page and the wallet, so a place or a reward is
// written once. Every part of the game reads it, so it lies with the saved state at the ground.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace ll {

class Registry;
class Scene;

struct Job {
  int number = 0;     // 1..kJobCount, the value "mission" holds while it runs
  std::string site;   // the template placed at the job's site: "Mission4Obj"
  std::string place;  // the place as a player says it: "School"
  int reward = 0;     // paid on delivery, and once more for a watched video
  std::string label;  // who waits there, for the job's button: "Pupil with a broken arm"
  // How the patient fares (the rules and the shared tuning are in PatientCondition):
  float startCondition = 100;  // the condition, 0..100, when the job is taken
  float lossPerMinute = 0;     // condition lost per minute the patient waits and rides
  // Where the job's site stands, and which way it faces (orientation angles): the site's template
  // is stamped from these.
  Vec3 position{0};
  Vec3 rotation{0};
};

// How the board splits the jobs between its two pages, one row a page: its number and its first
// and last job ("boardPages", scenes/driving/ui.json, from which the pages are stamped).
struct BoardPage {
  int page = 0;
  int first = 0, last = 0;
};

inline constexpr int kJobCount = 10;

// Every job of the scene in number order; empty when the scene has no jobs table.
const std::vector<Job>& JobTable(const Scene& scene);
// Job `number` (1..kJobCount) of the scene, or null when there is none.
const Job* FindJob(const Scene& scene, int number);

// Makes the "jobs" and "boardPages" tables known to the scene loader, which checks every row when
// it loads.
void RegisterJobTable(Registry& registry);

}  // namespace ll
