// A vehicle's driver's seat: who drives it now, where the driver steps out, and the exit control
// of the driving scene, shown while the vehicle is slow enough to leave and the player is aboard.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;
class VehicleEnterExit;

// Who seats the player (the enter/exit manager), as a seat sees it: a player's vehicle that
// starts offers its seat for the start of the drive, and the exit control shows only while the
// player is aboard.
class SeatKeeper {
 public:
  virtual ~SeatKeeper() = default;
  // A vehicle that starts as the player's offers its seat for the start of the drive.
  virtual void OfferStartSeat(VehicleEnterExit& seat) = 0;
  // The player walks: the character is in the scene and drives nothing.
  virtual bool OnFoot() const = 0;
};

class VehicleEnterExit : public Component {
 public:
  // The exit control shows at or below this speed ...
  static constexpr float kExitSpeedKmh = 5.0f;
  // ... once the vehicle has been awake this long ...
  static constexpr float kExitRuleDelay = 1.0f;
  // ... and only in the driving scene.
  static constexpr int kDrivingSceneIndex = 1;
  static constexpr const char* kDefaultExitControlTag = "ExitVehicleUI";
  static constexpr float kDefaultExitDistance = 1.8f;

  // The player character in the driver's seat, or empty.
  ObjectRef driver;
  // How far left of the vehicle's centre the driver steps out.
  float exitDistance = kDefaultExitDistance;
  // The tag of the on-screen exit control.
  std::string exitControlTag = kDefaultExitControlTag;
  // The exit control found when the vehicle woke, and whether the speed rule runs yet.
  ObjectRef exitControl;
  bool exitRuleOn = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  // The seat's component on a vehicle object or any of its children, or null.
  static VehicleEnterExit* On(const GameObject& vehicle);
  // The seat of the vehicle an object belongs to: the object itself or one of its parents.
  static VehicleEnterExit* Above(GameObject* part);

  static void Register(Registry& registry);

 private:
  Routine TurnOnExitRule();
};

}  // namespace ll
