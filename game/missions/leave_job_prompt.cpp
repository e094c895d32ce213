// The question before a running job is left.
#include "game/missions/leave_job_prompt.h"

#include "game/missions/pickjob.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {
// The driving scene's options, by their registered type, and how they leave the run. The jobs
// lie below the driving scene, so they reach its options by name, not through its header.
constexpr const char* kOptionsType = "DriveDemo";
constexpr const char* kBackToMenuOp = "BackMainMenu";
constexpr const char* kRestartOp = "RestartScene";
}  // namespace

void LeaveJobPrompt::Ask(Leave where) {
  const auto* dispatcher = scene().FindFirstOfType<Pickjob>();
  if (!dispatcher || !dispatcher->JobInProgress()) {
    Go(where);
    return;
  }
  asked_ = where;
  if (GameObject* o = prompt.get()) o->SetActive(true);
}

void LeaveJobPrompt::Go(Leave where) {
  Component* options = scene().FindFirstOfTypeName(kOptionsType);
  if (!options) return;
  if (where == Leave::MainMenu) engine().CallOperation(*options->gameObject(), kBackToMenuOp);
  if (where == Leave::Restart) engine().CallOperation(*options->gameObject(), kRestartOp);
}

void LeaveJobPrompt::AskMainMenu() { Ask(Leave::MainMenu); }
void LeaveJobPrompt::AskRestart() { Ask(Leave::Restart); }

void LeaveJobPrompt::LeaveJob() {
  const Leave where = asked_;
  asked_ = Leave::Nowhere;
  if (GameObject* o = prompt.get()) o->SetActive(false);
  Go(where);
}

void LeaveJobPrompt::StayInJob() {
  asked_ = Leave::Nowhere;
  if (GameObject* o = prompt.get()) o->SetActive(false);
}

void LeaveJobPrompt::Register(Registry& registry) {
  registry.Add<LeaveJobPrompt>("LeaveJobPrompt")
      .Field("prompt", &LeaveJobPrompt::prompt)
      .Op("AskMainMenu", &LeaveJobPrompt::AskMainMenu)
      .Op("AskRestart", &LeaveJobPrompt::AskRestart)
      .Op("LeaveJob", &LeaveJobPrompt::LeaveJob)
      .Op("StayInJob", &LeaveJobPrompt::StayInJob);
}

}  // namespace ll
