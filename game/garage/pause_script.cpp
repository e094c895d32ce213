// Pause and resume through the engine's time scale.
#include "game/garage/pause_script.h"

#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

void PauseScript::Paused() { engine().SetTimeScale(kPausedScale); }

void PauseScript::Resumed() { engine().SetTimeScale(kRunningScale); }

void PauseScript::Register(Registry& registry) {
  registry.Add<PauseScript>("PauseScript").Op("Paused", &PauseScript::Paused).Op("Resumed", &PauseScript::Resumed);
}

}  // namespace ll
