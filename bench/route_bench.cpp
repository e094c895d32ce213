// The way there, headless: what the route guide and the minimap's marks cost a frame while the
// player drives job 4's route (the vehicle moved along it at 50 km/h, the line rebuilt as it
// goes), and what one plan costs when the target changes or the player leaves the route. Target:
// the guidance's share of a headless frame under 20 microseconds.
//
//   build/route_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_engine.h"
#include "game/driving/map_marks.h"
#include "game/driving/route_guide.h"
#include "platform/core/scene.h"
#include "platform/navigation/road_node.h"

namespace {

using ll::bench::kFrame;
constexpr float kSpeed = 50 / 3.6f;  // m/s along the route

struct Drive {
  std::unique_ptr<ll::Engine> engine;
  ll::GameObject* vehicle = nullptr;
  ll::RouteGuide* guide = nullptr;
  ll::MapMarks* marks = nullptr;
};

// The driving scene with job 4 taken; empty (the benchmark skipped) when something is missing.
Drive TakeJob4(benchmark::State& state) {
  Drive d;
  d.engine = ll::bench::MakeEngine();
  d.engine->store().SetInt("carsel", 1);  // the first vehicle, placed at the start
  ll::GameObject* missions = nullptr;
  if (ll::bench::LoadAndSettle(*d.engine, 1, 30)) missions = d.engine->scene()->FindByName("Missions");
  if (!missions || !d.engine->CallOperation(*missions, "GetMission4")) {
    state.SkipWithError("the driving scene or its dispatcher did not load");
    return {};
  }
  d.engine->Frame(kFrame);
  ll::Scene& scene = *d.engine->scene();
  d.vehicle = scene.FindWithTag(ll::kPlayerTag);
  d.guide = scene.FindFirstOfType<ll::RouteGuide>();
  d.marks = scene.FindFirstOfType<ll::MapMarks>();
  if (!d.vehicle || !d.guide || !d.marks || d.guide->route().empty()) {
    state.SkipWithError("no vehicle, route guide, map marks or route");
    return {};
  }
  return d;
}

// One frame's guidance while driving: the vehicle a frame further along the route, then the
// guide (target, tracking, text, lines) and the marks. Each lap starts over from the job's start.
void BM_GuidanceWhileDriving(benchmark::State& state) {
  Drive d = TakeJob4(state);
  if (!d.engine) return;
  const std::vector<ll::Vec3> route = d.guide->route().points();
  const int plansBefore = d.guide->plans;
  size_t leg = 1;
  ll::Vec3 at = route.front();
  for (auto _ : state) {
    ll::Vec3 to = route[leg];
    ll::Vec3 step = to - at;
    float left = glm::length(step);
    if (left <= kSpeed * kFrame) {
      at = to;
      if (++leg + 1 >= route.size()) leg = 1, at = route.front();
    } else {
      at += step * (kSpeed * kFrame / left);
    }
    d.vehicle->SetPosition(at);
    if (left > 1e-3f) d.vehicle->LookAt(at + step);
    d.guide->LateUpdate();
    d.marks->LateUpdate();
  }
  state.counters["plans"] = double(d.guide->plans - plansBefore);
  state.counters["routePoints"] = double(route.size());
}
BENCHMARK(BM_GuidanceWhileDriving);

// One plan across the city on its road graph: the route and the right-hand lane path.
void BM_PlanAcrossTheCity(benchmark::State& state) {
  Drive d = TakeJob4(state);
  if (!d.engine) return;
  ll::RoadGraph roads = ll::BuildRoadGraph(*d.engine->scene());
  const ll::Vec3 from(2.5f, 0, -110), north(0, 0, 1), to(-73, 0, 90);
  for (auto _ : state) {
    ll::GuideRoute way;
    benchmark::DoNotOptimize(way.Update(roads, from, north, to, kFrame));
  }
  state.counters["roadNodes"] = double(roads.nodeCount());
}
BENCHMARK(BM_PlanAcrossTheCity);

}  // namespace

BENCHMARK_MAIN();
