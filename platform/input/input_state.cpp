// Device-neutral input state: held keys, this frame's presses, controller axes, the pointer.
#include "platform/input/input_state.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ll {

namespace {
bool Lookup(const std::unordered_map<std::string, bool>& map, const std::string& key) {
  auto it = map.find(key);
  return it != map.end() && it->second;
}
}  // namespace

bool InputState::Held(const std::string& key) const { return Lookup(held_, key); }

// Reads as nothing pressed while a key is being chosen; Held() and FirstPressed() skip that test,
// so the chooser still sees the press.
bool InputState::Pressed(const std::string& key) const { return !choosing_ && Lookup(pressed_, key); }

void InputState::SetKey(const std::string& key, bool down) {
  bool wasDown = Held(key);
  held_[key] = down;
  // Only a change from up to down counts, so a repeated down makes no new press. A release leaves
  // the flag alone: a tap shorter than a frame still reads as pressed.
  if (down && !wasDown) pressed_[key] = true;
}

std::string InputState::FirstPressed() const {
  // The list's order decides, not the order of pressing: with "B" and then "A" down in one frame,
  // the answer is "A".
  for (const std::string& name : KeyNames())
    if (Lookup(pressed_, name)) return name;
  return "";
}

const std::vector<std::string>& InputState::KeyNames() {
  // Codes are places in this list ("A" 1, "0" 27, "Up" 37, "F1" 46, "PadA" 58), so a name put in
  // anywhere but at the end changes the meaning of codes already kept.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (char c = 'A'; c <= 'Z'; ++c) n.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) n.emplace_back(1, c);
    for (const char* k : {"Up", "Down", "Left", "Right", "Space", "Return", "Escape", "LeftShift", "Tab"})
      n.emplace_back(k);
    for (int f = 1; f <= 12; ++f) n.push_back("F" + std::to_string(f));
    for (const char* k : {"PadA", "PadB", "PadX", "PadY", "PadStart", "PadBack", "PadLB", "PadRB"}) n.emplace_back(k);
    return n;
  }();
  return names;
}

int InputState::KeyCode(const std::string& name) {
  const auto& names = KeyNames();
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? 0 : int(it - names.begin()) + 1;
}

std::string InputState::KeyNamed(int code) {
  const auto& names = KeyNames();
  return code >= 1 && code <= int(names.size()) ? names[code - 1] : "";
}

float InputState::Axis(const std::string& axis) const {
  auto it = axes_.find(axis);
  return it == axes_.end() ? 0.0f : it->second;
}

void InputState::SetAxis(const std::string& axis, float value) {
  // std::clamp would let a NaN through, so a value that is not finite counts as a centred stick.
  axes_[axis] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void InputState::BeginFrame() {
  for (auto& [key, pressed] : pressed_) pressed = false;
  // Comes after the flags are cleared, or the queued presses would be wiped before anyone read
  // them.
  for (const auto& [key, down] : queued_) SetKey(key, down);
  queued_.clear();
  choosing_ = std::exchange(choosingNext_, false);
  pointerDelta = {0, 0};
  uiCaptured = false;
}

void InputState::Clear() {
  // A key still down has to be reported down again, and then counts as a fresh press.
  held_.clear();
  pressed_.clear();
  axes_.clear();
  queued_.clear();
  choosingNext_ = choosing_ = false;
  pointerDown = false;
  pointerDelta = {0, 0};
  tilt = 0;
}

}  // namespace ll
