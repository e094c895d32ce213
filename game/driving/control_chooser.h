// The first drive asks how the player will steer. The chooser shows while neither a control
// scheme nor an input device has ever been stored, and its buttons apply the choice through the
// options' own operations; nothing is written until the player picks. The device chosen
// (keyboard, on-screen controls or a game controller) is stored and applied on every drive.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class ControlChooser : public Component {
 public:
  // Stored "inputcontroller" values: the input controller's number plus one.
  static constexpr int kRememberedControllers = 3;  // keyboard, on-screen controls, pad

  ObjectRef Panel;  // the chooser, hidden in the scene

  void Start() override;
  // Stores input controller `index` (0 keyboard, 1 on-screen, 2 pad) for the next drives; other
  // controllers are this drive's only.
  void RememberController(int index);

  static void Register(Registry& registry);
};

}  // namespace ll
