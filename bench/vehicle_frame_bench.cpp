// One headless frame of the driving scene with the player's vehicle driving through the city,
// beside one fixed physics step of the same scene alone, so the game's own share of the frame
// shows. Target: a frame under 200 microseconds.
//
//   build/vehicle_frame_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "bench_engine.h"

namespace {

using ll::bench::kFrame;
constexpr int kDrivingScene = 1;
constexpr int kVehicleSlot = 2;
// Past this distance from the start point the vehicle is put back, so it never sits at a wall.
constexpr float kLeash = 120;

// The driving scene with the chosen vehicle placed and driving off at part throttle.
struct DrivingScene {
  DrivingScene() {
    engine = ll::bench::MakeEngine();
    engine->store().SetInt("carsel", kVehicleSlot);
    if (!ll::bench::LoadAndSettle(*engine, kDrivingScene, 60)) return;
    auto* manager = ll::VehicleSceneManager::Of(*engine->scene());
    vehicle = manager ? manager->ActivePlayerController() : nullptr;
    start = engine->scene()->FindByName("SpawnPos");
    if (vehicle) vehicle->throttleInput = 0.6f;
  }
  bool ok() const { return vehicle && start; }
  void KeepOnLeash() {
    ll::GameObject* o = vehicle->gameObject();
    if (glm::distance(o->position(), start->position()) < kLeash) return;
    o->SetPosition(start->position());
    o->SetRotation(start->rotation());
    o->teleported = true;
  }

  std::unique_ptr<ll::Engine> engine;
  ll::VehicleController* vehicle = nullptr;
  ll::GameObject* start = nullptr;
};

void BM_DrivingFrame(benchmark::State& state) {
  DrivingScene s;
  if (!s.ok()) {
    state.SkipWithError("the driving scene did not place a vehicle");
    return;
  }
  float topSpeed = 0;
  for (auto _ : state) {
    s.engine->Frame(kFrame);
    topSpeed = std::max(topSpeed, s.vehicle->speedKmh);
    s.KeepOnLeash();  // a distance test; pausing the clock would cost more than it
  }
  state.counters["topKmh"] = topSpeed;
  state.counters["bodies"] = double(s.engine->physics().bodyCount());
}
BENCHMARK(BM_DrivingFrame);

void BM_PhysicsStepAlone(benchmark::State& state) {
  DrivingScene s;
  if (!s.ok()) {
    state.SkipWithError("the driving scene did not place a vehicle");
    return;
  }
  const float dt = s.engine->time().fixedDeltaTime;
  for (auto _ : state) {
    s.engine->physics().Step(*s.engine->scene(), dt);
    s.KeepOnLeash();
  }
}
BENCHMARK(BM_PhysicsStepAlone);

}  // namespace

BENCHMARK_MAIN();
