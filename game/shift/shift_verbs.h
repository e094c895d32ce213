// The test console's `shift` verbs, answered by the shift itself: start a shift, and let the
// autopilot work it to its end (the headless demo's shift mode).
#pragma once

namespace ll {

class Registry;

void AddShiftVerbs(Registry& registry);

}  // namespace ll
