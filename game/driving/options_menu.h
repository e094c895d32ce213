// The options as a player reads them: every row of choices marks the value in force, the vehicle
// row offers the vehicles the player owns and shows the others locked with their price, and the
// player's vehicle stands on its brakes while the panel is open over the drive.
#pragma once

#include <array>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class OptionsMenu : public Component {
 public:
  static constexpr int kTiers = 3, kQualityLevels = 3, kSteeringKinds = 4, kControllers = 6, kHandlings = 3;
  static constexpr int kVehicles = 6;

  ObjectRef Panel;  // the options panel; open while shown
  // The rows' choices, each in the order of the value it stands for.
  std::array<ObjectRef, kTiers> TierButton;           // saved "graphics" 1..3
  std::array<ObjectRef, kQualityLevels> QualityButton;  // engine quality level 0..2
  std::array<ObjectRef, kSteeringKinds> SteeringButton;  // mobile controller kind 0..3
  std::array<ObjectRef, kControllers> ControllerButton;  // input controller 0..5
  std::array<ObjectRef, kHandlings> HandlingButton;      // handling preset 0..2
  ObjectRef ApplyHandlingButton;  // marked while a chosen handling waits to be applied
  std::array<ObjectRef, kVehicles> VehicleButton;   // selectable slot 1..6
  std::array<ObjectRef, kVehicles> VehicleLocked;   // stands in a vehicle's place until it is bought
  std::array<ObjectRef, 4> RenderScaleButton;  // automatic, 50 %, 75 %, 100 %

  void Start() override;
  void Update() override;

  static void Register(Registry& registry);

 private:
  // Takes the vehicles the player has not bought out of the list the options may spawn from,
  // and names each vehicle of the row.
  void OfferOwnedVehicles();
  bool Owned(int slot) const;
};

}  // namespace ll
