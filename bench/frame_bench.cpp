// One headless frame of the driving scene as the console runs it: no window, the player's
// vehicle a spawned box parked in a job's pickup volume with the job in progress, the ads
// service ticking, the town's traffic at the default tier; beside it the same frame without
// traffic. Target: a frame under 100 microseconds. Beside it: loading the scene, which
// every restart and scene change pays once, and the searches components make every frame.
//
//   build/frame_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_engine.h"

namespace {

using ll::bench::kFrame;
constexpr int kDrivingScene = 1;
constexpr int kJob = 4;

using ll::bench::MakeEngine;

// What the console's `spawn Player Player at SpawnPos` makes.
ll::GameObject* SpawnPlayer(ll::Engine& engine) {
  ll::Scene& scene = *engine.scene();
  ll::GameObject* spawn = scene.FindByName("SpawnPos");
  if (!spawn) return nullptr;
  ll::GameObject* player = scene.CreateObject("Player");
  player->tag = "Player";
  player->SetPosition(spawn->position());
  player->collider = ll::Collider{};
  player->rigidBody = ll::RigidBody{};
  return player;
}

// The driving scene loaded and through its first frame; null (the benchmark skipped) when not.
std::unique_ptr<ll::Engine> DrivingScene(benchmark::State& state) {
  auto engine = MakeEngine();
  if (!engine->LoadSceneNow(kDrivingScene)) {
    state.SkipWithError("the driving scene did not load");
    return nullptr;
  }
  engine->Frame(kFrame);
  return engine;
}

// The frame with the town's traffic at the default tier (40 cars, 30 people) or, with
// `traffic` false, switched off: the frame as it was before the town had traffic.
void MeasureHeadlessFrame(benchmark::State& state, bool traffic) {
  auto engine = DrivingScene(state);
  if (!engine) return;
  ll::GameObject* player = SpawnPlayer(*engine);
  ll::GameObject* missions = engine->scene()->FindByName("Missions");
  if (!player || !missions || !engine->CallOperation(*missions, "GetMission" + std::to_string(kJob))) {
    state.SkipWithError("the driving scene lacks SpawnPos or the dispatcher");
    return;
  }
  ll::GameObject* town = engine->scene()->FindByName("Traffic");
  if (!town) {
    state.SkipWithError("the driving scene has no traffic");
    return;
  }
  if (!traffic) engine->CallOperation(*town, "TrafficOff");
  ll::GameObject* pickup = engine->scene()->FindByPath("Mission" + std::to_string(kJob) + "Obj/Pickup");
  if (pickup) {
    player->SetPosition(pickup->position());
    player->teleported = true;
  }
  for (int i = 0; i < 120; ++i) engine->Frame(kFrame);  // settle: starts done, ads initialised
  for (auto _ : state) ll::bench::MeasuredFrame(*engine);
  state.counters["objects"] = double(engine->scene()->objects().size());
  state.counters["components"] = double(engine->scene()->components().size());
  state.counters["bodies"] = double(engine->physics().bodyCount());
}
void BM_HeadlessDrivingFrame(benchmark::State& state) { MeasureHeadlessFrame(state, true); }
BENCHMARK(BM_HeadlessDrivingFrame);
void BM_HeadlessDrivingFrameWithoutTraffic(benchmark::State& state) { MeasureHeadlessFrame(state, false); }
BENCHMARK(BM_HeadlessDrivingFrameWithoutTraffic);

void BM_LoadDrivingScene(benchmark::State& state) {
  auto engine = MakeEngine();
  for (auto _ : state) {
    if (!engine->LoadSceneNow(kDrivingScene)) {
      state.SkipWithError("the driving scene did not load");
      return;
    }
    engine->Frame(kFrame);
  }
}
BENCHMARK(BM_LoadDrivingScene)->Unit(benchmark::kMillisecond);

// The searches components make every frame, on the loaded city: the first object with a tag,
// every object with a tag, and an object by its path.
void BM_SceneSearches(benchmark::State& state) {
  auto engine = DrivingScene(state);
  if (!engine) return;
  SpawnPlayer(*engine);
  ll::Scene& scene = *engine->scene();
  const std::string player = "Player", path = "Canvas/MoneyText";
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.FindWithTag(player));
    benchmark::DoNotOptimize(scene.FindAllWithTag(player));
    benchmark::DoNotOptimize(scene.FindByPath(path));
  }
  size_t roots = 0;
  for (auto& o : scene.objects()) roots += o->parent() == nullptr;
  state.counters["roots"] = double(roots);
}
BENCHMARK(BM_SceneSearches);

}  // namespace

BENCHMARK_MAIN();
