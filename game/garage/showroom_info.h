// The showroom's card for the vehicle on display: its name and its figures (top speed,
// acceleration, tank, price) from the fleet's data, and the names on the arrows and buy panels,
// so a player sees what each button leads to.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class ShowroomInfo : public Component {
 public:
  ObjectRef NameText;     // the vehicle's name
  ObjectRef FiguresText;  // its figures, one line

  void Start() override;
  void Update() override;

  static void Register(Registry& registry);
};

}  // namespace ll
