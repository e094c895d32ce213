// The job board: driving in shows one of the two job panels, the two taking turns by visit.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class ShowJobs : public Component {
 public:
  static constexpr double kSwitchDelay = 0.5;  // seconds before the next visit's panel is chosen

  ObjectRef MissionsPanel1;
  ObjectRef MissionsPanel2;

  void OnTriggerEnter(GameObject& other) override;
  void OnTriggerExit(GameObject& other) override;

  // Start the routines that choose the second (misspanelunu) or first (misspanelzero) panel
  // for the next visit.
  void misspanelunu();
  void misspanelzero();

  static void Register(Registry& registry);

 private:
  Routine SetNextPanel(int panel);
};

}  // namespace ll
