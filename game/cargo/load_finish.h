// On a cargo piece: paid and gone when it meets the shown unload point's zone.
#pragma once

#include "platform/core/component.h"

namespace ll {

class Registry;

class LoadFinish : public Component {
 public:
  void OnTriggerEnter(GameObject& other) override;

  static void Register(Registry& registry);
};

}  // namespace ll
