// The way there: a route along the roads from the player's vehicle to the current target
// (CurrentTarget), kept as the player drives and planned again when the target changes or the
// player leaves it. It is drawn twice: as a line on the road ahead of the vehicle that fades
// with distance, and as a broad band in the map layer for the minimap and the city map; a line
// of text names the target and the distance along the route ("Patient waiting at the School,
// 420 m"), and a second line beneath it the next manoeuvre ("In 60 m turn right into Harbour
// Road"); for a player on the keyboard an arrow on the road line shows that turn. Over the last metres of a way into a
// bay beside the road, a gate of light stands at the bay's mouth on the road's edge, so the player sees where to turn
// in. The dump's "route" section reads it.
#pragma once

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/navigation/guide_route.h"
#include "platform/render/ribbon_mesh.h"

namespace ll {

class Registry;

class RouteGuide : public Component {
 public:
  static constexpr float kRoundTo = 10;  // metres the shown distance is rounded to
  // The line on the road: just above the asphalt, fading out over its length ahead.
  static constexpr RibbonStyle kRoadLine{.halfWidth = 1.1f, .height = 0.08f, .length = 110};
  // The band on the maps: wide enough to read at the minimap's scale, above the tallest roofs.
  static constexpr RibbonStyle kMapLine{.halfWidth = 4, .height = 100};
  static constexpr float kRedrawMove = 0.25f;     // metres the vehicle moves before the lines are rebuilt
  static constexpr float kGateShownWithin = 30;   // metres of route left when the bay's gate shows
  static constexpr float kArrowShownWithin = 90;  // metres to a turn when its arrow shows on the road
  static constexpr float kArrowInto = 9;          // metres into the new road the arrow stands from the junction

  ObjectRef GuideText;  // the text element that names the target and its distance
  ObjectRef RoadLine;   // the object that draws the line on the road (its renderer's material)
  ObjectRef MapLine;    // the object that draws the band on the maps (in the map layer)
  ObjectRef BayGate;    // the gate of light at a bay's mouth: its origin on the road's edge, facing into the bay
  ObjectRef TurnText;   // the text element with the next manoeuvre's words
  ObjectRef TurnArrow;  // the arrow on the road at the next turn, pointing the way to go
  // Readouts: what the route leads to, metres along it, how often it has been planned; the next
  // manoeuvre's words and metres to it.
  ObjectRef target;
  float distance = 0;
  int plans = 0;
  std::string turn;
  float turnDistance = 0;

  void Start() override;
  void LateUpdate() override;

  // The route now: empty with nothing to drive to.
  const GuideRoute& route() const { return route_; }
  // The road graph the route is planned on, with its street names.
  const RoadGraph& graph() const { return graph_; }
  // The street address of what the route leads to ("31 High Street"); empty with none.
  const std::string& address() const { return address_; }

  static void Register(Registry& registry);

 private:
  void ShowText(const std::string& text);
  // Rebuilds both lines when the route changed or the vehicle moved on; hides them with no route.
  void DrawLines();
  // Stands the gate at the mouth of the bay the route ends in, once it is near; hides it otherwise.
  void PlaceGate(const Vec3* goal);
  // Says the next manoeuvre and, for the keyboard, stands its arrow on the road; clears both
  // with no route.
  void ShowTurn();

  RoadGraph graph_;
  GuideRoute route_;
  Vec3 drawnFrom_{0, 0, 0};
  int drawnPlan_ = -1;
  std::string address_;
  Vec3 addressOf_{0, 0, 0};
  EdgePoint gateRoad_;  // the road nearest the goal gateRoadOf_
  std::optional<Vec3> gateRoadOf_;
};

// "Patient waiting at the School, 420 m": the label and the distance rounded to kRoundTo metres.
std::string GuideLine(const std::string& label, float metres);

}  // namespace ll
