// The remapped keys, kept as numbers of key names.
#include "game/driving/key_remap.h"

#include "game/driving/back_on_road.h"
#include "game/driving/call_keys.h"
#include "game/driving/city_map.h"
#include "game/driving/siren_trigger.h"
#include "game/state/keys.h"
#include "platform/character/enter_exit_manager.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/input/input_state.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_dashboard.h"

namespace ll {

namespace {

struct Action {
  const char* key;    // where the choice is stored
  const char* label;  // what the row's button says before the key
  const char* use;    // what its key works, for the line that refuses a key already in use
  const char* arrow;  // the arrow key that works it as well, whatever is chosen ("" for none)
};
constexpr std::array<Action, KeyRemap::kActions> kActionTable = {{
    {keys::kKeyThrottle, "Throttle", "the throttle", "Up"},
    {keys::kKeyBrake, "Brake / reverse", "the brake", "Down"},
    {keys::kKeyLeft, "Steer left", "steering left", "Left"},
    {keys::kKeyRight, "Steer right", "steering right", "Right"},
    {keys::kKeyHandbrake, "Handbrake", "the handbrake", ""},
    {keys::kPadHandbrake, "Pad handbrake", "the pad handbrake", ""},
}};

// The keys the drive reads that no row remaps.
struct FixedKey {
  const char* key;
  const char* use;
};
constexpr FixedKey kFixedKeys[] = {
    {DashboardInput::kIgnitionKey, "the ignition"},
    {CityMap::kKey, "the map"},
    {SirenTrigger::kToneKey, "the siren's tone"},
    {BackOnRoad::kKey, "back on the road"},
    {call_keys::kAccept, "taking a call"},
    {call_keys::kLoad, "loading a call's patient"},
    {VehicleCamera::kViewKey, "the camera"},
    {VehicleCamera::kViewPadButton, "the camera"},
};

bool IsPadButton(const std::string& key) { return key.rfind("Pad", 0) == 0; }

}  // namespace

void KeyRemap::Start() {
  if (GameObject* line = hint.get(); line && line->ui) hintText_ = line->ui->text;
  KeyBindings& bindings = VehicleSettingsOf(engine()).keys;
  for (int a = 0; a < kActions; ++a) {
    const std::string key = InputState::KeyNamed(engine().store().GetInt(kActionTable[a].key));
    // A stored number that names no key, or a key of the wrong device, leaves the key in force.
    if (!key.empty() && IsPadButton(key) == (a == kPadAction)) bindings[a] = key;
  }
}

void KeyRemap::Listen(int action) {
  if (action < 0 || action >= kActions) return;
  StopListening();
  listening = action;
  engine().input().HoldPressesForChoice();
}

void KeyRemap::StopListening() {
  listening = kNotListening;
  if (GameObject* line = hint.get(); line && line->ui && !hintText_.empty()) line->ui->text = hintText_;
}

std::string KeyRemap::UseOf(const std::string& key, int action) const {
  const KeyBindings& bindings = VehicleSettingsOf(engine()).keys;
  for (int a = 0; a < kActions; ++a)
    if (a != action && (bindings[a] == key || key == kActionTable[a].arrow)) return kActionTable[a].use;
  for (const FixedKey& fixed : kFixedKeys)
    if (key == fixed.key) return fixed.use;
  const auto* enterExit = EnterExitManager::Of(scene());
  if (key == (enterExit ? enterExit->enterExitKey : std::string(EnterExitManager::kDefaultEnterExitKey)))
    return "getting in and out";
  return "";
}

void KeyRemap::Assign(int action, const std::string& key) {
  VehicleSettingsOf(engine()).keys[action] = key;
  engine().store().SetInt(kActionTable[action].key, InputState::KeyCode(key));
}

void KeyRemap::ResetKeys() {
  KeyBindings defaults;
  for (int a = 0; a < kActions; ++a) Assign(a, defaults[a]);
  StopListening();
}

void KeyRemap::Update() {
  KeyBindings& bindings = VehicleSettingsOf(engine()).keys;
  // A row closed away while it waits (the options shut) waits no more: the keys go back to the game.
  if (listening != kNotListening) {
    GameObject* row = KeyButton[listening].get();
    if (!row || !row->activeInHierarchy()) StopListening();
  }
  if (listening != kNotListening) {
    const std::string key = engine().input().FirstPressed();
    if (key == "Escape") {
      StopListening();
    } else if (!key.empty() && IsPadButton(key) == (listening == kPadAction)) {
      if (const std::string use = UseOf(key, listening); !use.empty()) {
        if (GameObject* line = hint.get(); line && line->ui)
          line->ui->text = key + " already works " + use + ": press another key, or Escape.";
      } else {
        Assign(listening, key);
        StopListening();
      }
    }
    if (listening != kNotListening) engine().input().HoldPressesForChoice();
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
      .Field("hint", &KeyRemap::hint)
      .Field("listening", &KeyRemap::listening)
      .Op("Listen", &KeyRemap::Listen)
      .Op("ResetKeys", &KeyRemap::ResetKeys);
}

}  // namespace ll
