// Reading the sun cycle as a clock.
#include "game/driving/day_clock.h"

#include <cmath>
#include <cstdio>

#include "game/driving/time_controller.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace ll {

std::string DayClock::Line(float timeOfDay) {
  // Keeps only the share of the day: 1.25 and -0.75 both become 0.25.
  float t = timeOfDay - std::floor(timeOfDay);
  // Infinity minus itself is NaN, and converting NaN to int is undefined, so such input reads as
  // midnight.
  if (!std::isfinite(t)) t = 0;
  // The modulo turns a t rounded up to 1 into 00:00 instead of 24:00.
  const int minutes = int(t * 24 * 60) % (24 * 60);
  const char* part = "day";
  // Night spans midnight, so it is tested first; the dawn test then needs only an upper bound.
  if (t >= TimeController::kSunsetEnd || t < TimeController::kSunriseStart - kWarning)
    part = "night";
  else if (t < TimeController::kSunriseEnd)
    part = "dawn";
  else if (t >= TimeController::kSunsetStart - kWarning)
    part = "dusk";
  char line[32];
  std::snprintf(line, sizeof line, "%02d:%02d  %s", minutes / 60, minutes % 60, part);
  return line;
}

void DayClock::Update() {
  GameObject* text = ClockText.get();
  const auto* day = scene().FindFirstOfType<TimeController>();
  if (!text || !text->ui || !day) return;
  std::string line = Line(day->currentTimeOfDay);
  if (text->ui->text != line) text->ui->text = std::move(line);
}

void DayClock::Register(Registry& registry) {
  registry.Add<DayClock>("DayClock").Field("ClockText", &DayClock::ClockText);
}

}  // namespace ll
