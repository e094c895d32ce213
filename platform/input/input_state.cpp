// Device-neutral input state: held keys, this frame's presses, controller axes, the pointer.
#include "platform/input/input_state.h"

#include <algorithm>
#include <cmath>

namespace ll {

namespace {
bool Lookup(const std::unordered_map<std::string, bool>& map, const std::string& key) {
  auto it = map.find(key);
  return it != map.end() && it->second;
}
}  // namespace

bool InputState::Held(const std::string& key) const { return Lookup(held_, key); }

bool InputState::Pressed(const std::string& key) const { return Lookup(pressed_, key); }

void InputState::SetKey(const std::string& key, bool down) {
  bool wasDown = Held(key);
  held_[key] = down;
  if (down && !wasDown) pressed_[key] = true;
}

float InputState::Axis(const std::string& axis) const {
  auto it = axes_.find(axis);
  return it == axes_.end() ? 0.0f : it->second;
}

void InputState::SetAxis(const std::string& axis, float value) {
  axes_[axis] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void InputState::BeginFrame() {
  for (auto& [key, pressed] : pressed_) pressed = false;
  pointerDelta = {0, 0};
  uiCaptured = false;
}

void InputState::Clear() {
  held_.clear();
  pressed_.clear();
  axes_.clear();
  pointerDown = false;
  pointerDelta = {0, 0};
  tilt = 0;
}

}  // namespace ll
