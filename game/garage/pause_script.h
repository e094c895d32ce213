// Pause and resume: sets game time still or running again. The calls set the scale, they do
// not count, so two pauses and one resume run the game again.
#pragma once

#include "platform/core/component.h"

namespace ll {

class Registry;

class PauseScript : public Component {
 public:
  static constexpr float kPausedScale = 0.0f;
  static constexpr float kRunningScale = 1.0f;

  void Paused();
  void Resumed();

  static void Register(Registry& registry);
};

}  // namespace ll
