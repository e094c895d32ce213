// The shift's own stored keys, beside the saved keys of the game and read by none of its other
// parts: "callsDone" (calls delivered, over every shift), "shiftsDone" (shifts ended) and
// "shiftBest" (the most cash one shift earned).
#pragma once

namespace ll {

class KeyValueStore;

// Where a shift that just ended stands.
struct ShiftRecord {
  int best = 0;          // the best shift's cash, this one counted
  bool newBest = false;  // this shift set it
};

// One more call delivered.
void CountDeliveredCall(KeyValueStore& store);
// One more shift ended, having earned `cash`.
ShiftRecord CountEndedShift(KeyValueStore& store, int cash);

}  // namespace ll
