// The on-screen controls of the mobile schemes, used with the mouse as a finger would: holding
// the gas button drives the vehicle, the joystick pushed up does too, and letting go lets go; a
// panel opened over a control takes the finger instead.
#include <algorithm>
#include <string>

#include "platform/core/scene.h"
#include "platform/ui/ui_layout.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "platform/window/on_screen_controls.h"
#include "tests/window/window_fixture.h"

namespace ll {

TEST_F(WindowTest, OnScreenControlsDriveTheVehicleOnlyWhileHeld) {
  struct Case {
    MobileController scheme;
    bool stick;    // the finger goes on the stick, else on the gas button
    Vec2 dragBy;   // then is dragged this far (reference pixels)
    bool optionsOpen;  // the options panel lies over the left thumb's controls
  };
  const Case cases[] = {
      {MobileController::TouchScreen, false, {0, 0}, false},  // the gas button, bottom right
      {MobileController::Joystick, true, {0, -90}, false},    // the stick pushed up
      {MobileController::Joystick, true, {0, -90}, true},     // the finger is the panel's
  };
  ASSERT_NO_FATAL_FAILURE(Open(1, LL_DATA_DIR, [](Engine& e) { e.store().SetInt("carsel", 1); }));
  Frames(2);  // the vehicle is placed as the scene starts
  GameObject* vehicle = engine_->scene()->FindWithTag("Player");
  ASSERT_NE(vehicle, nullptr);
  auto* controller = vehicle->GetComponent<VehicleController>();
  ASSERT_NE(controller, nullptr);
  VehicleSettings& settings = VehicleSettingsOf(*engine_);
  ASSERT_TRUE(settings.SetController(int(InputController::Mobile)));
  GameObject* options = engine_->scene()->FindByName("OptionsPanel");
  ASSERT_NE(options, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.scheme) << (c.optionsOpen ? " under the options" : ""));
    ASSERT_TRUE(settings.SetMobileController(int(c.scheme)));
    options->SetActive(c.optionsOpen);
    Frames(2);
    ControlLayout layout = LayOutControls(c.scheme);
    ASSERT_EQ(std::string(layout.buttons[0].key), "W");
    const ControlPlace& control = c.stick ? layout.steering.value() : layout.buttons[0].place;
    float s = UiScale(window_->size());
    Vec2 anchor = control.anchor * window_->size();
    Vec2 at = anchor + control.offset * s;
    PushMouse(SDL_MOUSEMOTION, at);
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    Frames(1);
    PushMouse(SDL_MOUSEMOTION, at + c.dragBy * s);
    Frames(5);
    EXPECT_TRUE(engine_->input().uiCaptured) << "the game saw the finger";
    if (c.optionsOpen) EXPECT_EQ(controller->throttleInput, 0.0f);
    else EXPECT_GT(controller->throttleInput, 0.5f);
    PushMouse(SDL_MOUSEBUTTONUP, at + c.dragBy * s);
    Frames(3);
    EXPECT_EQ(controller->throttleInput, 0.0f);
  }
}

// Every on-screen scheme, the one-thumb joystick too, has its handbrake: a finger on HAND pulls it.
TEST_F(WindowTest, EveryOnScreenSchemeHasItsHandbrake) {
  ASSERT_NO_FATAL_FAILURE(Open(1, LL_DATA_DIR, [](Engine& e) { e.store().SetInt("carsel", 1); }));
  Frames(2);
  auto* controller = engine_->scene()->FindWithTag("Player")->GetComponent<VehicleController>();
  ASSERT_NE(controller, nullptr);
  VehicleSettings& settings = VehicleSettingsOf(*engine_);
  ASSERT_TRUE(settings.SetController(int(InputController::Mobile)));
  for (MobileController scheme : {MobileController::TouchScreen, MobileController::Gyro,
                                  MobileController::SteeringWheel, MobileController::Joystick}) {
    SCOPED_TRACE(int(scheme));
    ASSERT_TRUE(settings.SetMobileController(int(scheme)));
    Frames(2);
    const ControlLayout layout = LayOutControls(scheme);
    auto hand = std::find_if(layout.buttons.begin(), layout.buttons.end(),
                             [](const ControlLayout::Button& b) { return std::string(b.key) == "Space"; });
    ASSERT_NE(hand, layout.buttons.end()) << "no handbrake";
    const Vec2 at = hand->place.anchor * window_->size() + hand->place.offset * UiScale(window_->size());
    PushMouse(SDL_MOUSEMOTION, at);
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    Frames(3);
    EXPECT_GE(controller->handbrakeInput, VehicleController::kHandbrakeThreshold);
    PushMouse(SDL_MOUSEBUTTONUP, at);
    Frames(3);
    EXPECT_LT(controller->handbrakeInput, VehicleController::kHandbrakeThreshold);
  }
}

}  // namespace ll
