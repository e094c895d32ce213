// The console's keys: `key down NAME`, `key up NAME` and `hold NAME SECONDS` press and let go of
// a key by the name the key remap shows ("W", "Left", "Space", "PadA"), through the input state
// the keyboard feeds, so whatever reads the keyboard (the remapped driving keys, the steering's
// ramp, the map key) sees a player's hands. A key put down stays down over the frames `wait`
// and `frames` run until `key up` lets go of it.
#include <algorithm>
#include <string>

#include "platform/console/console.h"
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

}  // namespace

std::vector<VerbRow> Console::Verbs::Keys() {
  std::vector<VerbRow> rows;
  for (const bool down : {true, false}) {
    const std::string word = down ? "down" : "up";
    rows.push_back({"key",
                    {word},
                    {"key " + word + " NAME"},
                    "",
                    [](const VerbArgs& a) { return a.size() == 2 && IsKeyName(a[1]); },
                    [down](Console& k, const ScriptCommand& c) { k.engine_.input().QueueKey(c.args[1], down); },
                    [](const VerbArgs& a) { return a.size() == 2 ? UnknownKey(a[1]) : ""; }});
  }
  rows.push_back({"hold",
                  {},
                  {"hold NAME SECONDS"},
                  "SECONDS from 0 to 86400",
                  [](const VerbArgs& a) { return a.size() == 2 && IsKeyName(a[0]) && FitsSeconds(a[1]); },
                  [](Console& k, const ScriptCommand& c) {
                    InputState& input = k.engine_.input();
                    input.QueueKey(c.args[0], true);
                    k.Wait(std::stod(c.args[1]));
                    input.QueueKey(c.args[0], false);
                  },
                  [](const VerbArgs& a) -> std::string {
                    if (a.size() != 2) return "";
                    if (!IsKeyName(a[0])) return UnknownKey(a[0]);
                    return "hold " + a[0] + ": SECONDS \"" + a[1] + "\" is not a number from 0 to 86400";
                  }});
  return rows;
}

}  // namespace ll
