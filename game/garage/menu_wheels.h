// Showroom dressing: turns a wheel of a vehicle model about the vertical axis for display,
// once, when it starts in the menu scene.
#pragma once

#include "platform/core/component.h"

namespace ll {

class Registry;

class MenuWheels : public Component {
 public:
  static constexpr int kMenuScene = 0;

  bool leftwheel = false;      // +10 degrees
  bool rightwheel = false;     // +180
  bool rightwheelb = false;    // +180
  bool leftwheelb = false;     // +180
  bool rightwheelc = false;    // -180
  bool rightwheelabc = false;  // +20

  void Start() override;

  static void Register(Registry& registry);
};

}  // namespace ll
