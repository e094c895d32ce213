// The console's keys: `key down NAME`, `key up NAME` and `hold NAME SECONDS` press and let go of
// a key by the name the key remap shows ("W", "Left", "Space", "PadA"), through the input state
// the keyboard feeds, so whatever reads the keyboard (the remapped driving keys, the steering's
// ramp, the map key) sees a player's hands. A key put down stays down over the frames `wait`
// and `frames` run until `key up` lets go of it.
#include <algorithm>
#include <string>

#include "platform/console/console.h"
#include "platform/console/console_verbs.h"
#include "platform/console/verb_table.h"
#include "platform/engine/engine.h"
#include "platform/input/input_state.h"

namespace ll {

namespace {

bool IsKeyName(const std::string& name) {
  const auto& names = InputState::KeyNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string UnknownKey(const std::string& name) {
  return "unknown key \"" + name +
         "\": keys are named as the key remap shows them (W, A, Left, Space, PadA, ...; docs/console.md lists them)";
}

bool FitsSeconds(const std::string& s) { return InRange(s, 0, Console::kMaxWaitSeconds); }

bool FitsKey(const VerbArgs& a) { return a.size() == 2 && IsKeyName(a[1]); }
std::string WhatIsWrongWithKey(const VerbArgs& a) { return a.size() == 2 ? UnknownKey(a[1]) : ""; }

void KeyDown(Console& k, const ScriptCommand& c) { k.engine().input().QueueKey(c.args[1], true); }
void KeyUp(Console& k, const ScriptCommand& c) { k.engine().input().QueueKey(c.args[1], false); }

void Hold(Console& k, const ScriptCommand& c) {
  InputState& input = k.engine().input();
  input.QueueKey(c.args[0], true);
  k.Wait(std::stod(c.args[1]));
  input.QueueKey(c.args[0], false);
}

bool FitsHold(const VerbArgs& a) { return a.size() == 2 && IsKeyName(a[0]) && FitsSeconds(a[1]); }

std::string WhatIsWrongWithHold(const VerbArgs& a) {
  if (a.size() != 2) return "";
  if (!IsKeyName(a[0])) return UnknownKey(a[0]);
  return "hold " + a[0] + ": SECONDS \"" + a[1] + "\" is not a number from 0 to 86400";
}

const VerbRow kRows[] = {
    {"key", {"down"}, {"key down NAME"}, "", FitsKey, KeyDown, WhatIsWrongWithKey},
    {"key", {"up"}, {"key up NAME"}, "", FitsKey, KeyUp, WhatIsWrongWithKey},
    {"hold", {}, {"hold NAME SECONDS"}, "SECONDS from 0 to 86400", FitsHold, Hold, WhatIsWrongWithHold},
};

}  // namespace

std::vector<VerbRow> KeyVerbs() { return {std::begin(kRows), std::end(kRows)}; }

}  // namespace ll
