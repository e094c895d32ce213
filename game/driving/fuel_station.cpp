// Showing and hiding a fuel station's refill panel.
#include "game/driving/fuel_station.h"

#include "platform/core/registry.h"

namespace ll {

void FuelStation::OnTriggerEnter(GameObject&) {
  if (GameObject* panel = RefillPanel.get()) panel->SetActive(true);
}

void FuelStation::OnTriggerExit(GameObject&) {
  if (GameObject* panel = RefillPanel.get()) panel->SetActive(false);
}

void FuelStation::Register(Registry& registry) {
  registry.Add<FuelStation>("FuelStation").Field("RefillPanel", &FuelStation::RefillPanel);
}

}  // namespace ll
