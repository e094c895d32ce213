// Saying a manoeuvre as a driver's companion would.
#include "game/driving/turn_words.h"

#include <cmath>

namespace ll {

namespace {

// Puts one manoeuvre and its distance into words; the street part is left out when the street has
// no name, so the sentence then ends after the side.
std::string Into(const RoadGraph& graph, int street) {
  const std::string& name = graph.StreetName(street);
  return name.empty() ? "" : " into " + name;
}

}  // namespace

const char* SideWord(Side side) { return side == Side::Left ? "left" : "right"; }

std::string TurnWords(const RoadGraph& graph, const Manoeuvre& m, float metres, const std::string& address,
                      const TurnWordsTuning& tuning) {
  // Rounds to the nearest step: with a step of 10, 64 m is said as 60 and 65 m as 70.
  const std::string in = "In " + std::to_string(std::lround(metres / tuning.roundTo) * long(tuning.roundTo)) + " m ";
  const std::string side = SideWord(m.side);
  switch (m.kind) {
    case ManoeuvreKind::Turn:
      return (metres <= tuning.nowWithin ? "Turn " : in + "turn ") + side + Into(graph, m.street);
    case ManoeuvreKind::TurnAtEnd: return "At the end, turn " + side + Into(graph, m.street);
    case ManoeuvreKind::TurnRound: return "Turn round when you can";
    case ManoeuvreKind::Arrive:
      // At exactly arriveWithin the distance is already dropped, and the address follows if there
      // is one.
      if (metres > tuning.arriveWithin) return in + "destination on the " + side;
      return "Destination on the " + side + (address.empty() ? "" : ": " + address);
  }
  return "";
}

}  // namespace ll
