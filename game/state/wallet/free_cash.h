// Shows the free-cash button while the one-time free cash has not been paid.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class FreeCash : public Component {
 public:
  ObjectRef FreeCashButton;

  void Start() override;

  static void Register(Registry& registry);
};

}  // namespace ll
