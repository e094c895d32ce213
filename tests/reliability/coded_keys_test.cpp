// Odd values in the saved codes: a stored code is compared with exact values, so a negative
// number, one past the list, 7 or the largest int matches no branch and changes nothing. One table
// holds every reader of a coded key; each row also proves with a good value that its reader runs.
#include <climits>
#include <iterator>
#include <optional>
#include <regex>
#include <set>

#include "game/state/keys.h"
#include "platform/console/state_dump.h"
#include "tests/reliability/reliability_support.h"

namespace ll::reliability {
namespace {

using Json = nlohmann::json;

// How a reader is reached.
enum class When {
  Starts,  // reads the key when its scene starts: an odd value must act like `like`
  Plays,   // reads it during play: `action` with an odd value must end as `idle` (the same time
           // passing without the reader) does
};

struct Reader {
  std::string name;  // who reads, for messages
  std::string key;
  std::set<int> valid;  // the codes the reader knows
  When when;
  int scene;                              // build index the reader lives in
  std::string setup;                      // Plays: console lines before the key is written
  std::string action;                     // console lines that make the reader read the key
  std::string idle;                       // Plays: the same frames without the reader
  std::optional<int> like;                // Starts: the value whose outcome odd values share (none: never written)
  int good;                               // a value that must make the reader do something
  std::vector<std::string> mirrors = {};  // fields that only hold a copy of the key's value
  // Objects the yardstick may show differently, and what an odd value must leave them as
  // (console expectations), where the reader's own rules say "any other value changes neither".
  std::vector<std::string> loose = {};
  std::string oddChecks = {};
};

// A few frames for what a reader does when its scene starts.
const std::string kSettle = "frames 3\n";
// Every setup ends settled (the ad service started, the board's routines done).
const std::string kPlayer = "spawn Player Player at SpawnPos\nframes 5\nwait 2\n";
// Job 4 taken at the board and the player at its pickup, so the pick button is shown.
const std::string kAtJob4Pickup = kPlayer + "move Player to JobBoard\nframes 3\npress JobButton4\nwait 1\n" +
                                  "move Player to Mission4Obj/Pickup\nframes 3\nexpect active PickPatientBut\n";
const std::string kPatientOnBoard = kAtJob4Pickup + "press PickPatientBut\nwait 3.1\nexpect active DropPatient\n";

std::set<int> Range(int first, int last) {
  std::set<int> values;
  for (int v = first; v <= last; ++v) values.insert(v);
  return values;
}

// The showroom reads ownership when it starts and acts on it when the player moves to the slot:
// 0 shows the buy panel, 1 the play button, any other value neither.
std::vector<Reader> ShowroomReaders() {
  std::vector<Reader> rows;
  for (int slot = 2; slot <= 6; ++slot) {
    std::string moves = kSettle;
    for (int to = 2; to <= slot; ++to) moves += "call @CarSelectMenu Next" + std::to_string(to) + "Vehicle\nframes 3\n";
    const std::string n = std::to_string(slot);
    rows.push_back({"the showroom at slot " + n,
                    keys::kLocked[slot],
                    {0, 1},
                    When::Starts,
                    0,
                    "",
                    moves,
                    "",
                    std::nullopt,
                    1,
                    {keys::kLocked[slot]},
                    {"Canvas/Locked" + n},
                    "expect inactive Canvas/Locked" + n + "\nexpect inactive Canvas/Select" + n + "\n"});
  }
  return rows;
}

// A paint shop reads its code when its panel is first shown: at the start for vehicle 1, and
// after a move back to the vehicle for the others.
std::vector<Reader> PaintShopReaders() {
  std::vector<Reader> rows;
  for (int car = 1; car <= 4; ++car) {
    std::string moves = kSettle;
    for (int to = 2; to <= car + 1; ++to)
      moves += "call @CarSelectMenu Next" + std::to_string(to) + "Vehicle\nframes 3\n";
    moves += "call @CarSelectMenu Back" + std::to_string(car) + "Vehicle\nframes 3\n";
    rows.push_back({"paint shop " + std::to_string(car),
                    keys::kCarColor[car],
                    Range(1, 9),
                    When::Starts,
                    0,
                    "",
                    moves,
                    "",
                    std::nullopt,
                    2,
                    {keys::kCarColor[car]}});
  }
  return rows;
}

std::vector<Reader> Readers() {
  const std::string& settle = kSettle;
  std::vector<Reader> rows = {
      {"the chosen-vehicle placement", keys::kCarSel, Range(1, 6), When::Starts, 1, "", settle, "", std::nullopt, 2},
      // Part of the wallet's rules: any value but 0 keeps the free-cash button hidden.
      {"FreeCash when it starts", keys::kFreeCash, {0, 1}, When::Starts, 1, "", settle, "", 1, 0},
      {"the job board on entering",
       keys::kMissPanel,
       {0, 1},
       When::Plays,
       1,
       kPlayer,
       "move Player to JobBoard\nframes 3\nwait 1\n",
       "frames 3\nwait 1\n",
       std::nullopt,
       0},
      {"PickIt of the pick button", keys::kMission, Range(1, 10), When::Plays, 1, kAtJob4Pickup,
       "press PickPatientBut\nwait 3.1\n", "wait 3.1\n", std::nullopt, 4},
      {"the hospital drop-off", keys::kMission, Range(1, 10), When::Plays, 1, kPatientOnBoard,
       "move Player to DropPatient\nframes 3\nwait 1\n", "frames 3\nwait 1\n", std::nullopt, 4},
      // The in-game options when the driving scene starts: tier, scheme and the two "stored" flags.
      {"the options' graphics tier", keys::kGraphics, Range(1, 3), When::Starts, 1, "", settle, "", std::nullopt, 1},
      {"the options' control scheme", keys::kControls, Range(1, 3), When::Starts, 1, "", settle, "", std::nullopt, 2},
      {"the options' tilt sensitivity", keys::kFirstSensGyro, {0, 1}, When::Starts, 1, "", settle, "", std::nullopt, 1},
      {"the options' button sensitivity",
       keys::kFirstSensBut,
       {0, 1},
       When::Starts,
       1,
       "",
       settle,
       "",
       std::nullopt,
       1},
      {"CheckInterior of the cabin",
       keys::kCam,
       {0, 1, 2},
       When::Plays,
       1,
       "frames 5\nwait 2\n",
       "call @Interior CheckInterior\nframes 3\n",
       "frames 3\n",
       std::nullopt,
       1},
  };
  for (Reader& r : ShowroomReaders()) rows.push_back(std::move(r));
  for (Reader& r : PaintShopReaders()) rows.push_back(std::move(r));
  return rows;
}

// The odd values tried on every reader: the brief's three, the smallest int, one past the list.
std::vector<int> OddValues(const Reader& r) {
  std::set<int> odd = {-1, 7, INT_MAX, INT_MIN, *r.valid.rbegin() + 1};
  for (int v : r.valid) odd.erase(v);
  return {odd.begin(), odd.end()};
}

// What a player could tell apart: the store (without the key under test), which objects exist and
// are shown, their fields, materials, lights and texts, the ads shown, the time scale and the
// number of log lines. Positions are left out (the tests move the player), and so is the way
// there, which follows them, and fields that merely hold a copy of the key.
Json Observable(Engine& engine, const Reader& r) {
  Json j = DumpState(engine);
  j["store"].erase(r.key);
  j.erase("log");
  j.erase("route");
  j["logLines"] = engine.log().total();
  for (Json& o : j["objects"]) {
    const std::string path = o["path"].get<std::string>();
    for (const std::string& loose : r.loose) {
      if (path == loose || path.rfind(loose + "/", 0) == 0) {
        o.erase("active");
        o.erase("activeInHierarchy");
        if (o.contains("ui")) o["ui"].erase("rect");  // a shown element has a place on the screen
      }
    }
    o.erase("position");
    o.erase("euler");
    o.erase("camera");
    // The way there's readouts and lines.
    if (path == "RouteGuide" || path == "Canvas/GuideText" || path == "Canvas/GuideTurnText") {
      o.erase("components");
      o.erase("ui");
    }
    // The gate of its last metres and the arrow at its next turn.
    if (path == "BayGate" || path.rfind("BayGate/", 0) == 0 || path == "RouteTurnArrow" ||
        path == "Canvas/GuideTurnText") {
      o.erase("active");
      o.erase("activeInHierarchy");
    }
    if (path == "BackOnRoad") o.erase("components");  // whether the vehicle could be put back here
    for (Json& c : o["components"])
      for (const std::string& field : r.mirrors) c["fields"].erase(field);
  }
  return j;
}

struct Outcome {
  std::string error;  // a console line that failed
  Json state;
};

// Runs `lines` with `value` under the reader's key (nothing written for none), on a fresh
// in-memory game: before the scene loads for readers at start, after the setup for the others.
Outcome RunReader(const Reader& r, std::optional<int> value, const std::string& lines) {
  auto engine = MakeEngine("");
  Outcome out;
  const std::string scene = "scene " + std::to_string(r.scene) + "\n";
  if (r.when == When::Starts) {
    if (value) engine->store().SetInt(r.key, *value);
    out.error = RunLines(*engine, scene + lines);
  } else {
    out.error = RunLines(*engine, scene + r.setup);
    if (!out.error.empty()) return out;
    if (value) engine->store().SetInt(r.key, *value);
    out.error = RunLines(*engine, lines);
  }
  out.state = Observable(*engine, r);
  return out;
}

void PrintTo(const Reader& r, std::ostream* os) { *os << r.name << " (\"" << r.key << "\")"; }

class CodedKeys : public ::testing::TestWithParam<Reader> {};

TEST_P(CodedKeys, OddValuesMatchNoBranchAndChangeNothing) {
  const Reader& r = GetParam();
  // The yardstick of a value: what the game looks like had the reader matched nothing.
  auto yardstick = [&](int value) {
    Outcome o = r.when == When::Starts ? RunReader(r, r.like, r.action) : RunReader(r, value, r.idle);
    EXPECT_EQ(o.error, "") << r.name << ": the yardstick run failed";
    return o.state;
  };
  Outcome good = RunReader(r, r.good, r.action);
  ASSERT_EQ(good.error, "") << r.name << " with \"" << r.key << "\" = " << r.good;
  ASSERT_TRUE(good.state != yardstick(r.good))
      << r.name << ": the good value " << r.good << " changed nothing, so this row tests nothing";
  for (int v : OddValues(r)) {
    Outcome odd = RunReader(r, v, r.action + r.oddChecks);
    ASSERT_EQ(odd.error, "") << r.name << " with \"" << r.key << "\" = " << v;
    const Json want = yardstick(v);
    EXPECT_TRUE(odd.state == want) << r.name << " with \"" << r.key << "\" = " << v << " changed:\n"
                                   << Json::diff(want, odd.state).dump(1);
  }
}

std::string RowName(const ::testing::TestParamInfo<Reader>& info) {
  std::string name = info.param.key + "_" + std::to_string(info.index);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryReader, CodedKeys, ::testing::ValuesIn(Readers()), RowName);

// The game's sources (game/**.cpp, .h), one text per file.
const std::vector<std::string>& GameSources() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(std::string(LL_SOURCE_DIR) + "/game")) {
      if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
      std::ifstream in(e.path());
      all.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return all;
  }();
  return files;
}

// Whether some game file reads `key` as an int: GetInt on its constant from game/state/keys.h
// (for "locked2".. and "Car1Color".., on the array that holds it), or on a local set from it.
bool GameReads(const std::string& key) {
  std::string constant;
  const std::regex single("inline constexpr const char\\* (k\\w+) = \"" + key + "\";");
  const std::regex array("inline constexpr std::array<const char\\*, \\d+> (k\\w+) = \\{[^}]*\"" + key + "\"");
  for (const std::string& src : GameSources()) {
    std::smatch m;
    if (std::regex_search(src, m, single) || std::regex_search(src, m, array)) constant = m[1];
  }
  if (constant.empty()) return false;
  const std::regex direct("GetInt\\((keys::)?" + constant + "\\b");
  const std::regex local("(\\w+) = keys::" + constant + "\\b");
  for (const std::string& src : GameSources()) {
    if (std::regex_search(src, direct)) return true;
    std::smatch m;
    if (std::regex_search(src, m, local) && src.find("GetInt(" + m[1].str() + ")") != std::string::npos) return true;
  }
  return false;
}

// Every coded key the game names must have a row above, so a reader added later cannot slip by.
TEST(CodedKeysTable, CoversEveryCodedKeyTheGameReads) {
  std::set<std::string> covered;
  for (const Reader& r : Readers()) covered.insert(r.key);
  const std::set<std::string> notCoded = {keys::kCash, keys::kGyroSensivity, keys::kButtonSensivity};
  std::vector<std::string> coded = {keys::kFreeCash,      keys::kMission,      keys::kMissPanel,
                                    keys::kCarSel,        keys::kGraphics,     keys::kControls,
                                    keys::kFirstSensGyro, keys::kFirstSensBut, keys::kCam};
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
