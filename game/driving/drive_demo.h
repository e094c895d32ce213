// The driving scene's options: the graphics tier (quality level, shadows and detail objects of the
// city), the on-screen control scheme, the tilt and button sensitivities, handling and input
// controller, swapping the player's vehicle, and restart, menu and quit. Saved choices are applied
// again whenever the driving scene starts.
#pragma once

#include <array>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class DriveDemo : public Component {
 public:
  static constexpr int kMapObjects = 18;
  // MapObject5 .. MapObject10 are the detail objects the low tier hides.
  static constexpr int kFirstDetail = 5, kLastDetail = 10;
  static constexpr int kQualityLevels = 3;
  static constexpr int kMenuScene = 0;
  // The swap of vehicles seats the driver again at once, whatever the last enter or exit was.
  static constexpr float kSwapWait = 10.0f;

  int selectedVehicleIndex = 0;
  int selectedBehaviorIndex = 0;
  std::array<ObjectRef, kMapObjects> MapObject;
  ObjectRef SliderGyro;
  ObjectRef SliderButton;

  void Start() override;

  // The three tiers (the argument is ignored).
  void SetLowGraphics(int ignored);
  void SetMediumGraphics(int ignored);
  void SetHighGraphics(int ignored);
  void SetButtons();
  void SetSteeringWheel();
  void SetGyro();
  void SetMobileController(int index);
  void SetGyroSensitivity();
  void SetButtonsSensitivity();
  void SelectVehicle(int index);
  void Spawn();
  void SetBehavior(int index);
  void InitBehavior();
  void SetDriftMode(int index);
  void SetGripMode(int index);
  void SetController(int index);
  void SetQuality(int index);
  void RestartScene();
  void BackMainMenu();
  void Quit();

  static void Register(Registry& registry);
};

}  // namespace ll
