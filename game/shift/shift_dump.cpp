// The shift in the state dump: the call's number, address and priority only while it is offered
// or under way.
#include "game/shift/shift_dump.h"

#include "game/shift/shift.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {

Json ShiftDump(Engine& engine) {
  const Shift* s = engine.scene() ? engine.scene()->FindFirstOfType<Shift>() : nullptr;
  if (!s)
    return {{"state", "off"}, {"call", 0},       {"address", ""}, {"priority", ""}, {"elapsed", 0},
            {"left", 0},      {"callsTaken", 0}, {"stars", 0},    {"cash", 0}};
  const bool offered = s->running() && s->call().stage() != CallLife::Stage::None;
  const Call& call = s->call().call();
  return {{"state", ShiftStateName(s->state())},
          {"call", offered ? s->call().number() : 0},
          {"address", offered ? call.address : ""},
          {"priority", offered ? (call.urgent ? "urgent" : "routine") : ""},
          {"elapsed", s->elapsed()},
          {"left", s->secondsLeft()},
          {"callsTaken", s->tally().calls},
          {"stars", s->tally().stars},
          {"cash", s->tally().cash}};
}

}  // namespace

void AddShiftDump(Registry& registry) { registry.AddDumpSection("shift", ShiftDump); }

}  // namespace ll
