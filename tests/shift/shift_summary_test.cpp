// A shift's end as the summary and the store keep it: the best shift only ever rises and is named
// a new best only when this shift set it, and the summary's stars a call are rounded to tenths.
#include "game/shift/shift_summary.h"

#include <gtest/gtest.h>

#include "game/shift/shift_keys.h"
#include "platform/core/log.h"
#include "platform/store/key_value_store.h"

namespace ll {
namespace {

TEST(ShiftSummaryTest, TheBestShiftOnlyRisesAndEveryEndedShiftCounts) {
  Log log;
  auto store = KeyValueStore::InMemory(log);
  struct Case {
    int cash, best;
    bool newBest;
  };
  for (const Case& c : {Case{120, 120, true}, {80, 120, false}, {120, 120, false}, {0, 120, false}, {200, 200, true}}) {
    SCOPED_TRACE("a shift of " + std::to_string(c.cash) + "$");
    const ShiftRecord record = CountEndedShift(*store, c.cash);
    EXPECT_EQ(record.best, c.best);
    EXPECT_EQ(record.newBest, c.newBest);
    EXPECT_EQ(store->GetInt("shiftBest"), c.best);
  }
  EXPECT_EQ(store->GetInt("shiftsDone"), 5);
  CountDeliveredCall(*store);
  CountDeliveredCall(*store);
  EXPECT_EQ(store->GetInt("callsDone"), 2);
}

TEST(ShiftSummaryTest, TheSummaryNamesCallsStarsCashAndTheBest) {
  ShiftTally tally;
  EXPECT_EQ(ShiftSummaryText(tally, {0, false}),
            "Shift over\n\nCalls taken: 0\nStars: 0\nCash earned: 0$\nBest shift: 0$");
  for (auto [stars, pay] : {std::pair{5, 90}, {4, 80}, {4, 75}}) tally.Count(stars, pay);
  EXPECT_EQ(tally.lastStars, 4);
  EXPECT_EQ(tally.lastPay, 75);
  // 13 stars over 3 calls: 4.33 a call.
  EXPECT_EQ(ShiftSummaryText(tally, {245, true}),
            "Shift over\n\nCalls taken: 3\nStars: 13 (4.3 a call)\nCash earned: 245$\nBest shift: 245$, a new best!");
  EXPECT_TRUE(ShiftSummaryText(tally, {300, false}).ends_with("\nBest shift: 300$"));
}

}  // namespace
}  // namespace ll
