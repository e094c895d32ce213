// Translating SDL events into device-neutral input.
#include "platform/window/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input_state.h"

namespace ll {

namespace {

// Tilt from Q and E swings this far per second, and eases back as fast when they are let go.
constexpr float kKeyTiltRate = 2.5f;
constexpr long long kMouseId = -1;
constexpr float kGravity = 9.81f;  // m/s², what the accelerometer reads along a vertical axis

struct PadName {
  SDL_GameControllerAxis axis;
  const char* name;
  bool trigger;
};
constexpr PadName kPadAxes[] = {{SDL_CONTROLLER_AXIS_LEFTX, "LeftX", false},
                                {SDL_CONTROLLER_AXIS_LEFTY, "LeftY", false},
                                {SDL_CONTROLLER_AXIS_RIGHTX, "RightX", false},
                                {SDL_CONTROLLER_AXIS_RIGHTY, "RightY", false},
                                {SDL_CONTROLLER_AXIS_TRIGGERLEFT, "TriggerLeft", true},
                                {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "TriggerRight", true}};
struct PadButton {
  SDL_GameControllerButton button;
  const char* name;
};
constexpr PadButton kPadButtons[] = {{SDL_CONTROLLER_BUTTON_A, "PadA"},         {SDL_CONTROLLER_BUTTON_B, "PadB"},
                                     {SDL_CONTROLLER_BUTTON_X, "PadX"},         {SDL_CONTROLLER_BUTTON_Y, "PadY"},
                                     {SDL_CONTROLLER_BUTTON_START, "PadStart"}, {SDL_CONTROLLER_BUTTON_BACK, "PadBack"},
                                     {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "PadLB"},
                                     {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "PadRB"}};

}  // namespace

std::string KeyName(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return std::string(1, char('A' + (key - SDLK_a)));
  if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, char('0' + (key - SDLK_0)));
  if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(1 + (key - SDLK_F1));
  switch (key) {
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_SPACE: return "Space";
    case SDLK_RETURN: return "Return";
    case SDLK_ESCAPE: return "Escape";
    case SDLK_LSHIFT: return "LeftShift";
    case SDLK_TAB: return "Tab";
    default: return "";
  }
}

SdlInput::~SdlInput() { CloseDevices(); }

void SdlInput::CloseDevices() {
  for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
  controllers_.clear();
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  accelerometer_ = nullptr;
}

void SdlInput::OpenDevices() {
  // Desktops mostly have none; phones and some tablets tilt-steer with it.
  for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
}

void SdlInput::OpenController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex))
    controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
}

void SdlInput::SetPointer(long long id, Vec2 p, bool down) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id; });
  if (!down) {
    // A touch that began in this frame stays until the frame ends, so a quick tap is seen once.
    if (it != touches_.end() && it->pressedNow) it->releasedNow = true;
    else if (it != touches_.end()) touches_.erase(it);
  } else if (it == touches_.end()) {
    Touch t{id, p, true};
    if (id == kMouseId) touches_.insert(touches_.begin(), t);
    else touches_.push_back(t);
  } else {
    it->position = p;
    it->releasedNow = false;
  }
  // The interface follows the mouse, or the first finger when there is no mouse.
  if (id == kMouseId || touches_.empty() || touches_.front().id == id) {
    pointer_ = p;
    if (pointerDown_ && !down) released_ = true;
    if (!pointerDown_ && down) pressed_ = true;
    pointerDown_ = down;
  }
}

void SdlInput::Handle(const SDL_Event& e, Vec2 windowSize) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      std::string name = KeyName(e.key.keysym.sym);
      if (name.empty()) break;
      if (e.type == SDL_KEYDOWN) {
        keys_.insert(name);
        tapped_.insert(name);
      } else {
        keys_.erase(name);
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      for (const auto& a : kPadAxes)
        if (e.caxis.axis == a.axis) padAxes_[a.name] = std::clamp(float(e.caxis.value) / 32767.0f, a.trigger ? 0.0f : -1.0f, 1.0f);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      for (const auto& b : kPadButtons)
        if (e.cbutton.button == b.button) {
          if (e.type == SDL_CONTROLLERBUTTONDOWN) padButtons_.insert(b.name);
          else padButtons_.erase(b.name);
        }
      break;
    // Mouse events SDL makes up from fingers are skipped: the fingers come on their own.
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      if (pointerDown_ && !touches_.empty() && touches_.front().id == kMouseId) SetPointer(kMouseId, {float(e.motion.x), float(e.motion.y)}, true);
      else if (touches_.empty() || touches_.front().id == kMouseId) pointer_ = {float(e.motion.x), float(e.motion.y)};
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      SetPointer(kMouseId, {float(e.button.x), float(e.button.y)}, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      SetPointer(e.tfinger.fingerId, {e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y}, e.type != SDL_FINGERUP);
      break;
    case SDL_SENSORUPDATE:
      // A phone held landscape leans left and right about its long axis: gravity along x.
      if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_))
        deviceTilt_ = std::clamp(e.sensor.data[0] / kGravity, -1.0f, 1.0f);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      break;
    default: break;
  }
}

void SdlInput::Apply(InputState& input, const OnScreenOutput& onScreen, bool uiCaptured, bool blocked, float dt) {
  float lean = (keys_.count("E") ? 1.0f : 0.0f) - (keys_.count("Q") ? 1.0f : 0.0f);
  float step = kKeyTiltRate * std::max(dt, 0.0f);
  keyTilt_ = lean != 0 ? std::clamp(keyTilt_ + lean * step, -1.0f, 1.0f)
                       : (std::fabs(keyTilt_) <= step ? 0.0f : keyTilt_ - std::copysign(step, keyTilt_));
  if (blocked) {
    input.Clear();
    input.uiCaptured = true;
    heldLastFrame_.clear();
    tapped_.clear();
    return;
  }
  // A key is held when the keyboard, the pad or an on-screen control holds it; the state is
  // rewritten whole every frame so a control let go also lets go of its key. A key that went
  // down and up again since the last frame is held for this one frame, so a quick tap counts once.
  std::set<std::string> held = keys_;
  held.insert(tapped_.begin(), tapped_.end());
  tapped_.clear();
  held.insert(padButtons_.begin(), padButtons_.end());
  held.insert(onScreen.keys.begin(), onScreen.keys.end());
  for (const std::string& k : heldLastFrame_)
    if (!held.count(k)) input.SetKey(k, false);
  for (const std::string& k : held) input.SetKey(k, true);
  heldLastFrame_ = held;
  for (const auto& a : kPadAxes) {
    auto pad = padAxes_.find(a.name);
    auto screen = onScreen.axes.find(a.name);
    float v = pad == padAxes_.end() ? 0.0f : pad->second;
    if (screen != onScreen.axes.end() && std::fabs(screen->second) > std::fabs(v)) v = screen->second;
    input.SetAxis(a.name, v);
  }
  input.controllerConnected = !controllers_.empty();
  input.tilt = onScreen.hasTilt ? onScreen.tilt : accelerometer_ ? deviceTilt_ : keyTilt_;
  input.uiCaptured = uiCaptured;
  if (uiCaptured) {
    input.pointerDown = false;
    input.pointerDelta = {0, 0};
  } else {
    input.pointerDelta = pointer_ - input.pointer;
    input.pointer = pointer_;
    input.pointerDown = pointerDown_;
  }
}

void SdlInput::EndFrame() {
  pressed_ = released_ = false;
  std::erase_if(touches_, [](const Touch& t) { return t.releasedNow; });
  for (auto& t : touches_) t.pressedNow = false;
}

void SdlInput::ReleaseAll() {
  keys_.clear();
  tapped_.clear();
  padButtons_.clear();
  padAxes_.clear();
  touches_.clear();
  pointerDown_ = pressed_ = false;
  keyTilt_ = 0;
}

}  // namespace ll
