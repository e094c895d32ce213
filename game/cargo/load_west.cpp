// Loading at a load point.
#include "game/cargo/load_west.h"

#include "game/cargo/activate_arrow.h"
#include "game/cargo/load_in_truck.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

void LoadWest::OnTriggerEnter(GameObject& other) {
  // Whatever drives in loads: there is no tag test.
  if (UnloadIcons.empty()) return;  // nowhere to deliver to: stay ready rather than lock up
  int pick = engine().RandomRange(0, int(UnloadIcons.size()));
  GameObject* unloadPoint = UnloadIcons[size_t(pick)].get();
  if (!unloadPoint) return;
  // The unload point first, so the arrow finds it.
  unloadPoint->SetActive(true);
  if (auto* truck = scene().FindFirstOfType<LoadInTruck>()) truck->Load();
  if (auto* arrow = scene().FindFirstOfType<ActivateArrow>()) arrow->ActivateArrowObj();
  for (const ObjectRef* icon : {&LoadIcon_East, &LoadIcon_Center, &LoadIcon_North, &LoadIcon_South, &LoadIcon_West})
    if (GameObject* o = icon->get()) o->SetActive(false);
  gameObject()->SetActive(false);
}

void LoadWest::Register(Registry& registry) {
  registry.Add<LoadWest>("LoadWest")
      .Field("UnloadIcons", &LoadWest::UnloadIcons)
      .Field("LoadIcon_East", &LoadWest::LoadIcon_East)
      .Field("LoadIcon_Center", &LoadWest::LoadIcon_Center)
      .Field("LoadIcon_West", &LoadWest::LoadIcon_West)
      .Field("LoadIcon_North", &LoadWest::LoadIcon_North)
      .Field("LoadIcon_South", &LoadWest::LoadIcon_South);
}

}  // namespace ll
