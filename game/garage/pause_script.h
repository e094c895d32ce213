// Pause and resume: sets game time still or running again. The calls set the scale, they do
// not count, so two pauses and one resume run the game again. The pause key works the control
// that is on screen, so the key and the buttons always agree.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class PauseScript : public Component {
 public:
  static constexpr float kPausedScale = 0.0f;
  static constexpr float kRunningScale = 1.0f;
  static constexpr const char* kDefaultPauseKey = "Escape";

  // The on-screen pause and resume controls the pause key presses; either may be unset.
  ObjectRef pauseButton;
  ObjectRef resumeButton;
  std::string pauseKey = kDefaultPauseKey;

  void Update() override;
  void Paused();
  void Resumed();

  static void Register(Registry& registry);
};

}  // namespace ll
