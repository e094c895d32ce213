// Drawing and reading the on-screen controls.
#include "platform/window/on_screen_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/vehicle_settings.h"
#include "platform/window/paint_context.h"

namespace ll {

namespace {

// Layout in reference pixels. The left thumb's controls share one centre, between the minimap's
// bottom (354) and the dashboard's top (585); the right thumb's sit below the siren button (347).
constexpr Vec2 kLeftCorner{0, 1}, kRightCorner{1, 1};
// Steering buttons 140 apart and 120 wide leave a gap of 20, and their middle, x 170, is also the
// x of the wheel, the stick and the tilt bar. Negative y goes up from the bottom corners.
constexpr Vec2 kLeftButton{100, -253}, kRightButton{240, -253}, kSteerButtonSize{120, 120};
constexpr Vec2 kGasButton{-110, -150}, kGasSize{130, 170};
constexpr Vec2 kBrakeButton{-260, -130}, kBrakeSize{130, 130};
constexpr Vec2 kHandbrakeButton{-185, -320}, kHandbrakeSize{150, 80};
constexpr Vec2 kWheelCentre{170, -253};
constexpr float kWheelRadius = 100;
constexpr float kWheelLockDegrees = 120;  // turning the wheel this far is full lock
constexpr float kStickRadius = 100;
constexpr Vec2 kTiltBar{170, -200}, kTiltBarSize{280, 50};
constexpr float kPi = 3.14159265f;

const Color kIdle(0.1f, 0.1f, 0.15f, 0.55f), kHeld(0.95f, 0.6f, 0.15f, 0.8f), kMark(1, 1, 1, 0.9f);

}  // namespace

// Only describes places, labels and keys; drawing and reading both work from it. The steering
// place stays empty for TouchScreen, but the other three schemes must set it, Gyro with its
// caption, because Draw and DrawTilt read them unchecked.
ControlLayout LayOutControls(MobileController scheme) {
  ControlLayout l;
  // Every scheme has its handbrake, the one-thumb joystick too.
  l.buttons = {{{kRightCorner, kGasButton, kGasSize}, "GAS", "W"},
               {{kRightCorner, kBrakeButton, kBrakeSize}, "BRAKE", "S"},
               {{kRightCorner, kHandbrakeButton, kHandbrakeSize}, "HAND", "Space"}};
  switch (scheme) {
    case MobileController::TouchScreen:
      l.buttons.push_back({{kLeftCorner, kLeftButton, kSteerButtonSize}, "<", "A"});
      l.buttons.push_back({{kLeftCorner, kRightButton, kSteerButtonSize}, ">", "D"});
      break;
    case MobileController::Gyro:
      l.steering = ControlPlace{kLeftCorner, kTiltBar, kTiltBarSize};
      l.caption = ControlPlace{kLeftCorner, kTiltBar - Vec2(0, kTiltBarSize.y), kTiltBarSize};
      break;
    case MobileController::SteeringWheel:
      l.steering = ControlPlace{kLeftCorner, kWheelCentre, Vec2(2 * kWheelRadius)};
      break;
    case MobileController::Joystick:
      l.steering = ControlPlace{kLeftCorner, kWheelCentre, Vec2(2 * kStickRadius)};
      break;
  }
  return l;
}

namespace {

UiRect Place(const PaintContext& p, const ControlPlace& c) { return AnchoredRect(p, c.anchor, c.offset, c.size); }

// The scheme's buttons, drawn lit while a finger holds them, their keys held in `out`; true when
// the pointer is on one.
bool DrawButtons(const PaintContext& p, const ControlLayout& layout, const std::vector<Touch>& touches, Vec2 pointer,
                 OnScreenOutput& out) {
  // Where a finger is now counts, not where it went down, so a thumb can slide from one button to
  // the next and several buttons can be held at once.
  auto touchedIn = [&](const UiRect& r) {
    for (const Touch& t : touches)
      if (r.Contains(t.position)) return true;
    return false;
  };
  bool onControl = false;
  for (const ControlLayout::Button& b : layout.buttons) {
    UiRect r = Place(p, b.place);
    bool held = touchedIn(r);
    if (held) out.keys.insert(b.key);
    onControl |= r.Contains(pointer);
    FillRect(p, r, held ? kHeld : kIdle, 14 * p.scale);
    DrawTextCentred(p, r, b.label, 30, kMark);
  }
  return onControl;
}

}  // namespace

bool OnScreenControls::Draw(const PaintContext& p, Engine& engine, const std::vector<Touch>& touches, Vec2 pointer,
                            OnScreenOutput& out) {
  out = OnScreenOutput{};
  Scene* scene = engine.scene();
  const VehicleSettings& settings = VehicleSettingsOf(engine);
  if (!scene || settings.controllerIndex != int(InputController::Mobile) || !scene->FindFirstOfType<VehicleInput>()) {
    // With the controls away the grip is forgotten: a finger still down when they come back must
    // press again to steer.
    wheelTouch_ = kNoTouch;
    return false;
  }
  auto scheme = MobileController(settings.mobileController);
  const ControlLayout layout = LayOutControls(scheme);
  bool onControl = DrawButtons(p, layout, touches, pointer, out);
  switch (scheme) {
    case MobileController::TouchScreen: break;
    case MobileController::Gyro: onControl |= DrawTilt(p, engine, layout, touches, pointer, out); break;
    case MobileController::SteeringWheel:
      onControl |= DrawWheel(p, Place(p, *layout.steering), touches, pointer, out);
      break;
    case MobileController::Joystick:
      onControl |= DrawStick(p, Place(p, *layout.steering), touches, pointer, out);
      break;
  }
  return onControl || wheelTouch_ != kNoTouch;
}

// Ties the steering to one finger by its id, for the tilt bar, wheel and stick alike. The finger
// held is followed anywhere on the screen; once it is gone, only a press that starts inside the
// area this frame takes over, so a thumb sliding in from elsewhere does not steer. The result
// points into touches.
const Touch* OnScreenControls::Follow(const std::vector<Touch>& touches, const UiRect& area) {
  auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.id == wheelTouch_; });
  if (it != touches.end()) return &*it;
  wheelTouch_ = kNoTouch;
  for (const Touch& t : touches)
    if (t.pressedNow && area.Contains(t.position)) {
      wheelTouch_ = t.id;
      return &t;
    }
  return nullptr;
}

bool OnScreenControls::DrawTilt(const PaintContext& p, Engine& engine, const ControlLayout& layout,
                                const std::vector<Touch>& touches, Vec2 pointer, OnScreenOutput& out) {
  UiRect bar = Place(p, *layout.steering);
  const bool onControl = bar.Contains(pointer);
  FillRect(p, bar, kIdle, bar.height / 2);
  // The knob shows the engine's tilt until a finger takes it. hasTilt is set only then, which
  // tells a finger at the middle, tilt 0, from no finger.
  float tilt = engine.input().tilt;
  if (const Touch* touch = Follow(touches, bar)) {
    // With a bar 280 wide, a finger 70 right of the centre gives 70 / 140 = 0.5; past the ends it
    // stays at -1 or 1.
    tilt = std::clamp((touch->position.x - bar.centre().x) / (bar.width / 2), -1.0f, 1.0f);
    out.hasTilt = true;
    out.tilt = tilt;
  }
  Vec2 knob = bar.centre() + Vec2(tilt * bar.width / 2, 0);
  p.list->AddCircleFilled(ToIm(knob), bar.height * 0.45f, ToImColor(kHeld));
  DrawTextCentred(p, Place(p, *layout.caption), "TILT  (Q / E)", 22, kMark);
  return onControl;
}

bool OnScreenControls::DrawWheel(const PaintContext& p, const UiRect& area, const std::vector<Touch>& touches,
                                 Vec2 pointer, OnScreenOutput& out) {
  Vec2 centre = area.centre();
  float radius = area.width / 2;
  const bool onControl = glm::length(pointer - centre) <= radius;
  // Read before Follow, which sets wheelTouch_: read after, a new grip would look like an old one
  // and its start would go unrecorded.
  bool wasHeld = wheelTouch_ != kNoTouch;
  const Touch* touch = Follow(touches, area);
  if (touch) {
    float angle =
        std::atan2(touch->position.x - centre.x, centre.y - touch->position.y) * 180 / kPi;  // 0 up, clockwise
    // Steering is counted from where the finger took hold, so gripping the rim at any angle does
    // not jerk the wheel.
    if (!wasHeld) wheelStartAngle_ = angle, wheelStartSteer_ = wheelSteer_;
    // Angles jump from 180 to -180 at the bottom: from 170 to -170 the difference is -340, which
    // becomes 20, the short way round. That adds 20 / 120, about 0.17 of steer.
    float turned = std::remainder(angle - wheelStartAngle_, 360.0f);
    wheelSteer_ = std::clamp(wheelStartSteer_ + turned / kWheelLockDegrees, -1.0f, 1.0f);
  } else {
    wheelSteer_ = 0;  // a wheel let go springs back
  }
  out.axes["LeftX"] = wheelSteer_;
  p.list->AddCircle(ToIm(centre), radius * 0.85f, ToImColor(touch ? kHeld : kIdle), 32, 18 * p.scale);
  // The same scale turned back into an angle: steer 0.5 draws the spoke at 60 degrees, up and to
  // the right.
  float spokeAngle = wheelSteer_ * kWheelLockDegrees * kPi / 180;
  Vec2 spoke(std::sin(spokeAngle), -std::cos(spokeAngle));
  p.list->AddLine(ToIm(centre), ToIm(centre + spoke * radius * 0.85f), ToImColor(kMark), 8 * p.scale);
  return onControl;
}

bool OnScreenControls::DrawStick(const PaintContext& p, const UiRect& area, const std::vector<Touch>& touches,
                                 Vec2 pointer, OnScreenOutput& out) {
  Vec2 centre = area.centre();
  float radius = area.width / 2;
  const bool onControl = glm::length(pointer - centre) <= radius;
  Vec2 knob = centre;
  if (const Touch* touch = Follow(touches, area)) {
    Vec2 reach = touch->position - centre;
    // Shortens the reach but keeps its direction: at radius 100, (300, 400) is 500 long and
    // becomes (60, 80), so the axes read 0.6 and 0.8. The test also keeps a zero reach away from
    // normalize, which would divide by zero.
    if (glm::length(reach) > radius) reach = glm::normalize(reach) * radius;
    knob = centre + reach;
    out.axes["LeftX"] = reach.x / radius;
    out.axes["LeftY"] = reach.y / radius;  // down is positive, as on a pad
  }
  p.list->AddCircleFilled(ToIm(centre), radius, ToImColor(kIdle), 32);
  p.list->AddCircleFilled(ToIm(knob), radius * 0.4f, ToImColor(kHeld), 24);
  return onControl;
}

}  // namespace ll
