// The guidance's words for the next manoeuvre: "In 60 m turn right into Harbour Road", "At the
// end, turn left into King Street", "Turn round when you can", "Destination on the right: 31 High
// Street". Shown on the line beneath the guidance's target and distance.
#pragma once

#include <string>

#include "platform/navigation/manoeuvres.h"
#include "platform/navigation/road_graph.h"

namespace ll {

struct TurnWordsTuning {
  float nowWithin = 25;     // metres: a turn this near is said without its distance
  float arriveWithin = 60;  // metres: the destination this near is said with its side
  float roundTo = 10;       // metres the said distance is rounded to
};

// The words for `m`, `metres` ahead along the way; `address` names the destination.
std::string TurnWords(const RoadGraph& graph, const Manoeuvre& m, float metres, const std::string& address,
                      const TurnWordsTuning& tuning = {});

// "left" or "right".
const char* SideWord(Side side);

}  // namespace ll
