// Running dry and filling up again.
#include "game/driving/fuel_dashboard.h"

#include "game/ads/rewarded_flow.h"
#include "game/state/cash.h"
#include "game/state/keys.h"
#include "platform/core/config.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace ll {

namespace {
VehicleController* PlayerVehicle(const Scene& scene) {
  auto* manager = VehicleSceneManager::Of(scene);
  return manager ? manager->ActivePlayerController() : nullptr;
}
}  // namespace

void FuelDashboard::OnCreate(const Config& config) { gameId = config.gameId2; }

void FuelDashboard::OnDashboardStart() { engine().ads().Initialize(gameId, testMode); }

void FuelDashboard::LateUpdate() {
  VehicleController* vehicle = PlayerVehicle(scene());
  ShowReadouts(vehicle);
  if (!vehicle || !(vehicle->fuel < kEmptyTank)) return;
  vehicle->KillEngine();
  if (GameObject* panel = NoFuelPanel.get()) panel->SetActive(true);
}

void FuelDashboard::Refuel() {
  // The fuel goes to the first vehicle a search finds, the ignition to the player's; in the
  // driving scene they are one and the same.
  if (auto* first = scene().FindFirstOfType<VehicleController>())
    first->fuel += engine().deltaTime() * kRefuelPerSecond;
  if (GameObject* panel = NoFuelPanel.get()) panel->SetActive(false);
  if (VehicleController* vehicle = PlayerVehicle(scene())) vehicle->StartEngine();
}

void FuelDashboard::RefillCash() {
  if (engine().store().GetInt(keys::kCash) < kRefuelPrice) return;
  // With no vehicle to fill, the player would pay for nothing.
  if (!scene().FindFirstOfType<VehicleController>()) return;
  Refuel();
  if (auto* wallet = scene().FindFirstOfType<Cash>()) wallet->Refill();
}

void FuelDashboard::RefillWatchAD() {
  OfferRewardedVideo(*this, [this](int result) { refad(result); });
}

void FuelDashboard::refad(int result) {
  if (LogRewardedResult(*this, result)) Refuel();
}

void FuelDashboard::Register(Registry& registry) {
  auto builder = registry.Add<FuelDashboard>("FuelDashboard");
  RegisterFields(builder);
  builder.Field("NoFuelPanel", &FuelDashboard::NoFuelPanel)
      .Field("gameId", &FuelDashboard::gameId)
      .Field("testMode", &FuelDashboard::testMode)
      .Op("RefillCash", &FuelDashboard::RefillCash)
      .Op("RefillWatchAD", &FuelDashboard::RefillWatchAD)
      .Op("refad", &FuelDashboard::refad);
}

}  // namespace ll
