// The test console as QA uses it: the lifeline binary run on small scripts against the game's
// own scenes. Script errors exit 2 naming the line, failed expectations exit 1 naming line,
// expected and found, and every run ends with "N passed, M failed" alone on a line.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/key_value_store.h"
#include "tests/common/run_program.h"

namespace ll {
namespace {

namespace fs = std::filesystem;

// What one run of the binary left behind. The exit code stays -1 unless the program ended by
// itself, a value no case expects.
struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

// One row of a test's table. The rows are brace lists filled by position, so a field added or
// moved here shifts the meaning of every row below.
struct Case {
  const char* what;
  std::string script;
  int exitCode;
  std::string summary;                // the last line of the standard output
  // Each part is searched for separately, in any order; an empty list leaves only the exit code
  // and the summary to be checked.
  std::vector<std::string> mentions;  // parts of the output (standard output and errors)
};

// GoogleTest builds a new fixture for each TEST_F, so each test gets a folder of its own, and
// scripts, stores and captured output all live in it.
class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() {
    // mkdtemp writes the generated name over the six X's in place, so the pattern has to be a
    // modifiable string and not a temporary.
    std::string pattern = (fs::temp_directory_path() / "ll-console-test-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  // Links are removed as links, not followed, so the order in which a store and the links to it go
  // does not matter.
  ~ConsoleTest() override { fs::remove_all(dir_); }

  // Runs the script on a fresh store of its own.
  Outcome Script(const std::string& text) {
    // The counter is static, so it runs on across the tests of this program. The first call uses
    // run1.script, run1.db, run1.out and run1.err, the next run2, so a second script in the same
    // test never finds the first one's store.
    static int n = 0;
    std::string base = dir_ + "/run" + std::to_string(++n);
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // program below opens the script.
    std::ofstream(base + ".script") << text;
    // The fixed seed makes a run repeat. Output and errors go to separate files, so that an error
    // line cannot end up after the summary that LastLine looks for.
    int status = testing_support::RunProgram(
        {LL_BINARY, "--headless", "--seed", "1", "--script", base + ".script", "--store", base + ".db"}, base + ".out",
        base + ".err");
    Outcome r;
    // A run killed by a signal has no exit code and gives -1, as does one that RunProgram could
    // not start, since its -1 does not count as a normal exit either.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(base + ".out");
    r.err = Slurp(base + ".err");
    return r;
  }
  // A file that is missing or empty gives an empty string: the failed insertion only marks the
  // stringstream, whose text can still be read.
  static std::string Slurp(const std::string& path) {
    std::stringstream s;
    s << std::ifstream(path).rdbuf();
    return s.str();
  }
  // Drops all newlines at the end, then takes what follows the last one left: "a\n1 passed, 0
  // failed\n" gives "1 passed, 0 failed". Text of a single line comes back whole, and empty text
  // stays empty.
  static std::string LastLine(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.back() == '\n') t.pop_back();
    return t.substr(t.rfind('\n') == std::string::npos ? 0 : t.rfind('\n') + 1);
  }

  // Runs each case's script on a store of its own and checks its exit code, its summary line and
  // what its output mentions.
  void ExpectOutcomes(const std::vector<Case>& cases) {
    // The checks are EXPECTs, so a failing case does not keep the later ones from running, and the
    // trace adds the case's name to each failure.
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Outcome r = Script(c.script);
      EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
      EXPECT_EQ(LastLine(r.out), c.summary) << r.out;
      for (auto& m : c.mentions)
        EXPECT_NE((r.out + r.err).find(m), std::string::npos) << r.out << r.err << "\n  lacks: " << m;
    }
  }

  std::string dir_;
};

// `line` written `times` times over.
std::string Repeated(const std::string& line, int times) {
  std::string lines;
  for (int i = 0; i < times; ++i) lines += line;
  return lines;
}

// Expectations: a script whose expectations all hold exits 0; a failed one names its line, what
// was expected and what was found, and the script goes on.
TEST_F(ConsoleTest, ScriptsThatHoldExit0AndFailedExpectationsGoOnAndExit1) {
  // The summaries count scene commands and presses along with expectations, but not set: the first
  // case passes 3 with one scene and two expectations, while the stored-key case has one failed
  // and one passed expectation and its set adds nothing.
  ExpectOutcomes({
      {"all expectations hold",
       "scene 1\nexpect int Cash 0\nexpect text MoneyText \"0$\"\n",
       0,
       "3 passed, 0 failed",
       {}},
      {"failed expectation goes on",
       "scene 1\nexpect int Cash 5\nexpect text MoneyText \"7$\"\nexpect int Cash 0\n",
       1,
       "2 passed, 2 failed",
       {"line 2: expected Cash = 5, found 0", "line 3: expected MoneyText showing \"7$\", found \"0$\""}},
      {"press on a hidden button",
       "scene 1\npress DropPatient\npress PickPatientBut\n",
       1,
       "1 passed, 2 failed",
       {"line 2", "line 3", "hidden"}},
      {"press on a missing object",
       "scene 1\npress LaunchButton\n",
       1,
       "1 passed, 1 failed",
       {"line 2", "no such object"}},
      {"a key written with 0 is stored",
       "set int Cash 0\nexpect stored Cash no\nexpect stored mission no\n",
       1,
       "1 passed, 1 failed",
       {"line 2: expected Cash never written, found written"}},
      {"log expectation",
       "scene 1\nexpect log error \"Nothing went wrong.\"\n",
       1,
       "1 passed, 1 failed",
       {"line 2", "error line \"Nothing went wrong.\"", "Interstitial ad not ready"}},
  });
}

// Script errors stop the run with exit 2, naming the line and what is wrong there.
TEST_F(ConsoleTest, ScriptErrorsExit2NamingTheLine) {
  ExpectOutcomes({
      {"unknown command",
       "scene 1\n\nfly to the moon\n",
       2,
       "0 passed, 0 failed",
       {"line 3", "unknown command \"fly\""}},
      {"unknown expectation", "expect colour Car red\n", 2, "0 passed, 0 failed", {"line 1", "unknown expectation"}},
      {"wrong arguments", "scene 1\nframes many\n", 2, "0 passed, 0 failed", {"line 2", "usage: frames N [DT]"}},
      {"missing arguments",
       "# comment\ncall Missions\n",
       2,
       "0 passed, 0 failed",
       {"line 2", "usage: call REF OP [INT]"}},
      {"unterminated quote", "expect text MoneyText \"0$\n", 2, "0 passed, 0 failed", {"line 1", "unterminated quote"}},
      {"unknown REF",
       "scene 1\nexpect active NoSuchPanel\nexpect int Cash 0\n",
       2,
       "1 passed, 0 failed",
       {"line 2", "unknown REF \"NoSuchPanel\""}},
      {"unknown tag REF", "scene 1\nmove #Nobody to SpawnPos\n", 2, "1 passed, 0 failed", {"line 2", "#Nobody"}},
      {"unknown type REF", "scene 1\ncall @Jetpack Fly\n", 2, "1 passed, 0 failed", {"line 2", "@Jetpack"}},
      {"unknown operation", "scene 1\ncall Missions Teleport\n", 2, "1 passed, 0 failed", {"line 2", "\"Teleport\""}},
      {"unknown field",
       "scene 1\nexpect field GameManager Wallet 3\n",
       2,
       "1 passed, 0 failed",
       {"line 2", "\"Wallet\""}},
      {"field value of the wrong kind",
       "scene 1\nset GameManager Money lots\n",
       2,
       "1 passed, 0 failed",
       {"line 2", "\"lots\""}},
      {"no such scene", "scene 9\n", 2, "0 passed, 0 failed", {"line 1", "no scene 9"}},
      {"dump that cannot be written",
       "scene 1\ndump /dev/full\n",
       2,
       "1 passed, 0 failed",
       {"line 2", "cannot write /dev/full"}},
  });
}

// Numbers a command takes (seconds, counts, places, angles, sizes, field values) are finite and in
// range, checked before anything runs; a post is at least as tall as it is wide.
TEST_F(ConsoleTest, NumbersOutOfRangeAreRefusedBeforeAnythingRuns) {
  ExpectOutcomes({
      {"frame time not a number", "scene 1\nframes 5 nan\n", 2, "0 passed, 0 failed", {"line 2", "DT from 0 to 3600"}},
      {"negative frame time", "frames 5 -1\n", 2, "0 passed, 0 failed", {"line 1", "DT from 0 to 3600"}},
      {"frame time out of range", "frames 5 1e30\n", 2, "0 passed, 0 failed", {"line 1", "DT from 0 to 3600"}},
      {"wait that overflows the frame count",
       "wait 40000000\n",
       2,
       "0 passed, 0 failed",
       {"line 1", "S from 0 to 86400"}},
      {"wait of no number", "wait inf\n", 2, "0 passed, 0 failed", {"line 1", "S from 0 to 86400"}},
      {"ad duration not a number", "ads duration nan\n", 2, "0 passed, 0 failed", {"line 1", "S from 0 to 3600"}},
      {"negative ad duration", "ads duration -1\n", 2, "0 passed, 0 failed", {"line 1", "S from 0 to 3600"}},
      {"time scale of no number", "scene 1\ntimescale inf\n", 2, "0 passed, 0 failed", {"line 2", "V from 0 to 100"}},
      {"frames for 60 hours", "frames 2147483647\n", 2, "0 passed, 0 failed", {"line 1", "N from 0 to 5184000"}},
      {"a move to no place",
       "scene 1\nspawn Player Player at SpawnPos\nmove #Player nan 0 0\n",
       2,
       "0 passed, 0 failed",
       {"line 3", "X Y Z from -10000 to 10000"}},
      {"a turn by no angle",
       "scene 1\nturn SpawnPos 0 nan 0\n",
       2,
       "0 passed, 0 failed",
       {"line 2", "angles from -3600 to 3600"}},
      {"a field past a float",
       "scene 1\nset @RewardedVideo rewardWait 1e39\n",
       2,
       "1 passed, 0 failed",
       {"line 2", "rewardWait: expected a finite number"}},
      {"a float past a float",
       "set float gyrosensivity 1e39\n",
       2,
       "0 passed, 0 failed",
       {"line 1", "usage: set float KEY V"}},
      {"obstacle of no height", "block Kerb 0 0 0 8 0 2\n", 2, "0 passed, 0 failed", {"line 1", "0.01 to 500 metres"}},
      {"obstacle size not a number", "block Kerb 0 0 0 8 nan 2\n", 2, "0 passed, 0 failed", {"line 1", "usage: block"}},
      {"post wider than it is tall", "post Pole 0 0 0 1 1\n", 2, "0 passed, 0 failed", {"line 1", "usage: post"}},
  });
}

// Traffic cars, rigid bodies and colliders past what the scene takes stop the script there.
TEST_F(ConsoleTest, TheScenesLimitsStopTheScriptAtTheCommandThatPassesThem) {
  // The spawn and block cases name neither line nor limit, so they hold for any limit their 300
  // and 4100 commands pass. The traffic case is exact and has to change with its limit.
  ExpectOutcomes({
      {"traffic cars past the limit",
       "scene 1\ntraffic off\n" +
           [] {
             std::string lines;
             for (int i = 0; i < 101; ++i) lines += "traffic car Car" + std::to_string(i) + " at SpawnPos\n";
             return lines;
           }(),
       2,
       "1 passed, 0 failed",
       {"line 103", "already has 100 traffic cars, the most it takes is 100"}},
      {"spawns past the scene's body limit",
       "scene 1\n" + Repeated("spawn Box Box at SpawnPos\n", 300),
       2,
       "1 passed, 0 failed",
       {"spawn", "rigid bodies"}},
      {"obstacles past the scene's collider limit",
       "scene 1\n" + Repeated("block Kerb 0 0 0 1 1 1\n", 4100),
       2,
       "1 passed, 0 failed",
       {"block", "colliders"}},
  });
}

// A stored key that is not valid UTF-8 is dumped with its bad bytes replaced, and the run goes on.
TEST_F(ConsoleTest, DumpOfAKeyThatIsNotUtf8ReplacesItsBadBytes) {
  std::string file = dir_ + "/state.json";
  // The bytes ff and fe never occur in UTF-8. The dump without a file is there to show that such a
  // key does not stop that form either, and that the summary still comes last.
  Outcome r = Script("set int \"bad\xff\xfekey\" 7\ndump " + file + "\ndump\nexpect int Cash 0\n");
  // An ASSERT, because parsing a dump that was never written would throw and hide the program's
  // own output.
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  auto j = nlohmann::json::parse(std::ifstream(file));
  // Each bad byte becomes one U+FFFD, which is ef bf bd in UTF-8, so two of them stand between
  // "bad" and "key".
  EXPECT_EQ(j["store"]["bad\xef\xbf\xbd\xef\xbf\xbdkey"], nlohmann::json({{"int", 7}})) << j["store"].dump();
  EXPECT_EQ(LastLine(r.out), "1 passed, 0 failed");
}

// Command lines that cannot work exit 2 with a line saying why, and never touch the player's
// own store.
TEST_F(ConsoleTest, UnusableCommandLinesExitWith2AndLeaveThePlayersStoreAlone) {
  const std::string script = dir_ + "/ok.script";
  std::ofstream(script) << "expect int Cash 0\n";
  const std::string held = dir_ + "/held.db";
  Log log;
  log.SetEcho(false);
  // This has to stay open until the loop below is done, since the three cases about a store in use
  // depend on it. It also comes before the links, because a hard link needs an existing file.
  auto other = KeyValueStore::Open(held, log);  // another game holding this store
  const std::string heldSymlink = dir_ + "/symlink.db", heldHardlink = dir_ + "/hardlink.db", pipe = dir_ + "/pipe.db";
  ASSERT_EQ(symlink(held.c_str(), heldSymlink.c_str()), 0);
  ASSERT_EQ(link(held.c_str(), heldHardlink.c_str()), 0);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied before setenv, which may invalidate the pointer getenv returned; after that oldXdg only
  // tells whether the variable was set at all.
  const std::string saved = oldXdg ? oldXdg : "";
  // RunProgram hands this process's environment to the program, so a default store would now land
  // in the test's folder instead of the real one.
  setenv("XDG_DATA_HOME", (dir_ + "/player").c_str(), 1);
  struct Line {
    const char* what;
    std::vector<std::string> args;
    std::string mention;
  };
  // Both links lead to the same file as the held store, so comparing path names would not find the
  // conflict. The message is still expected to name the path as it was given.
  const std::vector<Line> lines = {
      {"an empty --store", {"--store", "", "--script", script}, "--store needs a file, not an empty name"},
      {"a --store that is a folder", {"--store", dir_, "--script", script}, "not the folder"},
      {"a --script that is a folder", {"--store", dir_ + "/s.db", "--script", dir_}, "is a folder, not a script"},
      {"a store another game holds", {"--store", held, "--script", script}, held + " is in use by another game"},
      {"that store through a symbolic link",
       {"--store", heldSymlink, "--script", script},
       heldSymlink + " is in use by another game"},
      {"that store through a hard link",
       {"--store", heldHardlink, "--script", script},
       heldHardlink + " is in use by another game"},
      {"a store that cannot be locked",
       {"--store", pipe, "--script", script},
       pipe + " cannot be locked (is not a regular file)"},
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(l.what);
    std::vector<std::string> args = {LL_BINARY, "--headless"};
    args.insert(args.end(), l.args.begin(), l.args.end());
    // Each run truncates both files, so a message from the case before cannot satisfy this one.
    int status = testing_support::RunProgram(args, dir_ + "/out", dir_ + "/err");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    std::string err = Slurp(dir_ + "/err");
    EXPECT_NE(err.find(l.mention), std::string::npos) << err;
  }
  // A variable that was not set before is removed again, since an empty value is not the same as
  // none.
  if (oldXdg)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  // The folder started empty, so the file can exist only if one of the runs created it.
  EXPECT_FALSE(fs::exists(dir_ + "/player/lifeline/progress.db")) << "the player's store was touched";
}

TEST_F(ConsoleTest, DumpHoldsTheDocumentedKeys) {
  std::string file = dir_ + "/state.json";
  // Cash is stored before the scene loads, so that the wallet checked below starts from 25 and not
  // from nothing.
  Outcome r = Script("set int Cash 25\nset float gyrosensivity 0.5\nscene 1\ndump " + file + "\n");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  auto j = nlohmann::json::parse(std::ifstream(file));
  // Keys are tested with contains first, because [] on a json object that is not const adds a
  // missing key as null.
  for (const char* key : {"scene", "timeScale", "quality", "store", "objects", "log", "ads"})
    EXPECT_TRUE(j.contains(key)) << key;
  EXPECT_EQ(j["scene"], 1);
  EXPECT_EQ(j["store"]["Cash"], nlohmann::json({{"int", 25}}));
  EXPECT_FLOAT_EQ(j["store"]["gyrosensivity"]["float"].get<float>(), 0.5f);
  for (const char* key : {"initialised", "shows", "bannerShown", "bannerPosition"})
    EXPECT_TRUE(j["ads"].contains(key)) << key;

  // Points into j, so j must not change its objects while this is in use.
  const nlohmann::json* wallet = nullptr;
  for (auto& o : j["objects"]) {
    for (const char* key : {"name", "path", "active", "activeInHierarchy", "tag", "position", "euler", "components"})
      ASSERT_TRUE(o.contains(key)) << key << " of " << o.dump();
    EXPECT_EQ(o["position"].size(), 3u);
    if (o["name"] == "GameManager") wallet = &o;
  }
  ASSERT_NE(wallet, nullptr);
  // The check relies on order: the Cash component has to be the first one dumped for GameManager.
  const auto& cash = (*wallet)["components"][0];
  EXPECT_EQ(cash["type"], "Cash");
  EXPECT_EQ(cash["fields"]["Money"], 25);
  EXPECT_EQ(cash["fields"]["MoneyText"], "Canvas/MoneyText") << "a field holding an object holds its path";
  // An ASSERT, since the next line reads the first entry.
  ASSERT_FALSE(j["log"].empty());
  EXPECT_TRUE(j["log"][0].contains("level") && j["log"][0].contains("text"));
}

}  // namespace
}  // namespace ll
