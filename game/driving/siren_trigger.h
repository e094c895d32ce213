// The siren controls: one switches the vehicle's emergency lights on, the other off, and each
// shows only while it can act.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class SirenTrigger : public Component {
 public:
  ObjectRef sirenon;
  ObjectRef sirenoff;

  void SirenOn();
  void SirenOff();

  static void Register(Registry& registry);

 private:
  void Switch(bool on);
};

}  // namespace ll
