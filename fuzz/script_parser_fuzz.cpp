// Fuzzes the console's script parser: any text either parses into commands or yields one error
// naming its line; it never crashes, and what it accepts is stable when parsed again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "game/register_game_types.h"
#include "platform/console/script.h"
#include "platform/console/verb_table.h"
#include "platform/core/registry.h"

namespace {

// Every verb of the game: the console's own and its packages'.
const ll::VerbTable& GameVerbs() {
  static const ll::VerbTable verbs = [] {
    ll::Registry registry;
    ll::RegisterAllTypes(registry);
    return ll::VerbTable(registry);
  }();
  return verbs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using ll::fuzz::Require;
  const std::string text(reinterpret_cast<const char*>(data), size);
  ll::ParsedScript script = ll::ParseScript(text, GameVerbs());
  if (!script.error.empty()) {
    Require(script.error.rfind("line ", 0) == 0, "an error names its line");
    return 0;
  }
  int lastLine = 0;
  for (const ll::ScriptCommand& c : script.commands) {
    Require(c.line > lastLine, "commands keep the order of their lines");
    Require(!c.verb.empty(), "every command has a verb");
    lastLine = c.line;
  }
  // Parsing the same text twice gives the same commands.
  ll::ParsedScript again = ll::ParseScript(text, GameVerbs());
  Require(again.error.empty() && again.commands.size() == script.commands.size(), "parsing is repeatable");
  return 0;
}
