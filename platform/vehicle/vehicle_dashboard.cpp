// Dashboard readouts and the ignition key.
#include "platform/vehicle/vehicle_dashboard.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace ll {

namespace {
// An unwired reference, or an object without an interface element, is passed over, so a dashboard
// may leave out readouts.
void SetText(const ObjectRef& ref, const std::string& text) {
  if (GameObject* o = ref.get(); o && o->ui) o->ui->text = text;
}
}  // namespace

void DashboardInput::Update() {
  if (!engine().input().Pressed(kIgnitionKey)) return;
  auto* manager = VehicleSceneManager::Of(scene());
  // Without a manager or an active player vehicle the key does nothing.
  if (VehicleController* vehicle = manager ? manager->ActivePlayerController() : nullptr) {
    if (vehicle->engineRunning)
      vehicle->KillEngine();
    else
      vehicle->StartEngine();
  }
}

void DashboardInput::Register(Registry& registry) { registry.Add<DashboardInput>("DashboardInput"); }

std::string VehicleDashboard::SpeedLabel(float kmh) {
  // Rounds to the nearest whole number: 41.6 reads "42 km/h", and a negative speed reads "0 km/h".
  return std::to_string(std::lround(std::max(kmh, 0.0f))) + " km/h";
}

std::string VehicleDashboard::GearLabel(int gear) {
  if (gear < 0) return "R";
  if (gear == 0) return "N";
  return std::to_string(gear);
}

// For example, 2349 divides to 23.49, rounds to 23 and reads "2300 rpm", while 2350 reads "2400
// rpm".
std::string VehicleDashboard::RpmLabel(float rpm) {
  // Engine speed reads in steps of a hundred, as a needle would.
  return std::to_string(std::lround(std::max(rpm, 0.0f) / 100) * 100) + " rpm";
}

std::string VehicleDashboard::FuelLabel(float fuel, float capacity) {
  // 30 of 40 gives 0.75 and reads "75%". A capacity of zero or less reads "0%" instead of dividing
  // by it, and an overfull tank stays at "100%".
  const float share = capacity > 0 ? std::clamp(fuel / capacity, 0.0f, 1.0f) : 0.0f;
  return std::to_string(std::lround(share * 100)) + "%";
}

void VehicleDashboard::Start() {
  if (!gameObject()->GetComponent<DashboardInput>()) {
    engine().log().Warning(gameObject()->Path() + ": " + typeName() +
                           " needs a DashboardInput on the same object; the dashboard is switched off.");
    // Returning here also keeps OnDashboardStart from running, so a derived dashboard starts no
    // services.
    enabled = false;
    return;
  }
  OnDashboardStart();
}

void VehicleDashboard::ShowReadouts(const VehicleController* vehicle) {
  // With no vehicle the texts and the gauge keep what they last showed.
  if (!vehicle) return;
  SetText(speedText, SpeedLabel(vehicle->speedKmh));
  SetText(gearText, GearLabel(vehicle->gear));
  SetText(rpmText, RpmLabel(vehicle->rpm));
  SetText(fuelText, FuelLabel(vehicle->fuel, vehicle->fuelCapacity));
  if (GameObject* gauge = fuelGauge.get(); gauge && gauge->ui)
    gauge->ui->value = vehicle->fuelCapacity > 0 ? std::clamp(vehicle->fuel / vehicle->fuelCapacity, 0.0f, 1.0f) : 0.0f;
}

void VehicleDashboard::LateUpdate() {
  // The vehicle is looked up afresh on each call, so the readouts follow a change of the player's
  // vehicle.
  auto* manager = VehicleSceneManager::Of(scene());
  ShowReadouts(manager ? manager->ActivePlayerController() : nullptr);
}

void VehicleDashboard::Register(Registry& registry) {
  auto builder = registry.Add<VehicleDashboard>("VehicleDashboard");
  // The field list is a template shared with derived dashboards, so a field added there reaches
  // their registrations too.
  RegisterFields(builder);
}

}  // namespace ll
