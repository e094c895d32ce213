// The game's whole console language against its documentation: every form a row accepts, the
// console's own rows and the rows its packages add, stands in the commands table of
// docs/console.md, and every command documented there has a row, so neither can change without
// the other. Also the checks the packages' rows make of a command's words.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "game/register_game_types.h"
#include "platform/console/verb_table.h"
#include "platform/core/registry.h"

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
  Registry registry;
  RegisterAllTypes(registry);
  const VerbTable verbs(registry);
  std::set<std::string> tabled;
  for (const VerbRow& row : verbs.rows()) tabled.insert(row.forms.begin(), row.forms.end());
  for (const std::string& form : tabled) EXPECT_TRUE(documented.count(form)) << "not in docs/console.md: " << form;
  for (const std::string& form : documented) EXPECT_TRUE(tabled.count(form)) << "no row of the verb table: " << form;
}

// The rows the packages add are checked as the console's own are.
TEST(VerbTable, APackagesCommandsAreCheckedByTheirRow) {
  Registry registry;
  RegisterAllTypes(registry);
  const VerbTable verbs(registry);
  struct Case {
    const char* verb;
    VerbArgs args;
    std::string error;  // empty: it fits
  };
  const Case cases[] = {
      {"drive", {"Player", "to", "Board", "inf"}, "usage: drive REF to REF2 [SECONDS], SECONDS above 0, at most 86400"},
      {"drive", {"Player", "to", "Board", "0"}, "usage: drive REF to REF2 [SECONDS], SECONDS above 0, at most 86400"},
      {"drive", {"Player", "to", "Board", "60"}, ""},
      {"traffic", {"off"}, ""},
      {"traffic", {"on", "now"}, "usage: traffic off | traffic on"},
      {"traffic", {"car", "Mine", "at", "SpawnPos"}, ""},
      {"traffic", {"person", "Walker", "by", "SpawnPos"}, "usage: traffic person NAME at REF"},
      {"traffic", {"bus"}, "usage: traffic off|on|car|person ..."},
  };
  for (const Case& c : cases) EXPECT_EQ(verbs.Check(c.verb, c.args), c.error) << c.verb;
}

}  // namespace
}  // namespace ll
