// The dump's "shift": {"state", "call", "address", "priority", "elapsed", "left", "callsTaken",
// "stars", "cash"}, the scene's shift as a QA script reads it ("off" and zeros without one).
#pragma once

namespace ll {

class Registry;

void AddShiftDump(Registry& registry);

}  // namespace ll
