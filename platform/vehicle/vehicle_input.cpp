// Device readings by controller, and the on-screen control sets of the mobile schemes.
#include "platform/vehicle/vehicle_input.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/key_steering.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "platform/vehicle/vehicle_settings.h"

namespace ll {

namespace {

// Stick and trigger travel below this is the hand resting on the pad, not input.
constexpr float kDeadZone = 0.12f;
float Live(float v) { return std::fabs(v) < kDeadZone ? 0.0f : v; }
float Key(const InputState& in, const char* a, const char* b = nullptr) {
  return in.Held(a) || (b && in.Held(b)) ? 1.0f : 0.0f;
}

// The keys the player chose, the arrows beside them. The on-screen controls always hold the
// default keys, so they read the defaults whatever the keyboard is set to.
PlayerDrive Keys(const InputState& in, const KeyBindings& keys = {}) {
  return {.throttle = Key(in, keys.throttle.c_str(), "Up"),
          .brake = Key(in, keys.brake.c_str(), "Down"),
          .steer = Key(in, keys.right.c_str(), "Right") - Key(in, keys.left.c_str(), "Left"),
          .handbrake = Key(in, keys.handbrake.c_str())};
}

// The game pad with triggers for the pedals; the other kind drives on the right stick.
PlayerDrive Pad(const InputState& in, bool sticks, const KeyBindings& keys) {
  PlayerDrive d;
  d.steer = Live(in.Axis("LeftX"));
  if (sticks) {
    const float y = Live(in.Axis("RightY"));  // stick up reads negative
    d.throttle = std::max(-y, 0.0f);
    d.brake = std::max(y, 0.0f);
    d.handbrake = Key(in, "PadB");
  } else {
    d.throttle = Live(in.Axis("TriggerRight"));
    d.brake = Live(in.Axis("TriggerLeft"));
    d.handbrake = Key(in, keys.padHandbrake.c_str());
  }
  return d;
}

bool Any(const PlayerDrive& d) { return d.throttle != 0 || d.brake != 0 || d.steer != 0 || d.handbrake != 0; }

}  // namespace

std::optional<PlayerDrive> ReadPlayerDrive(const InputState& in, const VehicleSettings& settings, const KeyWheel& wheel,
                                           float dt) {
  PlayerDrive d;
  switch (static_cast<InputController>(settings.controllerIndex)) {
    case InputController::Keyboard:
      d = Keys(in, settings.keys);
      d.steer = KeySteer(wheel.tuning, wheel.steer, d.steer, wheel.kmh, 1, dt);
      break;
    case InputController::Gamepad: d = Pad(in, false, settings.keys); break;
    case InputController::GamepadSticks: d = Pad(in, true, settings.keys); break;
    case InputController::WheelDevice:
      // A wheel and pedals: the full travel counts, no dead zone.
      d = {.throttle = in.Axis("TriggerRight"),
           .brake = in.Axis("TriggerLeft"),
           .steer = in.Axis("LeftX"),
           .handbrake = Key(in, "PadLB")};
      break;
    case InputController::Mobile: {
      // The on-screen controls reach the engine as the keys and stick they stand for.
      const PlayerDrive keys = Keys(in);
      d = keys;
      switch (static_cast<MobileController>(settings.mobileController)) {
        case MobileController::TouchScreen:
          d.steer = KeySteer(wheel.tuning, wheel.steer, keys.steer, wheel.kmh, settings.buttonSensitivity, dt);
          break;
        case MobileController::Gyro: d.steer = Live(in.tilt) * settings.gyroSensitivity; break;
        case MobileController::SteeringWheel: d.steer = Live(in.Axis("LeftX")); break;
        case MobileController::Joystick: {
          d.steer = Live(in.Axis("LeftX"));
          const float y = Live(in.Axis("LeftY"));
          d.throttle = std::max(d.throttle, -y);
          d.brake = std::max(d.brake, y);
          break;
        }
      }
      break;
    }
    case InputController::Custom:
    default: return std::nullopt;  // someone else drives
  }
  d.throttle = std::clamp(d.throttle, 0.0f, 1.0f);
  d.brake = std::clamp(d.brake, 0.0f, 1.0f);
  d.steer = std::clamp(d.steer, -1.0f, 1.0f);
  d.handbrake = std::clamp(d.handbrake, 0.0f, 1.0f);
  if (!Any(d)) return std::nullopt;
  return d;
}

void VehicleInput::Update() {
  const VehicleSettings& settings = VehicleSettingsOf(engine());
  const bool mobile = settings.controllerIndex == int(InputController::Mobile);
  const std::array<const ObjectRef*, VehicleSettings::kMobileControllers> sets{&touchControls, &tiltControls,
                                                                               &wheelControls, &joystickControls};
  for (int kind = 0; kind < VehicleSettings::kMobileControllers; ++kind)
    if (GameObject* controls = sets[kind]->get()) controls->SetActive(mobile && settings.mobileController == kind);
}

void VehicleInput::FixedUpdate() {
  auto* manager = gameObject()->GetComponent<VehicleSceneManager>();
  if (!manager) manager = VehicleSceneManager::Of(scene());
  VehicleController* vehicle = manager ? manager->ActivePlayerController() : nullptr;
  if (!vehicle || !vehicle->controllable) return;
  // Keys swing on from where they left the wheel; a wheel set by someone else is theirs.
  const VehicleDynamics* dynamics = vehicle->dynamics();
  if (!dynamics) return;
  const KeyWheel wheel{dynamics->tuning(), driving_ ? vehicle->steerInput : 0.0f, dynamics->chassis().speedKmh()};
  const std::optional<PlayerDrive> drive =
      ReadPlayerDrive(engine().input(), VehicleSettingsOf(engine()), wheel, engine().time().fixedDeltaTime);
  if (!drive && !driving_) return;
  // The device went quiet: let go once, then leave the fields to whoever sets them.
  const PlayerDrive d = drive.value_or(PlayerDrive{});
  vehicle->throttleInput = d.throttle;
  vehicle->brakeInput = d.brake;
  vehicle->steerInput = d.steer;
  vehicle->handbrakeInput = d.handbrake;
  driving_ = drive.has_value();
}

void VehicleInput::Register(Registry& registry) {
  registry.Add<VehicleInput>("VehicleInput")
      .Field("touchControls", &VehicleInput::touchControls)
      .Field("tiltControls", &VehicleInput::tiltControls)
      .Field("wheelControls", &VehicleInput::wheelControls)
      .Field("joystickControls", &VehicleInput::joystickControls);
}

}  // namespace ll
