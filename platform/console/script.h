// The console's script language: one command a line, `#` starts a comment, words split on
// spaces, "double quotes" keep spaces in one word.
#pragma once

#include <string>
#include <vector>

namespace ll {

class VerbTable;

struct ScriptCommand {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  std::string error;  // "line N: ..." for the first malformed line, empty when all parsed
};

// Splits and checks every line against the table: known verbs with the right number and kind of
// arguments.
ParsedScript ParseScript(const std::string& text, const VerbTable& verbs);

}  // namespace ll
