// Who may enter a junction: only the first car of its lane, on its lights' green (on amber only
// when it could not stop), into a box clear of every movement that crosses or merges with its
// own, with room to leave on the far side, and on a left turn with a long enough gap in the
// oncoming traffic. The car that enters holds the box for those movements until it is out.
#pragma once

namespace ll {

class JunctionLights;
class LaneNetwork;
class LaneOccupancy;
class PlayerWatch;
class SirenYielding;
class TrafficCar;
struct Lane;
struct TrafficTuning;

class JunctionClaims {
 public:
  JunctionClaims(const LaneNetwork& net, const TrafficTuning& tuning, const PlayerWatch& watch,
                 const JunctionLights& lights, const SirenYielding& siren, LaneOccupancy& lanes)
      : net_(net), tuning_(tuning), watch_(watch), lights_(lights), siren_(siren), lanes_(lanes) {}

  // The car at the front of its lane, near its stop line, asks to enter: let in, it holds its
  // movement at once, so a car asking later in the same step finds it taken.
  bool Ask(TrafficCar& car);
  // Let in, but the car turns back (the player now makes for the junction): its hold goes.
  void TurnBack(TrafficCar& car);
  // The player is in the junction or about to cross it.
  bool PlayerTakesJunction(int junction) const;
  // Metres free at the start of a road lane for cars coming out of the junction behind it.
  float RoomOut(int roadLane) const;
  // Whether a car let out of the junction behind into this road lane is still in the box.
  bool ComingOutInto(int roadLane) const;

 private:
  bool MayEnter(const TrafficCar& car) const;
  // On a left turn: no oncoming car near its line or due within the tuning's gap.
  bool OncomingGap(const Lane& in, int junction) const;

  const LaneNetwork& net_;
  const TrafficTuning& tuning_;
  const PlayerWatch& watch_;
  const JunctionLights& lights_;
  const SirenYielding& siren_;
  LaneOccupancy& lanes_;
};

}  // namespace ll
