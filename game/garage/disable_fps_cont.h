// Keeps the frame-rate display out of the menu: hides its own object when it starts there.
#pragma once

#include "platform/core/component.h"

namespace ll {

class Registry;

class DisableFPSCont : public Component {
 public:
  static constexpr int kMenuScene = 0;

  void Start() override;

  static void Register(Registry& registry);
};

}  // namespace ll
