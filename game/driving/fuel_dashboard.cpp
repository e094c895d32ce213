// Running dry and filling up again.
#include "game/driving/fuel_dashboard.h"

#include <algorithm>

#include "game/state/keys.h"
#include "game/state/wallet/cash.h"
#include "game/state/wallet/rewarded_flow.h"
#include "platform/character/enter_exit_manager.h"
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

void FuelDashboard::ShowGauges(bool shown) {
  for (const ObjectRef* gauge : {&speedText, &gearText, &rpmText, &fuelText, &fuelGauge})
    if (GameObject* o = gauge->get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

void FuelDashboard::LateUpdate() {
  VehicleController* vehicle = PlayerVehicle(scene());
  const auto* enterExit = EnterExitManager::Of(scene());
  ShowGauges(!(enterExit && enterExit->OnFoot()));
  ShowReadouts(vehicle);
  if (!vehicle || !(vehicle->fuel < kEmptyTank)) return;
  vehicle->KillEngine();
  if (GameObject* panel = NoFuelPanel.get()) panel->SetActive(true);
}

void FuelDashboard::Refuel() {
  // The fuel goes to the first vehicle a search finds, the ignition to the player's; in the
  // driving scene they are one and the same.
  // The frame's share of a refuel is nothing while the game is paused (time scale 0), yet the
  // player has paid: a refuel always brings at least a full tank.
  if (auto* first = scene().FindFirstOfType<VehicleController>())
    first->fuel += std::max(engine().deltaTime() * kRefuelPerSecond, first->fuelCapacity - first->fuel);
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
