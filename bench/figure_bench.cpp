// What people cost the renderer's main thread each frame: posing a town's worth of figures (30,
// the most the traffic keeps, at quality level 2) into their parts, as the window backend does
// before it culls and batches them with the city, and stepping their walk cycles. No window: the
// parts are drawn in the batches the city's boxes and spheres already take.
//
//   build/figure_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <array>

#include "platform/render/figure.h"

namespace {

constexpr int kPeople = 30;
constexpr float kFrame = 1.0f / 60;

std::array<ll::Figure, kPeople> Town() {
  std::array<ll::Figure, kPeople> people{};
  for (int i = 0; i < kPeople; ++i) {
    people[size_t(i)].height = 1.55f + 0.012f * float(i);
    people[size_t(i)].breadth = 0.86f + 0.014f * float(i);
    people[size_t(i)].walkPhase = 0.2f * float(i);
    people[size_t(i)].stride = i % 5 == 0 ? 0.0f : 0.8f;
    people[size_t(i)].fall = i == 7 ? 0.6f : 0.0f;  // one knocked over
  }
  return people;
}

void BM_PoseTownFigures(benchmark::State& state) {
  auto people = Town();
  ll::FigureParts parts;
  float sink = 0;
  for (auto _ : state) {
    for (ll::Figure& f : people) {
      ll::AdvanceWalk(f, 1.3f * kFrame, kFrame);
      ll::PoseFigure(f, parts);
      sink += parts[3].local[3][1];
    }
    benchmark::DoNotOptimize(sink);
  }
  state.counters["parts"] = double(kPeople * ll::kFigureParts);
}
BENCHMARK(BM_PoseTownFigures)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
