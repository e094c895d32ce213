// Dirt on the player's vehicle.
#include "game/driving/car_gets_dirty.h"

#include "platform/core/registry.h"
#include "platform/core/render_parts.h"

namespace ll {

namespace {

// The body materials in field order: the order in which they are cleared.
constexpr std::array<Material * CarGetsDirty::*, CarGetsDirty::kModels> kMaterials = {
    &CarGetsDirty::T1mat,         &CarGetsDirty::T5mat,          &CarGetsDirty::Sprintermat,
    &CarGetsDirty::IvecoDailymat, &CarGetsDirty::FordTransitmat, &CarGetsDirty::UAZmat};

// The model flags in the order they are tested (not field order: ivecodaily comes before
// fordtransit and UAZ), each with its dirt routine.
struct ModelRow {
  bool CarGetsDirty::*flag;
  Routine (CarGetsDirty::*routine)();
};
constexpr std::array<ModelRow, CarGetsDirty::kModels> kModelOrder = {{
    {&CarGetsDirty::T1, &CarGetsDirty::T1Dirty},
    {&CarGetsDirty::T5, &CarGetsDirty::T5Dirty},
    {&CarGetsDirty::sprinter, &CarGetsDirty::sprinterDirty},
    {&CarGetsDirty::ivecodaily, &CarGetsDirty::ivecodailyDirty},
    {&CarGetsDirty::fordtransit, &CarGetsDirty::fordtransitDirty},
    {&CarGetsDirty::UAZ, &CarGetsDirty::UAZDirty},
}};

}  // namespace

void CarGetsDirty::Start() { StartUp(); }

void CarGetsDirty::Reset() {
  ++generation_;  // the pending dirt routine, if any, wakes to find itself outdated
  StartUp();
}

void CarGetsDirty::ClearAll() {
  // Every vehicle clears all six: a material another model left dirty earlier is clean again.
  for (auto material : kMaterials)
    if (Material* m = this->*material) m->texture = nullptr;
}

void CarGetsDirty::StartUp() {
  ClearAll();
  for (const ModelRow& row : kModelOrder) {
    if (!(this->*row.flag)) continue;
    StartRoutine((this->*row.routine)());
    return;
  }
}

Routine CarGetsDirty::DirtRoutine(Material* CarGetsDirty::*material) {
  unsigned mine = generation_;
  co_await WaitSeconds(kDirtDelaySeconds);
  if (mine != generation_) co_return;
  if (Material* m = this->*material) m->texture = Dirt;
}

void CarGetsDirty::Register(Registry& registry) {
  registry.Add<CarGetsDirty>("CarGetsDirty")
      .Field("Dirt", &CarGetsDirty::Dirt)
      .Field("T1mat", &CarGetsDirty::T1mat)
      .Field("T5mat", &CarGetsDirty::T5mat)
      .Field("Sprintermat", &CarGetsDirty::Sprintermat)
      .Field("IvecoDailymat", &CarGetsDirty::IvecoDailymat)
      .Field("FordTransitmat", &CarGetsDirty::FordTransitmat)
      .Field("UAZmat", &CarGetsDirty::UAZmat)
      .Field("T1", &CarGetsDirty::T1)
      .Field("T5", &CarGetsDirty::T5)
      .Field("sprinter", &CarGetsDirty::sprinter)
      .Field("fordtransit", &CarGetsDirty::fordtransit)
      .Field("UAZ", &CarGetsDirty::UAZ)
      .Field("ivecodaily", &CarGetsDirty::ivecodaily)
      .Op("Reset", &CarGetsDirty::Reset);
}

}  // namespace ll
