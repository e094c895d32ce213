// The guide arrow's switch.
#include "game/cargo/activate_arrow.h"

#include "game/cargo/arrow_look_at.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace ll {

void ActivateArrow::ActivateArrowObj() {
  GameObject* arrow = Arrow.get();
  if (!arrow) return;
  // Shown first: the arrow's own component is found only once it is live.
  arrow->SetActive(true);
  if (auto* look = scene().FindFirstOfType<ArrowLookAt>()) look->GetLoadIcon();
}

void ActivateArrow::DisableArrowObj() {
  if (GameObject* arrow = Arrow.get()) arrow->SetActive(false);
}

void ActivateArrow::Register(Registry& registry) {
  registry.Add<ActivateArrow>("ActivateArrow")
      .Field("Arrow", &ActivateArrow::Arrow)
      .Op("ActivateArrowObj", &ActivateArrow::ActivateArrowObj)
      .Op("DisableArrowObj", &ActivateArrow::DisableArrowObj);
}

}  // namespace ll
