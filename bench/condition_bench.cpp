// The patient's condition: its per-frame work (the time loss, the HUD line, the warning, a look
// ahead for the siren four times a second) and one physics step's jolt measurement, with the
// patient on board, the siren on and the vehicle rolling, so its share of a frame shows.
//
//   build/condition_bench
#include <benchmark/benchmark.h>

#include "game/missions/patient_condition.h"
#include "game/missions/pickjob.h"
#include "platform/vehicle/siren_lights.h"
#include "platform/vehicle/vehicle_controller.h"
#include "bench_engine.h"

namespace {

using ll::bench::kFrame;

void BM_ConditionFrame(benchmark::State& state) {
  auto engine = ll::bench::MakeEngine();
  engine->store().SetInt("carsel", 1);
  if (!ll::bench::LoadAndSettle(*engine, 1, 30)) return state.SkipWithError("the driving scene did not load");
  ll::Scene& scene = *engine->scene();
  auto* patient = scene.FindFirstOfType<ll::PatientCondition>();
  auto* dispatcher = scene.FindFirstOfType<ll::Pickjob>();
  auto* car = scene.FindFirstOfType<ll::VehicleController>();
  auto* siren = scene.FindFirstOfType<ll::SirenLights>();
  if (!patient || !dispatcher || !car || !siren) return state.SkipWithError("the scene lacks its parts");
  dispatcher->GetMission(4);
  dispatcher->ActivateDropIcon();
  siren->SetMode(ll::SirenLights::kOn);
  car->throttleInput = 0.6f;
  for (int i = 0; i < 120; ++i) engine->Frame(kFrame);
  for (auto _ : state) {
    patient->FixedUpdate();
    patient->Update();
  }
  benchmark::DoNotOptimize(patient->condition());
}
BENCHMARK(BM_ConditionFrame);

}  // namespace

BENCHMARK_MAIN();
