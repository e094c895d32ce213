// The day and the sun.
#include "game/driving/time_controller.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {
Light* SunLight(const ObjectRef& sun) {
  GameObject* sunObject = sun.get();
  return sunObject && sunObject->light ? &*sunObject->light : nullptr;
}
}  // namespace

void TimeController::Start() {
  if (Light* light = SunLight(sun)) sunInitialIntensity = light->intensity;
}

void TimeController::Update() {
  UpdateSun();
  // A day of no length cannot advance; the sun stays where it is rather than the game failing.
  if (secondsInFullDay == 0) return;
  currentTimeOfDay += (engine().deltaTime() / secondsInFullDay) * timeMultiplier;
  // The part beyond the end of the day is dropped: the new day starts at exactly midnight.
  if (currentTimeOfDay >= 1) currentTimeOfDay = 0;
}

float TimeController::IntensityFactor(float timeOfDay) {
  if (timeOfDay <= kSunriseStart || timeOfDay >= kSunsetEnd) return 0;
  if (timeOfDay <= kSunriseEnd) return std::clamp((timeOfDay - kSunriseStart) * kRampRate, 0.0f, 1.0f);
  if (timeOfDay >= kSunsetStart) return std::clamp(1 + (timeOfDay - kSunsetStart) * -kRampRate, 0.0f, 1.0f);
  return 1;
}

void TimeController::UpdateSun() {
  GameObject* sunObject = sun.get();
  if (!sunObject) return;
  float timeOfDay = currentTimeOfDay;
  sunObject->SetLocalEuler({timeOfDay * 360 - 90, kSunHeading, 0});
  if (Light* light = SunLight(sun)) light->intensity = IntensityFactor(timeOfDay) * sunInitialIntensity;
}

void TimeController::Register(Registry& registry) {
  registry.Add<TimeController>("TimeController")
      .Field("sun", &TimeController::sun)
      .Field("secondsInFullDay", &TimeController::secondsInFullDay)
      .Field("currentTimeOfDay", &TimeController::currentTimeOfDay)
      .Field("timeMultiplier", &TimeController::timeMultiplier)
      .Field("sunInitialIntensity", &TimeController::sunInitialIntensity)
      .Op("UpdateSun", &TimeController::UpdateSun);
}

}  // namespace ll
