// The four on-screen control kinds of the vehicle settings, drawn while the mobile controller is
// chosen and a scene drives with the vehicle input: buttons, a steering wheel to drag, tilt (a
// bar to drag; Q and E or the device's accelerometer elsewhere) and a joystick. They only set
// what the vehicle input reads: the keys "W" (gas), "S" (brake), "A"/"D" (steer), "Space"
// (handbrake), the axes "LeftX"/"LeftY" (wheel and joystick) and the tilt.
#pragma once

#include <optional>
#include <vector>

#include "platform/vehicle/vehicle_settings.h"
#include "platform/window/sdl_input.h"

namespace ll {

class Engine;
struct PaintContext;
struct UiRect;

// A control's rectangle in reference pixels around a centre anchored on the window.
struct ControlPlace {
  Vec2 anchor, offset, size;
};

// Where a scheme's controls sit: its buttons, and the area it steers with (the wheel's or the
// stick's square, or the tilt bar with its caption above it; none for plain buttons). The left
// thumb's controls stay between the minimap and the dashboard, the right thumb's below the
// right-hand buttons.
struct ControlLayout {
  struct Button {
    ControlPlace place;
    const char* label;
    const char* key;  // held down while a finger is on the button
  };
  std::vector<Button> buttons;
  std::optional<ControlPlace> steering;
  std::optional<ControlPlace> caption;
};
ControlLayout LayOutControls(MobileController scheme);

class OnScreenControls {
 public:
  // Draws the controls of the chosen scheme and reads the touches on them into `out`. Returns
  // true when the interface pointer is on a control, so the game does not see it.
  bool Draw(const PaintContext& p, Engine& engine, const std::vector<Touch>& touches, Vec2 pointer,
            OnScreenOutput& out);

 private:
  // The finger steering on `area`: the one already on the wheel, stick or bar, or one pressed on
  // it now.
  const Touch* Follow(const std::vector<Touch>& touches, const UiRect& area);
  // Each scheme's steering control, drawn and read into `out`; true when the pointer is on it.
  bool DrawTilt(const PaintContext& p, Engine& engine, const ControlLayout& layout, const std::vector<Touch>& touches,
                Vec2 pointer, OnScreenOutput& out);
  bool DrawWheel(const PaintContext& p, const UiRect& area, const std::vector<Touch>& touches, Vec2 pointer,
                 OnScreenOutput& out);
  bool DrawStick(const PaintContext& p, const UiRect& area, const std::vector<Touch>& touches, Vec2 pointer,
                 OnScreenOutput& out);

  static constexpr long long kNoTouch = -1000;
  long long wheelTouch_ = kNoTouch;  // the finger turning the wheel or holding the stick
  float wheelStartAngle_ = 0;
  float wheelStartSteer_ = 0;
  float wheelSteer_ = 0;
};

}  // namespace ll
