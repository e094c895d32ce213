// Shows and hides the guide arrow.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class ActivateArrow : public Component {
 public:
  ObjectRef Arrow;

  // Shows the arrow and points it at the shown unload point.
  void ActivateArrowObj();
  void DisableArrowObj();

  static void Register(Registry& registry);
};

}  // namespace ll
