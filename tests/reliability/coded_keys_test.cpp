// Odd values in the saved codes: a stored code is compared with exact values, so a negative
// number, one past the list, 7 or the largest int matches no branch and changes nothing. One table
// holds every reader of a coded key; each row also proves with a good value that its reader runs.
#include <climits>
#include <iterator>
#include <regex>
#include <optional>
#include <set>

#include "platform/console/state_dump.h"
#include "game/state/keys.h"
#include "tests/reliability/reliability_support.h"

namespace ll::reliability {
namespace {

using Json = nlohmann::json;

// How a reader is reached.
enum class When {
  Starts,  // reads the key when its scene starts: the odd value must act like `like`
  Plays,   // reads it during play: running `action` with the odd value must change nothing
};

struct Reader {
  const char* name;         // who reads, for messages
  std::string key;
  std::set<int> valid;      // the codes the reader knows
  When when;
  int scene;                // build index the reader lives in
  std::string setup;        // console lines before the key is written (Plays)
  std::string action;       // console lines that make the reader read the key
  std::optional<int> like;  // Starts: the value whose outcome odd values share (none: never written)
  int good;                 // a value that must make the reader do something
};

// Every setup ends settled (the ad service started, the board's routines done), so that what
// follows the odd value is its effect alone.
const std::string kPlayer = "spawn Player Player at SpawnPos\nframes 5\nwait 2\n";
// Job 4 taken at the board and the player at its pickup, so the pick button is shown.
const std::string kAtJob4Pickup = kPlayer + "move Player to JobBoard\nframes 3\npress JobButton4\nwait 1\n" +
                                  "move Player to Mission4Obj/Pickup\nframes 3\nexpect active PickPatientBut\n";
const std::string kPatientOnBoard = kAtJob4Pickup + "press PickPatientBut\nwait 3.1\nexpect active DropPatient\n";

std::vector<Reader> Readers() {
  std::set<int> jobs, slots;
  for (int j = 1; j <= 10; ++j) jobs.insert(j);
  for (int s = 1; s <= 6; ++s) slots.insert(s);
  return {
      {"the chosen-vehicle placement", keys::kCarSel, slots, When::Starts, 1, "", "frames 3\n", std::nullopt, 2},
      {"FreeCash when it starts", keys::kFreeCash, {0, 1}, When::Starts, 1, "", "frames 3\n", 1, 0},
      {"the job board on entering", keys::kMissPanel, {0, 1}, When::Plays, 1, kPlayer,
       "move Player to JobBoard\nframes 3\nwait 1\n", std::nullopt, 0},
      {"PickIt of the pick button", keys::kMission, jobs, When::Plays, 1, kAtJob4Pickup,
       "press PickPatientBut\nwait 3.1\n", std::nullopt, 4},
      {"the hospital drop-off", keys::kMission, jobs, When::Plays, 1, kPatientOnBoard,
       "move Player to DropPatient\nframes 3\nwait 1\n", std::nullopt, 4},
  };
}

// The odd values tried on every reader: the brief's three, the smallest int, one past the list.
std::vector<int> OddValues(const Reader& r) {
  std::set<int> odd = {-1, 7, INT_MAX, INT_MIN, *r.valid.rbegin() + 1};
  for (int v : r.valid) odd.erase(v);
  return {odd.begin(), odd.end()};
}

// What a player could tell apart: the store (without the key under test), which objects exist and
// are shown, their fields, materials, lights and texts, the ads shown, the time scale and the
// number of log lines. Positions are left out: the tests move the player around.
Json Observable(Engine& engine, const std::string& key) {
  Json j = DumpState(engine);
  j["store"].erase(key);
  j.erase("log");
  j["logLines"] = engine.log().total();
  for (Json& o : j["objects"]) {
    o.erase("position");
    o.erase("euler");
    o.erase("camera");
  }
  return j;
}

struct Outcome {
  std::string error;  // a console line that failed
  Json before, after;
};

// Runs the reader with `value` under its key on a fresh in-memory game.
Outcome RunReader(const Reader& r, std::optional<int> value) {
  auto engine = MakeEngine("");
  Outcome out;
  if (r.when == When::Starts) {
    if (value) engine->store().SetInt(r.key, *value);
    out.error = RunLines(*engine, "scene " + std::to_string(r.scene) + "\n" + r.action);
    out.after = Observable(*engine, r.key);
    return out;
  }
  out.error = RunLines(*engine, "scene " + std::to_string(r.scene) + "\n" + r.setup);
  if (!out.error.empty()) return out;
  engine->store().SetInt(r.key, *value);
  out.before = Observable(*engine, r.key);
  out.error = RunLines(*engine, r.action);
  out.after = Observable(*engine, r.key);
  return out;
}

void PrintTo(const Reader& r, std::ostream* os) { *os << r.name << " (\"" << r.key << "\")"; }

class CodedKeys : public ::testing::TestWithParam<Reader> {};

TEST_P(CodedKeys, OddValuesMatchNoBranchAndChangeNothing) {
  const Reader& r = GetParam();
  // The yardstick: what the reader does when the code means nothing to it.
  Outcome good = RunReader(r, r.good);
  ASSERT_EQ(good.error, "") << r.name << " with \"" << r.key << "\" = " << r.good;
  Json yardstick;
  if (r.when == When::Starts) {
    Outcome like = RunReader(r, r.like);
    ASSERT_EQ(like.error, "");
    yardstick = like.after;
    ASSERT_NE(good.after, yardstick) << r.name << ": the good value " << r.good << " changed nothing, so this row tests nothing";
  } else {
    ASSERT_NE(good.before, good.after) << r.name << ": the good value " << r.good << " changed nothing, so this row tests nothing";
  }
  for (int v : OddValues(r)) {
    Outcome odd = RunReader(r, v);
    ASSERT_EQ(odd.error, "") << r.name << " with \"" << r.key << "\" = " << v;
    const Json& want = r.when == When::Starts ? yardstick : odd.before;
    EXPECT_TRUE(odd.after == want) << r.name << " with \"" << r.key << "\" = " << v << " changed:\n"
                               << Json::diff(want, odd.after).dump(1);
  }
}

std::string RowName(const ::testing::TestParamInfo<Reader>& info) {
  std::string name = info.param.key + "_" + std::to_string(info.index);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryReader, CodedKeys, ::testing::ValuesIn(Readers()), RowName);

// The game's sources (game/**.cpp, .h) as one text.
const std::string& GameSources() {
  static const std::string text = [] {
    std::string all;
    for (const auto& e : fs::recursive_directory_iterator(std::string(LL_SOURCE_DIR) + "/game")) {
      if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
      std::ifstream in(e.path());
      all += std::string(std::istreambuf_iterator<char>(in), {}) + "\n";
    }
    return all;
  }();
  return text;
}

// Whether some game file reads `key` as an int: GetInt on its constant from game/state/keys.h
// (for "locked2".. and "Car1Color".., on the array that holds it).
bool GameReads(const std::string& key) {
  const std::string& src = GameSources();
  std::smatch m;
  std::string constant;
  const std::regex single("inline constexpr const char\\* (k\\w+) = \"" + key + "\";");
  const std::regex array("inline constexpr std::array<const char\\*, \\d+> (k\\w+) = \\{[^}]*\"" + key + "\"");
  if (std::regex_search(src, m, single) || std::regex_search(src, m, array)) constant = m[1];
  if (constant.empty()) return false;
  return std::regex_search(src, std::regex("GetInt\\((keys::)?" + constant + "\\b"));
}

// Every coded key the game names must have a row above, so a reader added later cannot slip by.
TEST(CodedKeysTable, CoversEveryCodedKeyTheGameReads) {
  std::set<std::string> covered;
  for (const Reader& r : Readers()) covered.insert(r.key);
  const std::set<std::string> notCoded = {keys::kCash, keys::kGyroSensivity, keys::kButtonSensivity};
  std::vector<std::string> coded = {keys::kFreeCash,  keys::kMission,  keys::kMissPanel,     keys::kCarSel,
                                    keys::kGraphics,  keys::kControls, keys::kFirstSensGyro, keys::kFirstSensBut,
                                    keys::kCam};
  for (const char* k : keys::kLocked)
    if (k) coded.push_back(k);
  for (const char* k : keys::kCarColor)
    if (k) coded.push_back(k);
  // A key is read once some file of the game compares it; rows are owed for those only.
  for (const std::string& key : coded) {
    ASSERT_FALSE(notCoded.count(key));
    if (GameReads(key)) {
      EXPECT_TRUE(covered.count(key)) << "\"" << key << "\" is read by the game but has no row";
    }
  }
}

}  // namespace
}  // namespace ll::reliability
