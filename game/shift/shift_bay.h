// The shift's own bay at the hospital, beside the board's drop-off: its trigger volume tells the
// shift when the player's vehicle drives in with a call's patient on board. It reacts to nothing
// else, and the board's drop-off never reacts to a call.
#pragma once

#include "platform/core/component.h"

namespace ll {

class Registry;

class ShiftBay : public Component {
 public:
  void OnTriggerEnter(GameObject& other) override;

  static void Register(Registry& registry);
};

}  // namespace ll
