// The console's language as one table: a row for each verb (and, for the families `expect`,
// `ads`, `set`, `print` and `traffic`, for each second word) gives the forms a script writes it
// in, exactly as docs/console.md shows them, how its arguments are checked before anything runs,
// and what it does. A verb is added in one place: the console's own rows here, a package's rows
// beside its types (Registry::AddVerbs); a test holds the table and the documentation together.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ll {

class Console;
class Registry;
struct ScriptCommand;  // script.h, which parses scripts against this table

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

// Every verb a script may use: the console's own rows in the order of the documentation, then
// the rows the registry's packages added.
class VerbTable {
 public:
  explicit VerbTable(const Registry& registry);
  const std::vector<VerbRow>& rows() const { return rows_; }
  // The row a command's verb and words select, or null.
  const VerbRow* Find(const std::string& verb, const VerbArgs& args) const;
  // Checks a command against its row: an error text ("usage: frames N [DT], ...", "unknown
  // command ..."), or empty when it fits.
  std::string Check(const std::string& verb, const VerbArgs& args) const;

 private:
  void Append(std::vector<VerbRow> rows);
  bool IsFamily(const std::string& verb) const;
  std::string FamilyUsage(const std::string& verb) const;
  std::vector<VerbRow> rows_;
};

// --- The argument checks the rows share
// A finite number that fits a float (no "nan", "inf" or 1e39).
bool IsNumber(const std::string& s);
// A whole number that fits a 32-bit int.
bool IsInt(const std::string& s);
// A finite number from lo to hi.
bool InRange(const std::string& s, double lo, double hi);
// A whole number from lo to hi.
bool IntInRange(const std::string& s, long long lo, long long hi);
bool OneOf(const std::string& s, std::initializer_list<const char*> words);

}  // namespace ll
