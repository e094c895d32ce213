// The render-scale choice.
#include "game/driving/render_scale_option.h"

#include "game/state/keys.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/core/render_parts.h"

namespace ll {

// Anything outside the range becomes 0, kStoredAutomatic included, so automatic needs no case of
// its own when the stored value is read.
int RenderScaleOption::ScaleOfStored(int stored) {
  return stored >= kMinRenderScale && stored <= kMaxRenderScale ? stored : 0;
}

void RenderScaleOption::Start() { engine().SetRenderScale(ScaleOfStored(engine().store().GetInt(keys::kRenderScale))); }

void RenderScaleOption::RenderScaleAuto() {
  // The store gets 1 but the engine 0; ScaleOfStored turns the 1 back into 0 at the next Start.
  engine().store().SetInt(keys::kRenderScale, kStoredAutomatic);
  engine().SetRenderScale(0);
}

void RenderScaleOption::SetRenderScale(int percent) {
  // Refused before anything is written, so store and engine keep the previous choice together.
  if (ScaleOfStored(percent) == 0) return;
  engine().store().SetInt(keys::kRenderScale, percent);
  engine().SetRenderScale(percent);
}

void RenderScaleOption::Register(Registry& registry) {
  registry.Add<RenderScaleOption>("RenderScaleOption")
      .Op("RenderScaleAuto", &RenderScaleOption::RenderScaleAuto)
      .Op("SetRenderScale", &RenderScaleOption::SetRenderScale);
}

}  // namespace ll
