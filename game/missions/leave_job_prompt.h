// Asks before a running job is lost: the pause overlay's "Main menu" and "Restart" come here, and
// while the dispatcher has a job taken or a patient on board they open a question first; without
// a job they go at once. The options' own scene operations are untouched.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class LeaveJobPrompt : public Component {
 public:
  static constexpr const char* kQuestion = "Leave the running job? The patient will be taken over by another crew.";

  ObjectRef prompt;  // the question, with its leave and stay buttons

  // The pause overlay's buttons.
  void AskMainMenu();
  void AskRestart();
  // The question's answers: go where was asked, or stay in the job.
  void LeaveJob();
  void StayInJob();

  static void Register(Registry& registry);

 private:
  enum class Leave { Nowhere, MainMenu, Restart };
  void Ask(Leave where);
  void Go(Leave where);
  Leave asked_ = Leave::Nowhere;
};

}  // namespace ll
