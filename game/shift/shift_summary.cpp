// The shift's counts and its summary's text.
#include "game/shift/shift_summary.h"

#include <cmath>

namespace ll {

// Adds each delivered call to the shift's totals, from which the summary text is then built.
void ShiftTally::Count(int callStars, int pay) {
  ++calls;
  stars += callStars;
  cash += pay;
  lastStars = callStars;
  lastPay = pay;
}

std::string ShiftSummaryText(const ShiftTally& tally, const ShiftRecord& record) {
  std::string text =
      "Shift over\n\nCalls taken: " + std::to_string(tally.calls) + "\nStars: " + std::to_string(tally.stars);
  if (tally.calls > 0) {
    // The mean in whole tenths, rounded: 14 stars over 3 calls give 46.67, so 47, written as 4.7.
    // No calls would divide by zero, hence the check above.
    const int tenths = int(std::lround(10.0 * tally.stars / tally.calls));
    text += " (" + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " a call)";
  }
  return text + "\nCash earned: " + std::to_string(tally.cash) + "$\nBest shift: " + std::to_string(record.best) + "$" +
         (record.newBest ? ", a new best!" : "");
}

}  // namespace ll
