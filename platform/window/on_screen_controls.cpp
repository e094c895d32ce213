// Drawing and reading the on-screen controls.
#include "platform/window/on_screen_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_settings.h"
#include "platform/window/paint_context.h"

namespace ll {

namespace {

// Layout in reference pixels; the steering side stays above the dashboard in the bottom left.
constexpr Vec2 kLeftButton{100, -250}, kRightButton{240, -250}, kSteerButtonSize{120, 120};
constexpr Vec2 kGasButton{-110, -150}, kGasSize{130, 170};
constexpr Vec2 kBrakeButton{-260, -130}, kBrakeSize{130, 130};
constexpr Vec2 kHandbrakeButton{-185, -330}, kHandbrakeSize{150, 80};
constexpr Vec2 kWheelCentre{180, -300};
constexpr float kWheelRadius = 110;
constexpr float kWheelLockDegrees = 120;  // turning the wheel this far is full lock
constexpr float kStickRadius = 100;
constexpr Vec2 kTiltBar{0, -50}, kTiltBarSize{460, 54};
constexpr float kPi = 3.14159265f;

const Color kIdle(0.1f, 0.1f, 0.15f, 0.55f), kHeld(0.95f, 0.6f, 0.15f, 0.8f), kMark(1, 1, 1, 0.9f);

struct Button {
  Vec2 anchor, offset, size;
  const char* label;
  const char* key;
};

}  // namespace

bool OnScreenControls::Draw(const PaintContext& p, Engine& engine, const std::vector<Touch>& touches, Vec2 pointer,
                            OnScreenOutput& out) {
  out = OnScreenOutput{};
  Scene* scene = engine.scene();
  const VehicleSettings& settings = VehicleSettingsOf(engine);
  if (!scene || settings.controllerIndex != int(InputController::Mobile) || !scene->FindFirstOfTypeName("VehicleInput")) {
    wheelTouch_ = kNoTouch;
    return false;
  }
  auto scheme = MobileController(settings.mobileController);
  bool onControl = false;
  auto touchedIn = [&](const UiRect& r) {
    for (const Touch& t : touches)
      if (r.Contains(t.position)) return true;
    return false;
  };
  std::vector<Button> buttons = {{{1, 1}, kGasButton, kGasSize, "GAS", "W"}, {{1, 1}, kBrakeButton, kBrakeSize, "BRAKE", "S"}};
  if (scheme == MobileController::TouchScreen) {
    buttons.push_back({{0, 1}, kLeftButton, kSteerButtonSize, "<", "A"});
    buttons.push_back({{0, 1}, kRightButton, kSteerButtonSize, ">", "D"});
    buttons.push_back({{1, 1}, kHandbrakeButton, kHandbrakeSize, "HAND", "Space"});
  }
  for (const Button& b : buttons) {
    UiRect r = AnchoredRect(p, b.anchor, b.offset, b.size);
    bool held = touchedIn(r);
    if (held) out.keys.insert(b.key);
    onControl |= r.Contains(pointer);
    FillRect(p, r, held ? kHeld : kIdle, 14 * p.scale);
    DrawTextCentred(p, r, b.label, 30 * p.scale, kMark);
  }

  auto follow = [&](const UiRect& area) -> const Touch* {
    auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.id == wheelTouch_; });
    if (it != touches.end()) return &*it;
    wheelTouch_ = kNoTouch;
    for (const Touch& t : touches)
      if (t.pressedNow && area.Contains(t.position)) {
        wheelTouch_ = t.id;
        return &t;
      }
    return nullptr;
  };

  switch (scheme) {
    case MobileController::TouchScreen: break;
    case MobileController::Gyro: {
      UiRect bar = AnchoredRect(p, {0.5f, 1}, kTiltBar, kTiltBarSize);
      onControl |= bar.Contains(pointer);
      FillRect(p, bar, kIdle, bar.height / 2);
      float tilt = engine.input().tilt;
      if (const Touch* t = follow(bar)) {
        tilt = std::clamp((t->position.x - bar.centre().x) / (bar.width / 2), -1.0f, 1.0f);
        out.hasTilt = true;
        out.tilt = tilt;
      }
      Vec2 c = bar.centre() + Vec2(tilt * bar.width / 2, 0);
      p.list->AddCircleFilled(ToIm(c), bar.height * 0.45f, ToImColor(kHeld));
      DrawTextCentred(p, {bar.x, bar.y - bar.height, bar.width, bar.height}, "TILT  (Q / E)", 22 * p.scale, kMark);
      break;
    }
    case MobileController::SteeringWheel: {
      UiRect area = AnchoredRect(p, {0, 1}, kWheelCentre, {2 * kWheelRadius, 2 * kWheelRadius});
      Vec2 c = area.centre();
      float radius = area.width / 2;
      onControl |= glm::length(pointer - c) <= radius;
      bool wasHeld = wheelTouch_ != kNoTouch;
      const Touch* t = follow(area);
      if (t) {
        float angle = std::atan2(t->position.x - c.x, c.y - t->position.y) * 180 / kPi;  // 0 up, clockwise
        if (!wasHeld) wheelStartAngle_ = angle, wheelStartSteer_ = wheelSteer_;
        float turned = std::remainder(angle - wheelStartAngle_, 360.0f);
        wheelSteer_ = std::clamp(wheelStartSteer_ + turned / kWheelLockDegrees, -1.0f, 1.0f);
      } else {
        wheelSteer_ = 0;  // a wheel let go springs back
      }
      out.axes["LeftX"] = wheelSteer_;
      p.list->AddCircle(ToIm(c), radius * 0.85f, ToImColor(t ? kHeld : kIdle), 32, 18 * p.scale);
      float a = wheelSteer_ * kWheelLockDegrees * kPi / 180;
      Vec2 spoke(std::sin(a), -std::cos(a));
      p.list->AddLine(ToIm(c), ToIm(c + spoke * radius * 0.85f), ToImColor(kMark), 8 * p.scale);
      break;
    }
    case MobileController::Joystick: {
      UiRect area = AnchoredRect(p, {0, 1}, kWheelCentre, {2 * kStickRadius, 2 * kStickRadius});
      Vec2 c = area.centre();
      float radius = area.width / 2;
      onControl |= glm::length(pointer - c) <= radius;
      Vec2 knob = c;
      if (const Touch* t = follow(area)) {
        Vec2 d = t->position - c;
        if (glm::length(d) > radius) d = glm::normalize(d) * radius;
        knob = c + d;
        out.axes["LeftX"] = d.x / radius;
        out.axes["LeftY"] = d.y / radius;  // down is positive, as on a pad
      }
      p.list->AddCircleFilled(ToIm(c), radius, ToImColor(kIdle), 32);
      p.list->AddCircleFilled(ToIm(knob), radius * 0.4f, ToImColor(kHeld), 24);
      break;
    }
  }
  return onControl || wheelTouch_ != kNoTouch;
}

}  // namespace ll
