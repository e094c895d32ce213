// The traffic's tunables as scene data: the game's own row loads, a bad row stops the load with
// the file, the table, the row and the field named, and a town without exactly one row of numbers
// stays empty with the traffic's object named.
#include "game/traffic/traffic_tuning.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/register_game_types.h"
#include "game/traffic/traffic_manager.h"
#include "tests/common/scratch_scene.h"

namespace ll {
namespace {

constexpr const char* kGameFile = "driving/traffic_tuning.json";

// Parses the file anew on each call, so a case can spoil its row without touching the next one's.
// The row is returned by value because the parsed document is a temporary that is gone once the
// function returns.
Json GameRow() {
  std::ifstream in(std::filesystem::path(LL_DATA_DIR) / kGameFile);
  return Json::parse(in)["tables"][kTrafficTable][0];
}

class TrafficTuningTest : public ::testing::Test {
 protected:
  // Keeps the outcome in loaded_ instead of asserting it, since the bad rows are meant to fail.
  // The engine is fetched after the load, so a test may use engine_ only once it has called this.
  void Load(const Json& tables, const Json& objects = Json::array()) {
    loaded_ = scratch_.Load(tables, objects, RegisterAllTypes);
    engine_ = &scratch_.engine();
  }
  // GoogleTest runs this after each test, and the looping tests also call it between cases, so
  // after their last case the scratch scene is reset twice in a row.
  void TearDown() override { scratch_.Reset(); }

  ScratchScene scratch_;
  Engine* engine_ = nullptr;
  bool loaded_ = false;
};

TEST_F(TrafficTuningTest, TheGamesRowLoadsWithMoreTrafficOnEachHigherTier) {
  Load({{kTrafficTable, {GameRow()}}});
  ASSERT_TRUE(loaded_);
  const TrafficTuning* t = TrafficTuningOf(*engine_->scene());
  ASSERT_NE(t, nullptr);
  // Starts at 1 to compare each tier with the one below it: 1 with 0, then 2 with 1. Equal numbers
  // fail too.
  for (size_t tier = 1; tier < 3; ++tier) {
    EXPECT_GT(t->carsByQuality[tier], t->carsByQuality[tier - 1]);
    EXPECT_GT(t->pedestriansByQuality[tier], t->pedestriansByQuality[tier - 1]);
  }
  EXPECT_FLOAT_EQ(t->leftTurnGap, 4.5f) << "a fraction reads as the number written";
}

TEST_F(TrafficTuningTest, BadRowStopsTheLoadNamingFileTableRowAndField) {
  // Each case spoils one thing in a row that otherwise loads, so the refusal can only come from
  // that. `mentions` is matched as a substring and may be just part of the message.
  const struct {
    const char* what;
    std::function<void(Json&)> spoil;
    const char* mentions;
  } cases[] = {
      {"missing field", [](Json& r) { r.erase("hornReach"); }, "the traffic gives its \"hornReach\""},
      {"unknown field",
       [](Json& r) {
         r["busesByQuality"] = {1, 2, 3};
       },
       "unknown key \"busesByQuality\""},
      {"text for a number", [](Json& r) { r["roadKmh"] = "fast"; }, "\"roadKmh\": expected a number"},
      // A reach divides the hum's and the horn's level: zero would make them NaN.
      {"reach of nothing", [](Json& r) { r["humReach"] = 0; }, "\"humReach\": expected a number above 0, at most 1000"},
      {"share above one", [](Json& r) { r["humShare"] = 1.5; }, "\"humShare\": expected 0 to 1"},
      {"backwards in time", [](Json& r) { r["hornAfter"] = -1; }, "\"hornAfter\": expected 0 to 600"},
      {"two tiers",
       [](Json& r) {
         r["carsByQuality"] = {12, 24};
       },
       "\"carsByQuality\": expected three whole numbers"},
      {"half a person", [](Json& r) { r["pedestriansByQuality"][1] = 2.5; }, "\"pedestriansByQuality\""},
      {"a town of cars", [](Json& r) { r["carsByQuality"][2] = 100000; }, "from 0 to 100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Json bad = GameRow();
    c.spoil(bad);
    Load({{kTrafficTable, {bad}}});
    EXPECT_FALSE(loaded_);
    // The refusal has to be the last line logged. This refers into the engine's log, so it is read
    // before the reset below.
    const std::string& line = engine_->log().lines().back().text;
    // Rows are counted from 1 in the message: the table's only row, index 0, is "row 1".
    for (const char* part : {"test.json", "tables.traffic", "row 1", c.mentions})
      EXPECT_NE(line.find(part), std::string::npos) << line << "\n  lacks: " << part;
    TearDown();
  }
}

TEST_F(TrafficTuningTest, TrafficWithoutOneRowOfNumbersStaysEmptyAndIsNamed) {
  const Json traffic = {{{"name", "Town"}, {"components", {{{"type", "TrafficManager"}}}}}};
  // No row at all, then two rows: both scenes load, and it is the manager that has to refuse them.
  for (const Json& tables : {Json::object(), Json{{kTrafficTable, {GameRow(), GameRow()}}}}) {
    SCOPED_TRACE(tables.dump().substr(0, 40));
    Load(tables, traffic);
    ASSERT_TRUE(loaded_);
    // Half a second of frames, so that the manager gets to run before its warning and its counts
    // are checked.
    for (int i = 0; i < 30; ++i) engine_->Frame(1.0f / 60);
    bool named = false;
    for (const LogLine& line : engine_->log().lines())
      named |= line.level == LogLevel::Warning && line.text.find("Town") != std::string::npos &&
               line.text.find("\"traffic\" table") != std::string::npos;
    EXPECT_TRUE(named);
    const auto* manager = engine_->scene()->FindFirstOfType<TrafficManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->cars, 0);
    EXPECT_EQ(manager->pedestrians, 0);
    TearDown();
  }
}

}  // namespace
}  // namespace ll
