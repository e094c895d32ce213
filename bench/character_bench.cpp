// The character on foot: one headless frame of the driving scene with the player out of the
// vehicle and walking (the enter/exit manager probing ahead every frame), beside the forward probe
// alone, so the walking's share of the frame shows.
//
//   build/character_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/character/enter_exit_manager.h"
#include "platform/character/player_character.h"
#include "bench_engine.h"

namespace {

using ll::bench::kFrame;
constexpr int kDrivingScene = 1;
constexpr int kVehicleSlot = 1;
// Past this distance from where it got out the character is put back.
constexpr float kLeash = 30;

// The driving scene with the player stepped out of the placed vehicle, walking in a wide circle.
struct WalkingScene {
  WalkingScene() {
    engine = ll::bench::MakeEngine();
    engine->store().SetInt("carsel", kVehicleSlot);
    if (!ll::bench::LoadAndSettle(*engine, kDrivingScene, 90)) return;
    manager = ll::EnterExitManager::Of(*engine->scene());
    character = manager ? manager->Character() : nullptr;
    if (!character) return;
    manager->ExitVehicle();
    if (character->driving()) character = nullptr;
    if (!character) return;
    home = character->gameObject()->position();
    character->moveInput = 1;
    character->turnInput = 0.2f;
  }
  bool ok() const { return character != nullptr; }
  void KeepOnLeash() {
    ll::GameObject* o = character->gameObject();
    if (glm::distance(o->position(), home) < kLeash) return;
    o->SetPosition(home);
    o->teleported = true;
  }

  std::unique_ptr<ll::Engine> engine;
  ll::EnterExitManager* manager = nullptr;
  ll::PlayerCharacter* character = nullptr;
  ll::Vec3 home{0};
};

void BM_WalkingFrame(benchmark::State& state) {
  WalkingScene s;
  if (!s.ok()) {
    state.SkipWithError("the player did not get out of the placed vehicle");
    return;
  }
  for (auto _ : state) {
    s.engine->Frame(kFrame);
    s.KeepOnLeash();
  }
  state.counters["bodies"] = double(s.engine->physics().bodyCount());
}
BENCHMARK(BM_WalkingFrame);

void BM_ForwardProbe(benchmark::State& state) {
  WalkingScene s;
  if (!s.ok()) {
    state.SkipWithError("the player did not get out of the placed vehicle");
    return;
  }
  int hits = 0;
  for (auto _ : state) hits += s.manager->Probe().has_value();
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_ForwardProbe);

}  // namespace

BENCHMARK_MAIN();
