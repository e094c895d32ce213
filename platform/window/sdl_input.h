// SDL's keyboard, game-controller, mouse and finger events turned into the engine's InputState.
// Devices are tracked here; each frame Apply() writes them, joined with what the on-screen
// controls hold, into the state the game reads.
#pragma once

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace ll {

class InputState;

// A pointer on the window: the mouse (id -1) or one finger.
struct Touch {
  long long id;
  Vec2 position;   // window points
  bool pressedNow;   // went down since the last frame
  bool releasedNow = false;  // went down and up again within this frame: still seen once
};

// What the on-screen controls set this frame: held keys and axes, and the tilt.
struct OnScreenOutput {
  std::set<std::string> keys;
  std::map<std::string, float> axes;
  bool hasTilt = false;
  float tilt = 0;
};

// The engine's key name of an SDL key, or "" for keys the game has no name for.
std::string KeyName(SDL_Keycode key);

class SdlInput {
 public:
  SdlInput() = default;
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;
  // Opens the accelerometer if the device has one (after SDL's sensor system started).
  void OpenDevices();
  // Closes the controllers and the accelerometer (before SDL itself is shut down).
  void CloseDevices();
  // Feeds one event; the window size turns finger positions into points.
  void Handle(const SDL_Event& event, Vec2 windowSize);
  // Writes this frame's state. With `uiCaptured` the pointer goes to the interface, not the game;
  // with `blocked` (a full-screen ad) nothing reaches the game at all.
  void Apply(InputState& input, const OnScreenOutput& onScreen, bool uiCaptured, bool blocked, float dt);
  // Pointers down now, the mouse first.
  const std::vector<Touch>& touches() const { return touches_; }
  // The pointer the interface follows (mouse or first finger) and whether it is down.
  Vec2 pointer() const { return pointer_; }
  bool pointerDown() const { return pointerDown_; }
  // Went down / came up since the last frame; both hold for a click made within one frame.
  bool pointerPressed() const { return pressed_; }
  bool pointerReleased() const { return released_; }
  // Forgets this frame's presses and releases (after the interface has seen them).
  void EndFrame();
  // Lets go of everything (focus lost).
  void ReleaseAll();

 private:
  void SetPointer(long long id, Vec2 p, bool down);
  void OpenController(int deviceIndex);

  std::set<std::string> keys_;
  std::set<std::string> tapped_;  // went down since the last Apply(), even if already up again
  std::set<std::string> heldLastFrame_;  // what Apply() held, to let go of what is no longer
  std::map<std::string, float> padAxes_;
  std::set<std::string> padButtons_;
  std::vector<Touch> touches_;
  std::map<int, SDL_GameController*> controllers_;  // by instance id
  Vec2 pointer_{0, 0};
  bool pointerDown_ = false, pressed_ = false, released_ = false;
  float keyTilt_ = 0;  // Q and E lean the stand-in tilt
  SDL_Sensor* accelerometer_ = nullptr;
  float deviceTilt_ = 0;
};

}  // namespace ll
