// The garage's "Start a shift": plays the vehicle on display exactly as its play button does
// (PlayVehN stores "carsel" and loads the driving scene, where the chosen vehicle is placed) and
// asks the driving scene to open with a shift of 10 or 20 minutes running. Its panel shows only
// while a play button does, so a vehicle not yet bought offers no shift.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class ShiftStarter : public Component {
 public:
  ObjectRef panel;  // the two buttons and their title

  void Update() override;
  // The buttons: a shift of that many minutes with the vehicle on display.
  void StartShift(int minutes);

  static void Register(Registry& registry);

 private:
  // The slot whose play button is shown, 0 for none.
  int SlotOnDisplay() const;
};

}  // namespace ll
