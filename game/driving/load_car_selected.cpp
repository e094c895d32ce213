// The chosen vehicle, placed once when the driving scene starts.
#include "game/driving/load_car_selected.h"

#include "game/state/keys.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

void LoadCarSelected::Start() {
  GameObject* start = SpawnPos.get();
  for (int slot = 1; slot <= kSlots; ++slot) {
    // Read afresh for every slot; nothing writes it in between, so at most one copy is placed.
    if (engine().store().GetInt(keys::kCarSel) != slot) continue;
    GameObject* source = Veh[slot - 1].get();
    if (!source || !start) continue;
    GameObject* copy = scene().Instantiate(*source, start->position(), start->rotation());
    obj = ObjectRef(copy->shared_from_this());
  }
}

void LoadCarSelected::Register(Registry& registry) {
  registry.Add<LoadCarSelected>("LoadCarSelected")
      .FieldFamily("Veh{}", 1, &LoadCarSelected::Veh)
      .Field("obj", &LoadCarSelected::obj)
      .Field("SpawnPos", &LoadCarSelected::SpawnPos);
}

}  // namespace ll
