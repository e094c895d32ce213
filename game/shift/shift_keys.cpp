// Counting calls and shifts in the store, each write at once.
#include "game/shift/shift_keys.h"

#include "game/state/keys.h"
#include "platform/store/key_value_store.h"

namespace ll {

void CountDeliveredCall(KeyValueStore& store) { store.SetInt(keys::kCallsDone, store.GetInt(keys::kCallsDone) + 1); }

ShiftRecord CountEndedShift(KeyValueStore& store, int cash) {
  store.SetInt(keys::kShiftsDone, store.GetInt(keys::kShiftsDone) + 1);
  const bool best = cash > store.GetInt(keys::kShiftBest);
  if (best) store.SetInt(keys::kShiftBest, cash);
  return {store.GetInt(keys::kShiftBest), best};
}

}  // namespace ll
