// The four on-screen control kinds of the vehicle settings, drawn while the mobile controller is
// chosen and a scene drives with the vehicle input: buttons, a steering wheel to drag, tilt (a
// bar to drag; Q and E or the device's accelerometer elsewhere) and a joystick. They only set
// what the vehicle input reads: the keys "W" (gas), "S" (brake), "A"/"D" (steer), "Space"
// (handbrake), the axes "LeftX"/"LeftY" (wheel and joystick) and the tilt.
#pragma once

#include <vector>

#include "platform/window/sdl_input.h"

namespace ll {

class Engine;
struct PaintContext;

class OnScreenControls {
 public:
  // Draws the controls of the chosen scheme and reads the touches on them into `out`. Returns
  // true when the interface pointer is on a control, so the game does not see it.
  bool Draw(const PaintContext& p, Engine& engine, const std::vector<Touch>& touches, Vec2 pointer, OnScreenOutput& out);

 private:
  static constexpr long long kNoTouch = -1000;
  long long wheelTouch_ = kNoTouch;  // the finger turning the wheel or holding the stick
  float wheelStartAngle_ = 0;
  float wheelStartSteer_ = 0;
  float wheelSteer_ = 0;
};

}  // namespace ll
