// The calls table: every row of the game's own data reads, both priorities are there, and a row
// that is wrong is refused naming the row and the key.
#include "game/shift/call_table.h"

#include <gtest/gtest.h>

#include <any>
#include <fstream>

#include "platform/core/registry.h"

namespace ll {
namespace {

// The table is registered once, by the lambda on the first call, and later calls return the same
// pointer. The registry is static too, so it outlives every use of that pointer.
const TableInfo& CallsTable() {
  static Registry registry;
  static const TableInfo* table = [] {
    RegisterCallTable(registry);
    return registry.FindTable("calls");
  }();
  return *table;
}

TEST(CallTable, TheGamesCallsAreUrgentAndRoutineAndUrgentOnesFallFaster) {
  const Json rows = Json::parse(std::ifstream(std::string(LL_DATA_DIR) + "/driving/shift.json"))["tables"]["calls"];
  std::any read;
  ASSERT_EQ(CallsTable().read(rows, read), "");
  const auto& calls = std::any_cast<std::vector<CallKind>&>(read);
  // Both start outside the 0 to 100 that a row's lossPerMinute may hold, so a value still
  // unchanged after the loop means no call of that priority was read.
  float slowestUrgent = 1e9f, fastestRoutine = -1;
  for (const CallKind& c : calls) {
    EXPECT_FALSE(c.complaint.empty());
    if (c.urgent)
      slowestUrgent = std::min(slowestUrgent, c.lossPerMinute);
    else
      fastestRoutine = std::max(fastestRoutine, c.lossPerMinute);
  }
  // These two checks come before the comparison because -1 or 1e9 left in place would let it pass
  // with a priority absent.
  ASSERT_GE(fastestRoutine, 0) << "no routine call";
  ASSERT_LT(slowestUrgent, 1e9f) << "no urgent call";
  EXPECT_LT(fastestRoutine, slowestUrgent);
}

TEST(CallTable, AWrongRowIsRefusedByName) {
  const Json good = {{"complaint", "Fall"}, {"priority", "routine"}, {"startCondition", 90}, {"lossPerMinute", 2}};
  const struct {
    const char* key;
    Json value;  // null: the key left out
    const char* error;
  } cases[] = {
      {"complaint", nullptr, "row 1: \"complaint\": expected a text"},
      {"complaint", "", "row 1: \"complaint\": expected a text"},
      {"priority", "soon", "row 1: \"priority\": expected \"urgent\" or \"routine\""},
      {"priority", nullptr, "row 1: \"priority\": expected \"urgent\" or \"routine\""},
      {"startCondition", 101, "row 1: \"startCondition\": expected 0 to 100"},
      {"lossPerMinute", -1, "row 1: \"lossPerMinute\": expected 0 to 100"},
      {"lossPerMinute", "fast", "row 1: \"lossPerMinute\": expected a number"},
      {"colour", 1, "row 1: unknown key \"colour\""},
      {"startCondition", nullptr, ""},
  };
  // Each case changes one key of a fresh copy of the good row, so the error can come from that key
  // alone. The last case expects no error: startCondition may be left out.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value.dump());
    Json row = good;
    if (c.value.is_null())
      row.erase(c.key);
    else
      row[c.key] = c.value;
    std::any read;
    // The row is wrapped in an array of one, and errors count rows from 1, hence "row 1".
    EXPECT_EQ(CallsTable().read(Json::array({row}), read), c.error);
  }
}

}  // namespace
}  // namespace ll
