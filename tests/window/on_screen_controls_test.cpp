// The on-screen controls of the mobile schemes, used with the mouse as a finger would: holding
// the gas button drives the vehicle, the joystick pushed up does too, and letting go lets go.
#include "platform/core/scene.h"
#include "platform/ui/ui_layout.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "tests/window/window_fixture.h"

namespace ll {

TEST_F(WindowTest, OnScreenControlsDriveTheVehicleOnlyWhileHeld) {
  struct Case {
    MobileController scheme;
    Vec2 fromCorner;  // reference pixels from the control's corner of the window
    Vec2 dragBy;      // then dragged this far (reference pixels)
    bool bottomLeft;
  };
  const Case cases[] = {
      {MobileController::TouchScreen, {-110, -150}, {0, 0}, false},  // the gas button, bottom right
      {MobileController::Joystick, {180, -300}, {0, -90}, true},     // the stick pushed up
  };
  ASSERT_NO_FATAL_FAILURE(Open(1, LL_DATA_DIR, [](Engine& e) { e.store().SetInt("carsel", 1); }));
  Frames(2);  // the vehicle is placed as the scene starts
  GameObject* vehicle = engine_->scene()->FindWithTag("Player");
  ASSERT_NE(vehicle, nullptr);
  auto* controller = vehicle->GetComponent<VehicleController>();
  ASSERT_NE(controller, nullptr);
  VehicleSettings& settings = VehicleSettingsOf(*engine_);
  ASSERT_TRUE(settings.SetController(int(InputController::Mobile)));
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.scheme));
    ASSERT_TRUE(settings.SetMobileController(int(c.scheme)));
    Frames(2);
    float s = UiScale(window_->size());
    Vec2 corner(c.bottomLeft ? 0 : window_->size().x, window_->size().y);
    Vec2 at = corner + c.fromCorner * s;
    PushMouse(SDL_MOUSEMOTION, at);
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    Frames(1);
    PushMouse(SDL_MOUSEMOTION, at + c.dragBy * s);
    Frames(5);
    EXPECT_TRUE(engine_->input().uiCaptured) << "the game saw the finger on a control";
    EXPECT_GT(controller->throttleInput, 0.5f);
    PushMouse(SDL_MOUSEBUTTONUP, at + c.dragBy * s);
    Frames(3);
    EXPECT_EQ(controller->throttleInput, 0.0f);
  }
}

}  // namespace ll
