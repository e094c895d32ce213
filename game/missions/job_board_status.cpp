// The running job is the dispatcher's live copy; its number is what "mission" holds.
#include "game/missions/job_board_status.h"

#include "game/missions/pickjob.h"
#include "game/state/job_table.h"
#include "game/state/keys.h"
#include "platform/engine/engine.h"

namespace ll {

// Null stands for no running job and gives the invitation to choose one.
std::string JobBoardStatus::Line(const Job* running) {
  if (!running) return "Choose a job: the patient waits at the place named.";
  return "Running: the " + running->place + ". Taking another job switches to it.";
}

void JobBoardStatus::Update() {
  if (!gameObject()->ui) return;
  const Job* running = nullptr;
  // A stored job number counts only while the dispatcher holds a live object. Otherwise the
  // pointer stays null and the board invites a choice, whatever number the store has.
  if (auto* dispatcher = scene().FindFirstOfType<Pickjob>(); dispatcher && dispatcher->obj.get())
    running = FindJob(scene(), engine().store().GetInt(keys::kMission));
  gameObject()->ui->text = Line(running);
}

void JobBoardStatus::Register(Registry& registry) { registry.Add<JobBoardStatus>("JobBoardStatus"); }

}  // namespace ll
