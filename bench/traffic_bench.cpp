// Headless frames of the driving scene with the town's traffic, at each graphics tier's numbers
// (quality 0: 12 cars and 10 people, 1: 24 and 20, 2, a fresh game's: 40 and 30), beside the same
// frame with traffic switched off. The player's vehicle stands at its start, in the lane, so the
// cars coming up behind it queue and the rest flow through the town. Targets: the default traffic under
// 60 microseconds a frame, 40 cars and 30 people under 100.
//
//   build/traffic_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_engine.h"

namespace {

using ll::bench::kFrame;
constexpr int kDrivingScene = 1;
constexpr int kSettleFrames = 600;  // ten seconds: every car and person placed and moving

// The driving scene with the first vehicle placed, at a quality level, traffic on or off.
std::unique_ptr<ll::Engine> Street(benchmark::State& state, int quality, bool traffic) {
  auto engine = ll::bench::MakeEngine();
  engine->store().SetInt("carsel", 1);
  if (!engine->LoadSceneNow(kDrivingScene)) {
    state.SkipWithError("the driving scene did not load");
    return nullptr;
  }
  engine->SetQualityLevel(quality);
  ll::GameObject* trafficObject = engine->scene()->FindByName("Traffic");
  if (!trafficObject) {
    state.SkipWithError("the driving scene has no traffic");
    return nullptr;
  }
  if (!traffic) engine->CallOperation(*trafficObject, "TrafficOff");
  for (int i = 0; i < kSettleFrames; ++i) engine->Frame(kFrame);
  return engine;
}

void RunFrames(benchmark::State& state, ll::Engine& engine) {
  for (auto _ : state) ll::bench::MeasuredFrame(engine);
  ll::Scene& scene = *engine.scene();
  state.counters["cars"] = double(scene.FindAllWithTag("Traffic").size());
  state.counters["people"] = double(scene.FindAllWithTag("Pedestrian").size());
}

void BM_DrivingFrameWithoutTraffic(benchmark::State& state) {
  if (auto engine = Street(state, 2, false)) RunFrames(state, *engine);
}
BENCHMARK(BM_DrivingFrameWithoutTraffic)->Unit(benchmark::kMicrosecond);

void BM_DrivingFrameWithTraffic(benchmark::State& state) {
  if (auto engine = Street(state, int(state.range(0)), true)) RunFrames(state, *engine);
}
BENCHMARK(BM_DrivingFrameWithTraffic)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
