// What a shift has done so far, and the summary panel's words at its end.
#pragma once

#include <string>

#include "game/shift/shift_keys.h"

namespace ll {

struct ShiftTally {
  int calls = 0;  // delivered
  int stars = 0;
  int cash = 0;
  int lastStars = 0, lastPay = 0;  // what the last delivered call earned

  void Count(int callStars, int pay);
};

// "Shift over", the calls taken, the stars (with their mean a call), the cash earned and the
// best shift.
std::string ShiftSummaryText(const ShiftTally& tally, const ShiftRecord& record);

}  // namespace ll
