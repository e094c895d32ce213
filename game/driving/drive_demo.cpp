// The in-game options.
#include "game/driving/drive_demo.h"

#include "game/state/keys.h"
#include "platform/character/enter_exit_manager.h"
#include "platform/character/player_character.h"
#include "platform/character/vehicle_enter_exit.h"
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

}  // namespace

// Reads the store and never writes it, so a player who has chosen nothing still has nothing stored
// afterwards.
void DriveDemo::Start() {
  KeyValueStore& store = engine().store();
  VehicleSettings& settings = VehicleSettingsOf(engine());
  ApplyTier(store.GetInt(keys::kGraphics));
  if (const Scheme* s = SchemeFor(store.GetInt(keys::kControls))) settings.SetMobileController(int(s->kind));
  // The flag tells a saved sensitivity from one never set. Unless it is 1, both the setting and
  // the slider keep the values they already have.
  if (store.GetInt(keys::kFirstSensGyro) == 1) {
    settings.gyroSensitivity = store.GetFloat(keys::kGyroSensivity);
    if (UiElement* slider = SliderOn(SliderGyro)) slider->value = settings.gyroSensitivity;
  }
  if (store.GetInt(keys::kFirstSensBut) == 1) {
    settings.buttonSensitivity = store.GetFloat(keys::kButtonSensivity);
    if (UiElement* slider = SliderOn(SliderButton)) slider->value = settings.buttonSensitivity;
  }
}

// For example, 2 sets quality level 1, turns shadows off on the map objects that have a renderer,
// and shows the detail objects.
void DriveDemo::ApplyTier(int graphics) {
  const Tier* tier = TierFor(graphics);
  if (!tier) return;  // no tier chosen yet: the scene keeps what it was authored with
  engine().SetQualityLevel(tier->qualityLevel);
  for (const ObjectRef& ref : MapObject)
    if (GameObject* o = ref.get(); o && o->renderer) o->renderer->shadowMode = tier->shadowMode;
  // The names count from 1 and the array from 0, so MapObject5 to MapObject10 are elements 4 to 9.
  for (int n = kFirstDetail; n <= kLastDetail; ++n)
    if (GameObject* o = MapObject[n - 1].get()) o->SetActive(tier->details);
}

void DriveDemo::ChooseTier(int graphics) {
  engine().store().SetInt(keys::kGraphics, graphics);
  ApplyTier(graphics);
}

void DriveDemo::SetLowGraphics(int) { ChooseTier(kTiers[0].graphics); }
void DriveDemo::SetMediumGraphics(int) { ChooseTier(kTiers[1].graphics); }
void DriveDemo::SetHighGraphics(int) { ChooseTier(kTiers[2].graphics); }

// The number must be in kSchemes, because the lookup's result is used without a null test. The
// three callers pass values from the table itself; 3, for instance, is stored as 3 and selects
// Gyro.
void DriveDemo::ChooseControls(int controls) {
  engine().store().SetInt(keys::kControls, controls);
  VehicleSettingsOf(engine()).SetMobileController(int(SchemeFor(controls)->kind));
}

void DriveDemo::SetButtons() { ChooseControls(kSchemes[0].controls); }
void DriveDemo::SetSteeringWheel() { ChooseControls(kSchemes[1].controls); }
void DriveDemo::SetGyro() { ChooseControls(kSchemes[2].controls); }

// The settings record refuses kinds it does not know, so 4 or -1 change nothing.
void DriveDemo::SetMobileController(int index) { VehicleSettingsOf(engine()).SetMobileController(index); }

// Without a slider nothing changes and the flag stays as it was. Otherwise the value takes effect
// at once, and the flag makes Start load it next time.
void DriveDemo::SetGyroSensitivity() {
  UiElement* slider = SliderOn(SliderGyro);
  if (!slider) return;
  VehicleSettingsOf(engine()).gyroSensitivity = slider->value;
  engine().store().SetFloat(keys::kGyroSensivity, slider->value);
  engine().store().SetInt(keys::kFirstSensGyro, 1);
}

void DriveDemo::SetButtonsSensitivity() {
  UiElement* slider = SliderOn(SliderButton);
  if (!slider) return;
  VehicleSettingsOf(engine()).buttonSensitivity = slider->value;
  engine().store().SetFloat(keys::kButtonSensivity, slider->value);
  engine().store().SetInt(keys::kFirstSensBut, 1);
}

// Just records the choice; the vehicle is swapped when Spawn runs.
void DriveDemo::SelectVehicle(int index) { selectedVehicleIndex = index; }

// Replaces the player's vehicle in a fixed order: check the choice, copy the old pose, get the
// driver out, destroy the old vehicle, spawn the new one, then seat the driver again.
void DriveDemo::Spawn() {
  auto* manager = VehicleSceneManager::Of(scene());
  if (!manager) return;
  // Checked before anything changes: an index outside the list would otherwise leave the player
  // on foot with the vehicle gone and nothing in its place. The manager logs which index it was.
  GameObject* source = manager->SelectableVehicle(selectedVehicleIndex);
  if (!source) return;

  // The pose is copied by value here because the old vehicle is destroyed before the new one is
  // placed.
  GameObject* current = manager->ActivePlayerVehicle();
  Vec3 position(0);
  Quat rotation(1, 0, 0, 0);
  if (current) {
    position = current->position();
    rotation = current->rotation();
  }
  // Also true when there is no current vehicle, since the position is then still zero. The player
  // camera's pose is used instead, if there is one; the limit amounts to a distance of 0.00001.
  if (glm::dot(position, position) < kOriginEpsilonSq) {
    if (GameObject* camera = manager->ActivePlayerCamera()) {
      position = camera->position();
      rotation = camera->rotation();
    }
  }
  // Only the turn about the vertical axis is kept: the new vehicle stands upright.
  rotation.x = 0;
  rotation.z = 0;
  // Dropping x and z shortens the quaternion, so it is scaled back to unit length: w 0.6, x 0.64,
  // y 0.48 becomes w 0.78, y 0.62. If w and y were both zero, no turn is left to keep and the
  // identity is used.
  const float length = glm::length(rotation);
  rotation = length > 0 ? rotation / length : Quat(1, 0, 0, 0);

  auto* enterExit = EnterExitManager::Of(scene());
  bool tookOut = false;
  if (current) {
    VehicleEnterExit* seat = VehicleEnterExit::On(*current);
    GameObject* driver = seat ? seat->driver.get() : nullptr;
    if (auto* character = driver ? driver->GetComponent<PlayerCharacter>() : nullptr) {
      if (enterExit) enterExit->waitTime = kSwapWait;
      character->GetOut();
      // Remembers that the player was driving, so that one who was on foot is not put into the new
      // vehicle.
      tookOut = true;
    }
    scene().Destroy(current);
  }

  GameObject* vehicle = manager->Spawn(*source, position, rotation,
                                       {.registerAsPlayer = true, .controllable = true, .engineRunning = true});
  if (!tookOut) return;
  VehicleEnterExit* seat = VehicleEnterExit::On(*vehicle);
  // The spawned vehicle may come without a seat component, so one is created through the registry
  // before the driver gets in.
  if (!seat)
    seat = static_cast<VehicleEnterExit*>(vehicle->AddComponent(engine().registry().Create("VehicleEnterExit")));
  PlayerCharacter* character = enterExit ? enterExit->Character() : nullptr;
  // A seat that already has a driver is left alone. Without an enter-exit manager there is no
  // character to seat.
  if (character && !seat->driver.get()) {
    enterExit->waitTime = kSwapWait;
    character->GetIn(*seat);
  }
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
