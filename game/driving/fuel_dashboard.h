// The dashboard of the driving scene: the vehicle package's dashboard with the game's empty-tank
// test, the paid and the video refuel, and the advertising service's start-up.
#pragma once

#include <string>

#include "platform/vehicle/vehicle_dashboard.h"

namespace ll {

class FuelDashboard : public VehicleDashboard {
 public:
  // Below this the engine is stopped and the no-fuel panel shown.
  static constexpr float kEmptyTank = 1.0f;
  // A refuel adds the frame's seconds times this; the vehicle clamps it to a full tank.
  static constexpr float kRefuelPerSecond = 100000.0f;
  static constexpr int kRefuelPrice = 100;

  ObjectRef NoFuelPanel;
  std::string gameId;
  bool testMode = false;

  void OnCreate(const Config& config) override;
  void LateUpdate() override;

  // The paid refuel: needs a stored balance of at least 100.
  void RefillCash();
  // The refuel for a watched video, and the video's result handler.
  void RefillWatchAD();
  void refad(int result);

  static void Register(Registry& registry);

 protected:
  void OnDashboardStart() override;

 private:
  void Refuel();
  // On foot the gauges of the vehicle left behind are no use: they hide while the player walks
  // and come back in the driver's seat. The dashboard itself stays on (the no-fuel test).
  void ShowGauges(bool shown);
};

}  // namespace ll
