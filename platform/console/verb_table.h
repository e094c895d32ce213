// The console's language as one table: a row for each verb (and, for the families `expect`,
// `ads`, `set` and `print`, for each second word) gives the forms a script writes it in, exactly
// as docs/console.md shows them, how its arguments are checked before anything runs, and what it
// does. A verb is added in one place; a test holds the table and the documentation together.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/console/console.h"

namespace ll {

using VerbArgs = std::vector<std::string>;

struct VerbRow {
  std::string verb;                // the first word: "frames", "expect", ...
  std::vector<std::string> words;  // a family's second words this row takes ("active", "inactive");
                                   // empty: the row takes any other (`set REF FIELD V`)
  std::vector<std::string> forms;  // the forms of the documentation: "move REF to REF2", ...
  std::string note;                // added to the usage text: "DT from 0 to 3600 seconds"
  // Whether the words after the verb fit (a family's second word is args[0]).
  std::function<bool(const VerbArgs& args)> fits;
  std::function<void(Console& console, const ScriptCommand& command)> run;
  // For words that do not fit: what is wrong with them ("unknown key \"w\" ..."), said in place
  // of the usage text; unset, or empty for words it has no more to say about, the usage text.
  std::function<std::string(const VerbArgs& args)> whatIsWrong = nullptr;
};

// Every row, in the order of the documentation.
const std::vector<VerbRow>& VerbTable();
// The row a command's verb and words select, or null.
const VerbRow* FindVerb(const std::string& verb, const VerbArgs& args);
// Checks a command against its row: an error text ("usage: frames N [DT], ...", "unknown
// command ..."), or empty when it fits.
std::string CheckCommand(const std::string& verb, const VerbArgs& args);

// --- The argument checks the rows share
bool IsNumber(const std::string& s);
// A whole number that fits a 32-bit int.
bool IsInt(const std::string& s);
// A finite number from lo to hi.
bool InRange(const std::string& s, double lo, double hi);
bool OneOf(const std::string& s, std::initializer_list<const char*> words);

}  // namespace ll
