// The checks a row of the console's verb table makes of a command's words, and the rows a
// package adds of its own. (The whole table against docs/console.md: tests/world.)
#include "platform/console/verb_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/console/console.h"
#include "platform/engine/engine.h"
#include "tests/common/test_engine.h"

namespace ll {
namespace {

// Holds a command's words against the row for its verb by comparing the exact text Check returns,
// which is empty when the words fit. The first test sends a list of verbs and words through a
// table built from an empty Registry, so only the console's own rows take part. The second starts
// an engine with the types of AddBankVerb and follows one added row through checking, parsing and
// running, down to the engine's store and the console's error stream.
TEST(VerbTable, CommandsAreCheckedByTheirRow) {
  struct Case {
    const char* verb;
    VerbArgs args;
    std::string error;  // empty: it fits
  };
  // Limits are tried on both sides: 5184000 frames fit and 5184001 do not. The nan rows matter
  // because nan is a word the standard number conversions accept, and it fails every ordered
  // comparison, so a check written as "below the minimum or above the maximum" would let it pass.
  const Case cases[] = {
      {"frames", {"10", "0.02"}, ""},
      {"frames", {"10", "nan"}, "usage: frames N [DT], N from 0 to 5184000, DT from 0 to 3600 seconds"},
      {"frames", {"5184000"}, ""},
      {"frames", {"5184001"}, "usage: frames N [DT], N from 0 to 5184000, DT from 0 to 3600 seconds"},
      {"timescale", {"100"}, ""},
      {"timescale", {"inf"}, "usage: timescale V, V from 0 to 100"},
      {"timescale", {"1e3"}, "usage: timescale V, V from 0 to 100"},
      {"move", {"Player", "nan", "0", "0"}, "usage: move REF to REF2 | move REF X Y Z, X Y Z from -10000 to 10000"},
      {"move", {"Player", "0", "-inf", "0"}, "usage: move REF to REF2 | move REF X Y Z, X Y Z from -10000 to 10000"},
      {"turn", {"Player", "0", "nan", "0"}, "usage: turn REF PITCH HEADING ROLL, angles from -3600 to 3600 degrees"},
      {"slide", {"Slider", "nan"}, "usage: slide REF V"},
      {"expect", {"float", "Cash", "1", "nan"}, "usage: expect float KEY V [TOL]"},
      // The store and operations take every value their kind holds, for the edge cases of odd codes.
      {"set", {"int", "carsel", "-2147483648"}, ""},
      {"set", {"float", "gyrosensivity", "-3.4e38"}, ""},
      {"set", {"float", "gyrosensivity", "nan"}, "usage: set float KEY V"},
      {"call", {"Options", "SetMobileController", "-1"}, ""},
      {"call", {"Options", "SetMobileController", "2147483647"}, ""},
      {"move", {"Player", "1", "2"}, "usage: move REF to REF2 | move REF X Y Z, X Y Z from -10000 to 10000"},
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
  // Braces are needed: with round brackets this would declare a function. The Registry is a
  // temporary that is gone after this statement, so the table must not lean on it in the loop
  // below.
  const VerbTable verbs{Registry()};
  for (const Case& c : cases) EXPECT_EQ(verbs.Check(c.verb, c.args), c.error) << c.verb;
}

// A package's own verb: `bank N` stores N under "bank", and stops the script on a negative N.
void AddBankVerb(Registry& registry) {
  registry.AddVerbs([] {
    // The first lambda decides whether the words fit, the second runs the command. "five" fails
    // the first and gets the usage line; "-1" is an integer and passes, so its sign is left to the
    // second.
    return std::vector<VerbRow>{{"bank",
                                 {},
                                 {"bank N"},
                                 "",
                                 [](const VerbArgs& a) { return a.size() == 1 && IsInt(a[0]); },
                                 [](Console& console, const ScriptCommand& c) {
                                   // std::stoi throws on a word that is no number, so this relies
                                   // on the row's check having accepted the word.
                                   const int n = std::stoi(c.args[0]);
                                   // Stop has to leave the lambda here, since nothing else keeps a
                                   // negative n out of the store.
                                   if (n < 0) Console::Stop("bank: nothing below 0");
                                   console.engine().store().SetInt("bank", n);
                                 }}};
  });
}

TEST(VerbTable, APackagesRowsAreCheckedAndRunLikeTheConsolesOwn) {
  auto engine = StartTestEngine({.dataDir = LL_DATA_DIR, .types = AddBankVerb});
  std::ostringstream out, err;
  Console console(*engine, out, err);
  // A table made from another Registry does not know the verb: added rows belong to the Registry
  // they were given to.
  EXPECT_EQ(VerbTable(Registry()).Check("bank", {"5"}), "unknown command \"bank\"");
  EXPECT_EQ(console.verbs().Check("bank", {"five"}), "usage: bank N");
  EXPECT_EQ(console.verbs().Check("frames", {"1"}), "");  // the console's own rows stay

  // All three lines parse, because -1 is refused only when it runs.
  ParsedScript script = ParseScript("bank 7\nbank -1\nbank 9\n", console.verbs());
  ASSERT_EQ(script.error, "");
  EXPECT_EQ(console.Run(script.commands), 2);
  // The 7 of the first line stays and the 9 of the third never arrives, so the script stopped at
  // the second line instead of skipping it.
  EXPECT_EQ(engine->store().GetInt("bank"), 7);
  EXPECT_EQ(err.str(), "line 2: bank: nothing below 0\n");
}

}  // namespace
}  // namespace ll
