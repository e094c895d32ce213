// Component basics: its type's name, its scene, and starting routines.
#include "platform/core/component.h"

#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace ll {

const std::string& Component::typeName() const {
  static const std::string kUnregistered = "?";
  return type_ ? type_->name : kUnregistered;
}

Scene& Component::scene() const { return *gameObject_->scene(); }
Engine& Component::engine() const { return *gameObject_->scene()->engine(); }

void Component::StartRoutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
  scene().routines().Start(this, std::move(routine));
}

}  // namespace ll
