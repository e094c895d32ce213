// The vehicle package's on-screen dashboard: speed, gear, engine speed and the fuel gauge of the
// player's vehicle, written into the interface elements wired to it. It needs a DashboardInput on
// its own object and switches itself off without one. A game may extend it.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace ll {

class VehicleController;

// The dashboard's own controls: the ignition key ("I") of the player's vehicle.
class DashboardInput : public Component {
 public:
  static constexpr const char* kIgnitionKey = "I";
  void Update() override;
  static void Register(Registry& registry);
};

class VehicleDashboard : public Component {
 public:
  ObjectRef speedText;  // "42 km/h"
  ObjectRef gearText;   // "R", "N", "1" ..
  ObjectRef rpmText;    // "2300 rpm"
  ObjectRef fuelText;   // "75%"
  ObjectRef fuelGauge;  // a slider whose value is the tank's share, 0..1

  void Start() override;
  void LateUpdate() override;

  // What the texts show.
  static std::string SpeedLabel(float kmh);
  static std::string GearLabel(int gear);
  static std::string RpmLabel(float rpm);
  static std::string FuelLabel(float fuel, float capacity);

  // The dashboard's fields, for the registration of a type built on it.
  template <class T>
  static void RegisterFields(TypeBuilder<T>& builder);
  static void Register(Registry& registry);

 protected:
  // The dashboard is on and may start its services (DashboardInput present).
  virtual void OnDashboardStart() {}
  // Shows the vehicle's readouts; null when there is no player's vehicle.
  void ShowReadouts(const VehicleController* vehicle);
};

template <class T>
void VehicleDashboard::RegisterFields(TypeBuilder<T>& builder) {
  using Ref = ObjectRef T::*;
  builder.Field("speedText", Ref(&VehicleDashboard::speedText))
      .Field("gearText", Ref(&VehicleDashboard::gearText))
      .Field("rpmText", Ref(&VehicleDashboard::rpmText))
      .Field("fuelText", Ref(&VehicleDashboard::fuelText))
      .Field("fuelGauge", Ref(&VehicleDashboard::fuelGauge));
}

}  // namespace ll
