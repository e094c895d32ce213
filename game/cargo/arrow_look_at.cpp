// The guide arrow.
#include "game/cargo/arrow_look_at.h"

#include "game/cargo/cargo_tags.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace ll {

void ArrowLookAt::GetLoadIcon() {
  GameObject* target = scene().FindWithTag(cargo::kUnloadTag);
  LoadIcon = target ? ObjectRef(target->shared_from_this()) : ObjectRef();
}

void ArrowLookAt::Update() {
  // No target: the arrow keeps its last heading.
  if (GameObject* target = LoadIcon.get()) gameObject()->LookAt(target->position());
}

void ArrowLookAt::Register(Registry& registry) {
  registry.Add<ArrowLookAt>("ArrowLookAt")
      .Field("LoadIcon", &ArrowLookAt::LoadIcon)
      .Op("GetLoadIcon", &ArrowLookAt::GetLoadIcon);
}

}  // namespace ll
