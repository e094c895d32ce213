// The manoeuvres of a route as a driver is told them: each turn at a junction (and whether the
// road ends there), a turn round, and the arrival with the side the goal lies on. Read from the
// route's corners on the road graph; a junction crossed straight over is no manoeuvre.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/navigation/road_graph.h"

namespace ll {

enum class ManoeuvreKind {
  Turn,       // left or right at a junction where the road also goes on
  TurnAtEnd,  // left or right where the road ends (a T-junction)
  TurnRound,  // back the way the vehicle came
  Arrive,     // the goal, beside the road
};
enum class Side { Left, Right };

struct Manoeuvre {
  ManoeuvreKind kind = ManoeuvreKind::Arrive;
  Side side = Side::Right;  // the way a turn goes; where the goal lies for the arrival
  int street = -1;          // the graph's street turned into, or the goal's street; -1 unnamed
  Vec3 at{0, 0, 0};         // the junction's centre, where the turn round swings, or the goal's road point
  Vec3 heading{0, 0, 1};    // the way driven on from there, flat and of unit length
};

// A corner turning by more than this (degrees) is a turn; by more than kTurnRoundDegrees a turn round.
inline constexpr float kTurnDegrees = 30;
inline constexpr float kTurnRoundDegrees = 150;

// The manoeuvres along `route` (as RoadGraph::Route gives it), in order, the arrival last.
std::vector<Manoeuvre> RouteManoeuvres(const RoadGraph& graph, const std::vector<RoutePoint>& route);

}  // namespace ll
