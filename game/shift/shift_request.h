// A shift asked for before the driving scene opens: by the garage's "Start a shift" (which plays
// the chosen vehicle as its play button does) or by the command line, for every drive of the run.
// Kept in the run's state, not in the store: a shift never outlives the program.
#pragma once

namespace ll {

struct ShiftRequest {
  int minutes = 0;          // 0: none asked for
  bool everyDrive = false;  // asked again of each driving scene that opens (the command line's)
};

}  // namespace ll
