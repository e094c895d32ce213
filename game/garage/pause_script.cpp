// Pause and resume through the engine's time scale.
#include "game/garage/pause_script.h"

#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

// Turns the pause key into a press of whichever control is on screen, while the registered
// operations Paused and Resumed do no more than write the engine's time scale.
void PauseScript::Update() {
  if (pauseKey.empty() || !engine().input().Pressed(pauseKey)) return;
  for (const ObjectRef& control : {pauseButton, resumeButton}) {
    if (control && control->activeInHierarchy()) {
      engine().PressButton(*control.get());
      // One press per key stroke: if pressing pause brings up the resume control, going on would
      // press that too and undo the pause at once.
      return;
    }
  }
}

void PauseScript::Paused() { engine().SetTimeScale(kPausedScale); }

void PauseScript::Resumed() { engine().SetTimeScale(kRunningScale); }

void PauseScript::Register(Registry& registry) {
  registry.Add<PauseScript>("PauseScript")
      .Field("pauseButton", &PauseScript::pauseButton)
      .Field("resumeButton", &PauseScript::resumeButton)
      .Field("pauseKey", &PauseScript::pauseKey)
      .Op("Paused", &PauseScript::Paused)
      .Op("Resumed", &PauseScript::Resumed);
}

}  // namespace ll
