// The console's verb table against its documentation: every form a row accepts stands in the
// commands table of docs/console.md, and every command documented there has a row, so neither
// can change without the other. Also the checks a row makes of a command's words.
#include "platform/console/verb_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace ll {
namespace {

// The `code` spans of the first column of the table under "## Commands", with the table's
// escaped bars read as bars.
std::set<std::string> DocumentedForms(const std::string& file) {
  std::ifstream in(file);
  std::set<std::string> forms;
  bool inCommands = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("## ", 0) == 0) inCommands = line == "## Commands";
    if (!inCommands || line.rfind("| `", 0) != 0) continue;
    std::string cell = line.substr(2, line.find(" |", 2) - 2);
    for (size_t from = cell.find('`'); from != std::string::npos;) {
      size_t to = cell.find('`', from + 1);
      if (to == std::string::npos) break;
      std::string form = cell.substr(from + 1, to - from - 1);
      for (size_t bar; (bar = form.find("\\|")) != std::string::npos;) form.replace(bar, 2, "|");
      forms.insert(form);
      from = cell.find('`', to + 1);
    }
  }
  return forms;
}

TEST(VerbTable, EveryRowIsDocumentedAndEveryDocumentedCommandHasARow) {
  std::set<std::string> documented = DocumentedForms(std::string(LL_DATA_DIR) + "/../docs/console.md");
  ASSERT_FALSE(documented.empty()) << "no commands table in docs/console.md";
  std::set<std::string> tabled;
  for (const VerbRow& row : VerbTable()) tabled.insert(row.forms.begin(), row.forms.end());
  for (const std::string& form : tabled) EXPECT_TRUE(documented.count(form)) << "not in docs/console.md: " << form;
  for (const std::string& form : documented) EXPECT_TRUE(tabled.count(form)) << "no row of the verb table: " << form;
}

TEST(VerbTable, CommandsAreCheckedByTheirRow) {
  struct Case {
    const char* verb;
    VerbArgs args;
    std::string error;  // empty: it fits
  };
  const Case cases[] = {
      {"frames", {"10", "0.02"}, ""},
      {"frames", {"10", "nan"}, "usage: frames N [DT], DT from 0 to 3600 seconds"},
      {"move", {"Player", "1", "2"}, "usage: move REF to REF2 | move REF X Y Z"},
      {"set", {"int", "Cash", "5"}, ""},
      {"set", {"Player", "speed", "5"}, ""},
      {"expect", {"active", "Board"}, ""},
      {"expect", {"inactive", "Board", "extra"}, "usage: expect active REF | expect inactive REF"},
      {"expect", {"sparkle", "Board"}, "unknown expectation \"sparkle\""},
      {"ads", {"later"}, "usage: ads ready|result|init-delay|duration ..."},
      {"fly", {"Board"}, "unknown command \"fly\""},
      {"key", {"down", "Left"}, ""},
      {"key",
       {"up", "w"},
       "unknown key \"w\": keys are named as the key remap shows them (W, A, Left, Space, PadA, ...; docs/console.md "
       "lists them)"},
      {"key", {"down"}, "usage: key down NAME"},
      {"key", {"press", "W"}, "usage: key down|up ..."},
      {"hold", {"Space", "0.3"}, ""},
      {"hold",
       {"LeftArrow", "1"},
       "unknown key \"LeftArrow\": keys are named as the key remap shows them (W, A, Left, Space, PadA, ...; "
       "docs/console.md lists them)"},
      {"hold", {"D", "-1"}, "hold D: SECONDS \"-1\" is not a number from 0 to 86400"},
      {"hold", {"D", "inf"}, "hold D: SECONDS \"inf\" is not a number from 0 to 86400"},
      {"hold", {"D"}, "usage: hold NAME SECONDS, SECONDS from 0 to 86400"},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckCommand(c.verb, c.args), c.error) << c.verb;
}

}  // namespace
}  // namespace ll
