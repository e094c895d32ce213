// The small clock on the driving screen: the time of day the sun cycle has reached, as hours and
// minutes, with the part of the day beside it, so the dark is announced before it falls: "dusk"
// from a while before the sun starts to fade until night, "night", "dawn" from a while before
// sunrise, then "day".
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class DayClock : public Component {
 public:
  // Dusk begins this long (a share of the day) before the sunset fade; dawn as long before sunrise.
  static constexpr float kWarning = 0.04f;  // about an hour of the clock

  ObjectRef ClockText;  // the text element the clock is written into

  void Update() override;

  // The clock's line for a time of day (0 midnight, 0.5 noon): "17:24  dusk".
  static std::string Line(float timeOfDay);

  static void Register(Registry& registry);
};

}  // namespace ll
