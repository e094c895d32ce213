// Component basics: its scene and engine, and starting routines (its type's name is the
// registry's: registry.cpp).
#include "platform/core/component.h"

#include "platform/core/scene.h"

namespace ll {

Scene& Component::scene() const { return *gameObject_->scene(); }
Engine& Component::engine() const { return *gameObject_->scene()->engine(); }

void Component::StartRoutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
  scene().routines().Start(this, std::move(routine));
}

}  // namespace ll
