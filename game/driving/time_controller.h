// The day: the sun light turns through a full circle once per game day (120 seconds unless
// the scene says otherwise) and fades in at sunrise and out at sunset.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class TimeController : public Component {
 public:
  static constexpr float kSunHeading = 170;
  // Night until kSunriseStart, full light from kSunriseEnd, fading from kSunsetStart, night
  // again from kSunsetEnd (fractions of the day).
  static constexpr float kSunriseStart = 0.23f;
  static constexpr float kSunriseEnd = 0.25f;
  static constexpr float kSunsetStart = 0.73f;
  static constexpr float kSunsetEnd = 0.75f;
  static constexpr float kRampRate = 50;  // 1 / the 0.02 of a day a ramp lasts

  ObjectRef sun;  // the object carrying the sun light
  float secondsInFullDay = 120;
  float currentTimeOfDay = 0;
  float timeMultiplier = 1;
  float sunInitialIntensity = 0;

  void Start() override;
  void Update() override;
  // Turns and lights the sun for the current time of day.
  void UpdateSun();

  // The share of the sun's full intensity at time of day t.
  static float IntensityFactor(float timeOfDay);

  static void Register(Registry& registry);
};

}  // namespace ll
