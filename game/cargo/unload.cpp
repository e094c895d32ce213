// Ending a delivery at an unload point.
#include "game/cargo/unload.h"

#include "game/ads/simple_ads.h"
#include "game/cargo/activate_arrow.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace ll {

namespace {
void SetAll(std::initializer_list<const ObjectRef*> objects, bool shown) {
  for (const ObjectRef* r : objects)
    if (GameObject* o = r->get()) o->SetActive(shown);
}
}  // namespace

void Unload::OnTriggerEnter(GameObject& other) {
  // Whatever arrives ends the delivery: there is no tag test. Several arrivals start several
  // waits, but the first to end hides this point, which cancels the rest.
  if (auto* arrow = scene().FindFirstOfType<ActivateArrow>()) arrow->DisableArrowObj();
  StartRoutine(showadss());
}

Routine Unload::showadss() {
  co_await WaitSeconds(kResetSeconds);
  // Hiding our own object cancels this routine's later steps, not the ones below.
  gameObject()->SetActive(false);
  if (auto* ads = scene().FindFirstOfType<SimpleAds>()) ads->ShowInterstitialAd();
  SetAll({&UnloadEast, &UnloadCenter, &UnloadWest, &UnloadNorth, &UnloadSouth}, false);
  SetAll({&LoadIcon_Center, &LoadIcon_East, &LoadIcon_South, &LoadIcon_West, &LoadIcon_North}, true);
}

void Unload::Register(Registry& registry) {
  registry.Add<Unload>("Unload")
      .Field("LoadIcon_East", &Unload::LoadIcon_East)
      .Field("LoadIcon_Center", &Unload::LoadIcon_Center)
      .Field("LoadIcon_West", &Unload::LoadIcon_West)
      .Field("LoadIcon_North", &Unload::LoadIcon_North)
      .Field("LoadIcon_South", &Unload::LoadIcon_South)
      .Field("UnloadEast", &Unload::UnloadEast)
      .Field("UnloadCenter", &Unload::UnloadCenter)
      .Field("UnloadWest", &Unload::UnloadWest)
      .Field("UnloadNorth", &Unload::UnloadNorth)
      .Field("UnloadSouth", &Unload::UnloadSouth);
}

}  // namespace ll
