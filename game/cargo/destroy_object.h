// On a cargo piece: a piece that has fallen off the load area is removed 5 seconds later.
#pragma once

#include "platform/core/component.h"

namespace ll {

class Registry;

class DestroyObject : public Component {
 public:
  static constexpr double kLostPieceSeconds = 5.0;

  void OnTriggerExit(GameObject& other) override;
  // Waits, then removes the piece; coming back meanwhile does not save it.
  Routine Destroyobj();

  static void Register(Registry& registry);
};

}  // namespace ll
