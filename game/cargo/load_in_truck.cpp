// Loading a cargo piece.
#include "game/cargo/load_in_truck.h"

#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

void LoadInTruck::Load() {
  GameObject* spawn = SpawnPoint.get();
  if (Cargo.empty() || !spawn) return;
  int pick = engine().RandomRange(0, int(Cargo.size()));
  GameObject* original = Cargo[size_t(pick)].get();
  if (!original) return;
  GameObject* piece = scene().Instantiate(*original, spawn->position(), gameObject()->rotation());
  // Riding on the spawn point, the piece travels with the vehicle.
  piece->SetParent(spawn, true);
}

void LoadInTruck::Register(Registry& registry) {
  registry.Add<LoadInTruck>("LoadInTruck")
      .Field("Cargo", &LoadInTruck::Cargo)
      .Field("SpawnPoint", &LoadInTruck::SpawnPoint)
      .Op("Load", &LoadInTruck::Load);
}

}  // namespace ll
