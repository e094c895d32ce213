// The way there: a route along the roads from the player's vehicle to the current target
// (CurrentTarget), kept as the player drives and planned again when the target changes or the
// player leaves it; a line of text names the target and the distance along the route
// ("Patient waiting at the School, 420 m"). The dump's "route" section reads it.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/navigation/guide_route.h"

namespace ll {

class Registry;

class RouteGuide : public Component {
 public:
  static constexpr float kRoundTo = 10;  // metres the shown distance is rounded to

  ObjectRef GuideText;  // the text element that names the target and its distance
  // Readouts: what the route leads to, metres along it, how often it has been planned.
  ObjectRef target;
  float distance = 0;
  int plans = 0;

  void Start() override;
  void LateUpdate() override;

  // The route now: empty with nothing to drive to.
  const GuideRoute& route() const { return route_; }

  static void Register(Registry& registry);

 private:
  void ShowText(const std::string& text);

  RoadGraph graph_;
  GuideRoute route_;
};

// "Patient waiting at the School, 420 m": the label and the distance rounded to kRoundTo metres.
std::string GuideLine(const std::string& label, float metres);

}  // namespace ll
