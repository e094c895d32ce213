// Filling the loading bar.
#include "game/garage/loading_progress.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

// The screen starts hidden; it wakes the first time the showroom shows it.
void LoadingProgress::Awake() {
  // The start time must be set before Show(), which measures from it. Drawing at once replaces the
  // scene's own bar value and text without waiting for the first update.
  shownAt_ = engine().time().time;
  Show();
}

void LoadingProgress::Update() { Show(); }

float LoadingProgress::progress() const {
  // A wait of no length counts as finished, which also avoids dividing by zero.
  if (seconds <= 0) return 1.0f;
  return std::clamp(float((engine().time().time - shownAt_) / seconds), 0.0f, 1.0f);
}

void LoadingProgress::Show() {
  const float p = progress();
  // Scales the share to the slider's own range: halfway on a slider from 10 to 20 is 15.
  if (GameObject* b = bar.get(); b && b->ui) b->ui->value = b->ui->minValue + p * (b->ui->maxValue - b->ui->minValue);
  if (GameObject* t = percentText.get(); t && t->ui)
    t->ui->text = "Loading " + std::to_string(int(std::floor(p * 100))) + "%";
}

void LoadingProgress::Register(Registry& registry) {
  registry.Add<LoadingProgress>("LoadingProgress")
      .Field("seconds", &LoadingProgress::seconds)
      .Field("bar", &LoadingProgress::bar)
      .Field("percentText", &LoadingProgress::percentText);
}

}  // namespace ll
