// The first drive asks how the player will steer. The chooser shows while neither a control
// scheme nor an input device has ever been stored, and its buttons apply the choice through the
// options' own operations; nothing is written until the player picks. The device chosen
// (keyboard, on-screen controls or a game controller) is stored and applied on every drive.
//
// The question waits for the screen: while a full-screen ad is up (the interstitial the drive
// opens with) the chooser stays hidden and comes up once the ad has gone. From the start of the
// drive until the player has picked (or drives off all the same), the vehicle stands on its
// handbrake and burns no fuel.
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
  void Update() override;
  // Stores input controller `index` (0 keyboard, 1 on-screen, 2 pad) for the next drives; other
  // controllers are this drive's only.
  void RememberController(int index);
  // Whether the drive waits for the player's choice (the chooser up, or coming up after an ad).
  bool Waiting() const { return stage_ == Stage::WaitingForScreen || stage_ == Stage::Asking; }

  static void Register(Registry& registry);

 private:
  enum class Stage { NotAsked, WaitingForScreen, Asking, Answered };
  Stage stage_ = Stage::NotAsked;
};

}  // namespace ll
