// The guide arrow: keeps pointing at the shown unload point.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class ArrowLookAt : public Component {
 public:
  ObjectRef LoadIcon;  // the target; empty until GetLoadIcon

  // Takes the shown unload point as the target.
  void GetLoadIcon();
  void Update() override;

  static void Register(Registry& registry);
};

}  // namespace ll
