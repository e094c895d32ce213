// The remapped keys, kept as numbers of key names.
#include "game/driving/key_remap.h"

#include "game/state/keys.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/input/input_state.h"

namespace ll {

namespace {

struct Action {
  const char* key;    // where the choice is stored
  const char* label;  // what the row's button says before the key
};
constexpr std::array<Action, KeyRemap::kActions> kActionTable = {{
    {keys::kKeyThrottle, "Throttle"},
    {keys::kKeyBrake, "Brake / reverse"},
    {keys::kKeyLeft, "Steer left"},
    {keys::kKeyRight, "Steer right"},
    {keys::kKeyHandbrake, "Handbrake"},
    {keys::kPadHandbrake, "Pad handbrake"},
}};

bool IsPadButton(const std::string& key) { return key.rfind("Pad", 0) == 0; }

}  // namespace

void KeyRemap::Start() {
  KeyBindings& bindings = VehicleSettingsOf(engine()).keys;
  for (int a = 0; a < kActions; ++a) {
    const std::string key = InputState::KeyNamed(engine().store().GetInt(kActionTable[a].key));
    // A stored number that names no key, or a key of the wrong device, leaves the key in force.
    if (!key.empty() && IsPadButton(key) == (a == kPadAction)) bindings[a] = key;
  }
}

void KeyRemap::Listen(int action) {
  if (action >= 0 && action < kActions) listening = action;
}

void KeyRemap::Assign(int action, const std::string& key) {
  VehicleSettingsOf(engine()).keys[action] = key;
  engine().store().SetInt(kActionTable[action].key, InputState::KeyCode(key));
}

void KeyRemap::ResetKeys() {
  KeyBindings defaults;
  for (int a = 0; a < kActions; ++a) Assign(a, defaults[a]);
  listening = kNotListening;
}

void KeyRemap::Update() {
  KeyBindings& bindings = VehicleSettingsOf(engine()).keys;
  if (listening != kNotListening) {
    const std::string key = engine().input().FirstPressed();
    if (key == "Escape") {
      listening = kNotListening;
    } else if (!key.empty() && IsPadButton(key) == (listening == kPadAction)) {
      Assign(listening, key);
      listening = kNotListening;
    }
  }
  for (int a = 0; a < kActions; ++a)
    if (GameObject* button = KeyButton[a].get(); button && button->ui) {
      button->ui->text = std::string(kActionTable[a].label) + ":  " + (a != listening ? bindings[a] : a == kPadAction ? "press a pad button..." : "press a key...");
      button->ui->selected = a == listening;
    }
}

void KeyRemap::Register(Registry& registry) {
  registry.Add<KeyRemap>("KeyRemap")
      .FieldFamily("KeyButton{}", 0, &KeyRemap::KeyButton)
      .Field("listening", &KeyRemap::listening)
      .Op("Listen", &KeyRemap::Listen)
      .Op("ResetKeys", &KeyRemap::ResetKeys);
}

}  // namespace ll
