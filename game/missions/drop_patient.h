// The hospital drop-off: driving in with the patient on board finishes the job.
#pragma once

#include <array>

#include "game/state/job_table.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class DropPatient : public Component {
 public:
  std::array<ObjectRef, kJobCount> FinishMissionPanel;  // FinishMission1Panel .. FinishMission10Panel

  void OnTriggerEnter(GameObject& other) override;

  static void Register(Registry& registry);
};

}  // namespace ll
