// The living city's cost per frame: a whole headless frame of the driving scene with a delivery
// under way (a piece riding on the roof, the arrow aimed, the wash running, the sun turning, the
// mirror and map cameras), beside the city's own components called alone. Target: the
// components under 5 microseconds a frame, the frame under 200.
//
//   build/city_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/cargo/arrow_look_at.h"
#include "game/cargo/load_in_truck.h"
#include "game/driving/car_wash.h"
#include "game/driving/follow_gps.h"
#include "game/driving/mirror_the_cam.h"
#include "game/driving/rotate.h"
#include "game/driving/time_controller.h"
#include "game/driving/water.h"
#include "game/register_game_types.h"
#include "platform/engine/engine.h"
#include "tests/common/test_engine.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kDrivingScene = 1;
constexpr int kVehicleSlot = 1;

struct CityScene {
  CityScene() {
    engine = ll::StartTestEngine({.dataDir = LL_DATA_DIR, .types = ll::RegisterAllTypes});
    engine->store().SetInt("carsel", kVehicleSlot);
    if (!engine->LoadSceneNow(kDrivingScene)) return;
    for (int i = 0; i < 120; ++i) engine->Frame(kFrame);  // settled on the road
    ll::Scene& s = *engine->scene();
    // A delivery under way: the load point entered, a piece on the roof, the arrow aimed.
    ll::GameObject* icon = s.FindByName("LoadIcon_Center");
    ll::GameObject* deck = s.FindByPath("Vehicle1/LoadArea/CargoDeck");
    if (!icon || !deck) return;
    icon->SetPosition(deck->position());
    for (int i = 0; i < 60; ++i) engine->Frame(kFrame);
    // The wash running: its water stays shown for the whole run once WashIT is past its wait.
    if (auto* water = s.FindByName("Water")) water->SetActive(true);
    ok = s.FindWithTag("Cargo") && s.FindWithTag("Unload");
  }
  template <class T>
  std::vector<T*> All() {
    std::vector<T*> out;
    for (ll::Component* c : engine->scene()->components())
      if (auto* t = dynamic_cast<T*>(c); t && c->gameObject()->activeInHierarchy()) out.push_back(t);
    return out;
  }

  std::unique_ptr<ll::Engine> engine;
  bool ok = false;
};

void BM_CityFrame(benchmark::State& state) {
  CityScene s;
  if (!s.ok) {
    state.SkipWithError("the driving scene did not start a delivery");
    return;
  }
  for (auto _ : state) s.engine->Frame(kFrame);
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMicrosecond);

// What the city's components do in one frame, without the rest of it.
void BM_CityComponentsAlone(benchmark::State& state) {
  CityScene s;
  if (!s.ok) {
    state.SkipWithError("the driving scene did not start a delivery");
    return;
  }
  auto updates = [&] {
    std::vector<ll::Component*> out;
    for (auto* c : s.All<ll::TimeController>()) out.push_back(c);
    for (auto* c : s.All<ll::FollowGPS>()) out.push_back(c);
    for (auto* c : s.All<ll::ArrowLookAt>()) out.push_back(c);
    for (auto* c : s.All<ll::Rotate>()) out.push_back(c);
    for (auto* c : s.All<ll::Water>()) out.push_back(c);
    return out;
  }();
  auto mirrors = s.All<ll::MirrorTheCam>();
  state.counters["components"] = double(updates.size() + mirrors.size());
  for (auto _ : state) {
    for (auto* c : updates) c->Update();
    for (auto* m : mirrors) {
      m->OnPreCull();
      m->OnPreRender();
      m->OnPostRender();
    }
  }
}
BENCHMARK(BM_CityComponentsAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
