// The in-game options.
#include "game/driving/drive_demo.h"

#include "game/driving/drive_demo_swap.h"
#include "game/state/keys.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "platform/vehicle/vehicle_settings.h"

namespace ll {

namespace {

// One row per graphics choice, so that a single saved number settles quality, shadows and detail
// objects together.
struct Tier {
  int graphics;      // the saved "graphics" value
  int qualityLevel;  // index into the engine's quality presets
  int shadowMode;    // of every map object: 0 off, 1 casts shadows
  bool details;      // MapObject5 .. MapObject10 shown
};
// The low, medium and high setters pick rows 0, 1 and 2 by position, so the order matters as well
// as the values. Medium and low differ in detail objects and quality level but both have shadows
// off; only high casts them.
constexpr std::array<Tier, 3> kTiers = {{{1, 0, 0, false}, {2, 1, 0, true}, {3, 2, 1, true}}};

// The saved "controls" values and the mobile controller kinds they select: the tilt scheme is
// saved as 3 but is kind 1.
struct Scheme {
  int controls;
  MobileController kind;
};
// SetButtons, SetSteeringWheel and SetGyro take rows 0, 1 and 2 by position, so a reordered table
// would swap what they select.
constexpr std::array<Scheme, 3> kSchemes = {
    {{1, MobileController::TouchScreen}, {2, MobileController::SteeringWheel}, {3, MobileController::Gyro}}};

// The result points into the constant table, so it stays valid; null means the number matches no
// tier.
const Tier* TierFor(int graphics) {
  for (const Tier& t : kTiers)
    if (t.graphics == graphics) return &t;
  return nullptr;
}

// Null for a number outside 1 to 3. Start tests for that, while ChooseControls relies on being
// given a number from the table.
const Scheme* SchemeFor(int controls) {
  for (const Scheme& s : kSchemes)
    if (s.controls == controls) return &s;
  return nullptr;
}

// Gives null for an empty reference, an object without a UI element, or an element of another
// kind, so callers need just one test before using the value.
UiElement* SliderOn(const ObjectRef& ref) {
  GameObject* o = ref.get();
  return o && o->ui && o->ui->kind == UiKind::Slider ? &*o->ui : nullptr;
}

// Applies the tier saved as "graphics" value 1, 2 or 3 to the engine and the map objects.
void ApplyTier(Engine& engine, const std::array<ObjectRef, DriveDemo::kMapObjects>& mapObjects, int graphics) {
  const Tier* tier = TierFor(graphics);
  if (!tier) return;  // no tier chosen yet: the scene keeps what it was authored with
  engine.SetQualityLevel(tier->qualityLevel);
  for (const ObjectRef& ref : mapObjects)
    if (GameObject* o = ref.get(); o && o->renderer) o->renderer->shadowMode = tier->shadowMode;
  for (int n = DriveDemo::kFirstDetail; n <= DriveDemo::kLastDetail; ++n)
    if (GameObject* o = mapObjects[n - 1].get()) o->SetActive(tier->details);
}

// Stores the tier, then applies it.
void ChooseTier(Engine& engine, const std::array<ObjectRef, DriveDemo::kMapObjects>& mapObjects, int graphics) {
  engine.store().SetInt(keys::kGraphics, graphics);
  ApplyTier(engine, mapObjects, graphics);
}

// Stores "controls", then sets the mobile controller kind it stands for.
void ChooseControls(Engine& engine, int controls) {
  engine.store().SetInt(keys::kControls, controls);
  VehicleSettingsOf(engine).SetMobileController(int(SchemeFor(controls)->kind));
}

// A sensitivity slider's value into the settings record and the store, with the key that says
// the value has been written.
void StoreSensitivity(Engine& engine, const ObjectRef& sliderObject, float VehicleSettings::*setting, const char* key,
                      const char* writtenKey) {
  UiElement* slider = SliderOn(sliderObject);
  if (!slider) return;
  VehicleSettingsOf(engine).*setting = slider->value;
  engine.store().SetFloat(key, slider->value);
  engine.store().SetInt(writtenKey, 1);
}

}  // namespace

void DriveDemo::Start() {
  KeyValueStore& store = engine().store();
  VehicleSettings& settings = VehicleSettingsOf(engine());
  ApplyTier(engine(), MapObject, store.GetInt(keys::kGraphics));
  if (const Scheme* s = SchemeFor(store.GetInt(keys::kControls))) settings.SetMobileController(int(s->kind));
  if (store.GetInt(keys::kFirstSensGyro) == 1) {
    settings.gyroSensitivity = store.GetFloat(keys::kGyroSensivity);
    if (UiElement* slider = SliderOn(SliderGyro)) slider->value = settings.gyroSensitivity;
  }
  if (store.GetInt(keys::kFirstSensBut) == 1) {
    settings.buttonSensitivity = store.GetFloat(keys::kButtonSensivity);
    if (UiElement* slider = SliderOn(SliderButton)) slider->value = settings.buttonSensitivity;
  }
}

void DriveDemo::SetLowGraphics(int) { ChooseTier(engine(), MapObject, kTiers[0].graphics); }
void DriveDemo::SetMediumGraphics(int) { ChooseTier(engine(), MapObject, kTiers[1].graphics); }
void DriveDemo::SetHighGraphics(int) { ChooseTier(engine(), MapObject, kTiers[2].graphics); }

void DriveDemo::SetButtons() { ChooseControls(engine(), kSchemes[0].controls); }
void DriveDemo::SetSteeringWheel() { ChooseControls(engine(), kSchemes[1].controls); }
void DriveDemo::SetGyro() { ChooseControls(engine(), kSchemes[2].controls); }

// The settings record refuses kinds it does not know, so 4 or -1 change nothing.
void DriveDemo::SetMobileController(int index) { VehicleSettingsOf(engine()).SetMobileController(index); }

void DriveDemo::SetGyroSensitivity() {
  StoreSensitivity(engine(), SliderGyro, &VehicleSettings::gyroSensitivity, keys::kGyroSensivity, keys::kFirstSensGyro);
}

void DriveDemo::SetButtonsSensitivity() {
  StoreSensitivity(engine(), SliderButton, &VehicleSettings::buttonSensitivity, keys::kButtonSensivity,
                   keys::kFirstSensBut);
}

// Just records the choice; the vehicle is swapped when Spawn runs.
void DriveDemo::SelectVehicle(int index) { selectedVehicleIndex = index; }

void DriveDemo::Spawn() {
  auto* manager = VehicleSceneManager::Of(scene());
  if (!manager) return;
  // Checked before anything changes: an index outside the list would otherwise leave the player
  // on foot with the vehicle gone and nothing in its place. The manager logs which index it was.
  if (GameObject* source = manager->SelectableVehicle(selectedVehicleIndex))
    SwapPlayerVehicle(engine(), scene(), *manager, *source, kSwapWait);
}

// Takes effect when InitBehavior is called, whereas SetDriftMode records and applies in one step.
void DriveDemo::SetBehavior(int index) { selectedBehaviorIndex = index; }

void DriveDemo::InitBehavior() { VehicleSettingsOf(engine()).SetBehavior(selectedBehaviorIndex); }

void DriveDemo::SetDriftMode(int index) {
  selectedBehaviorIndex = index;
  VehicleSettingsOf(engine()).SetBehavior(index);
}

// Shares SetDriftMode's path; the index passed in decides the handling, not the name of the
// operation.
void DriveDemo::SetGripMode(int index) { SetDriftMode(index); }

// Changes the setting without storing it; ControlChooser::RememberController is what keeps a
// device for later drives.
void DriveDemo::SetController(int index) { VehicleSettingsOf(engine()).SetController(index); }

// Accepts 0 to 2 and changes the engine preset alone: shadows, detail objects and the saved tier
// stay as they are.
void DriveDemo::SetQuality(int index) {
  // The engine has three presets; a level beyond them names nothing to draw with.
  if (index >= 0 && index < kQualityLevels) engine().SetQualityLevel(index);
}

void DriveDemo::RestartScene() { engine().LoadScene(scene().buildIndex()); }

void DriveDemo::BackMainMenu() { engine().LoadScene(kMenuScene); }

void DriveDemo::Quit() { engine().Quit(); }

void DriveDemo::Register(Registry& registry) {
  // Numbering the family from 1 is what ApplyTier's n - 1 depends on.
  registry.Add<DriveDemo>("DriveDemo")
      .Field("selectedVehicleIndex", &DriveDemo::selectedVehicleIndex)
      .Field("selectedBehaviorIndex", &DriveDemo::selectedBehaviorIndex)
      .FieldFamily("MapObject{}", 1, &DriveDemo::MapObject)
      .Field("SliderGyro", &DriveDemo::SliderGyro)
      .Field("SliderButton", &DriveDemo::SliderButton)
      .Op("SetLowGraphics", &DriveDemo::SetLowGraphics)
      .Op("SetMediumGraphics", &DriveDemo::SetMediumGraphics)
      .Op("SetHighGraphics", &DriveDemo::SetHighGraphics)
      .Op("SetButtons", &DriveDemo::SetButtons)
      .Op("SetSteeringWheel", &DriveDemo::SetSteeringWheel)
      .Op("SetGyro", &DriveDemo::SetGyro)
      .Op("SetMobileController", &DriveDemo::SetMobileController)
      .Op("SetGyroSensitivity", &DriveDemo::SetGyroSensitivity)
      .Op("SetButtonsSensitivity", &DriveDemo::SetButtonsSensitivity)
      .Op("SelectVehicle", &DriveDemo::SelectVehicle)
      .Op("Spawn", &DriveDemo::Spawn)
      .Op("SetBehavior", &DriveDemo::SetBehavior)
      .Op("InitBehavior", &DriveDemo::InitBehavior)
      .Op("SetDriftMode", &DriveDemo::SetDriftMode)
      .Op("SetGripMode", &DriveDemo::SetGripMode)
      .Op("SetController", &DriveDemo::SetController)
      .Op("SetQuality", &DriveDemo::SetQuality)
      .Op("RestartScene", &DriveDemo::RestartScene)
      .Op("BackMainMenu", &DriveDemo::BackMainMenu)
      .Op("Quit", &DriveDemo::Quit);
}

}  // namespace ll
