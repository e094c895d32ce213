// What the player is pressing this frame, in device-neutral terms. The window backend fills it from
// the keyboard, game controllers and the pointer; headless it stays released unless a test sets it.
// Game code and the vehicle package read it; nothing else reaches a device.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace ll {

class InputState {
 public:
  // Keys by name: letters "A".."Z", digits "0".."9", "Up", "Down", "Left", "Right", "Space",
  // "Return", "Escape", "LeftShift", "Tab", "F1".."F12".
  // Held: down now. Pressed: went down during this frame.
  bool Held(const std::string& key) const;
  bool Pressed(const std::string& key) const;
  // Called by a backend as keys go down and up.
  void SetKey(const std::string& key, bool down);
  // A key going down or up between frames (a console script's): taken in when the next frame
  // begins, in order, as a backend's keys would be, so a press counts in that frame.
  void QueueKey(const std::string& key, bool down) { queued_.push_back({key, down}); }
  // The first key of KeyNames() that went down this frame, or "" (a key being chosen for a task).
  std::string FirstPressed() const;
  // A key is being chosen: the next frame's presses go to FirstPressed() alone, so the key chosen
  // (Escape to give up, say) does nothing else. Asked again each frame while the choice lasts, so
  // a chooser that goes away gives the keys back a frame later.
  void HoldPressesForChoice() { choosingNext_ = true; }

  // Every key and pad button name above, in a fixed order; a key's code is its place from 1, 0
  // for a name that is none of them, so a choice of key can be kept as a number.
  static const std::vector<std::string>& KeyNames();
  static int KeyCode(const std::string& name);
  static std::string KeyNamed(int code);  // "" for a code that names no key

  // Game-controller axes: "LeftX", "LeftY", "RightX", "RightY" in -1..1, "TriggerLeft",
  // "TriggerRight" in 0..1; buttons go through the keys as "PadA", "PadB", "PadX", "PadY",
  // "PadStart", "PadBack", "PadLB", "PadRB".
  float Axis(const std::string& axis) const;
  void SetAxis(const std::string& axis, float value);
  bool controllerConnected = false;

  // The pointer (mouse or first finger) in window pixels, whether it is down, and how far it moved
  // this frame. uiCaptured: the interface took the pointer this frame, so the game ignores it.
  Vec2 pointer{0, 0};
  Vec2 pointerDelta{0, 0};
  bool pointerDown = false;
  bool uiCaptured = false;

  // The window's on-screen controls hold the keys "W", "S", "A", "D", "Space" and the axes "LeftX",
  // "LeftY" and the tilt, as the keyboard and the pad would.
  // The device tilt for tilt steering, -1..1 (a phone's accelerometer; a controller stick on desktop).
  float tilt = 0;

  // Starts a new frame: forgets this frame's presses and pointer motion.
  void BeginFrame();
  // Releases everything (the window lost focus, a scene changed).
  void Clear();

 private:
  std::unordered_map<std::string, bool> held_;
  std::unordered_map<std::string, bool> pressed_;
  std::unordered_map<std::string, float> axes_;
  std::vector<std::pair<std::string, bool>> queued_;  // keys going down (true) or up since the last frame
  bool choosingNext_ = false, choosing_ = false;      // a key is being chosen next frame / this frame
};

}  // namespace ll
