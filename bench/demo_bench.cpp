// The demo's wall time and the autopilot's planning. BM_Demo plays scenes/demo.script headless in
// process, exactly as `lifeline --headless` does, on an in-memory store: every leg driven with real
// physics. Target: well under 30 s for the whole demo. BM_RouteAcrossTown plans the longest kind
// of route on the city's road graph (target < 50 µs: it runs on every new target).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "game/register_game_types.h"
#include "platform/console/console.h"
#include "platform/engine/engine.h"
#include "platform/navigation/road_node.h"
#include "tests/common/test_engine.h"

namespace {

std::unique_ptr<ll::Engine> MakeEngine() {
  return ll::StartTestEngine({.dataDir = LL_DATA_DIR, .types = ll::RegisterAllTypes});
}

void BM_Demo(benchmark::State& state) {
  std::ifstream in(std::string(LL_DATA_DIR) + "/demo.script");
  std::stringstream text;
  text << in.rdbuf();
  ll::ParsedScript script = ll::ParseScript(text.str(), ll::VerbTable(MakeEngine()->registry()));
  if (!script.error.empty()) {
    state.SkipWithError(script.error.c_str());
    return;
  }
  double gameSeconds = 0;
  for (auto _ : state) {
    auto engine = MakeEngine();
    std::ostringstream out, err;
    ll::Console console(*engine, out, err);
    if (console.Run(script.commands) != 0) {
      state.SkipWithError(("the demo failed: " + out.str() + err.str()).c_str());
      return;
    }
    gameSeconds = engine->time().time;
  }
  state.counters["game_s"] = gameSeconds;
}
BENCHMARK(BM_Demo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_RouteAcrossTown(benchmark::State& state) {
  auto engine = MakeEngine();
  engine->store().SetInt("carsel", 1);
  if (!engine->LoadSceneNow(1)) {
    state.SkipWithError("the driving scene does not load");
    return;
  }
  ll::RoadGraph graph = ll::BuildRoadGraph(*engine->scene());
  const ll::Vec3 from(-73, 0, 90), facing(0.6f, 0, 0.8f), to(133, 0, -90);  // a north-west bay to a south-east one
  for (auto _ : state) benchmark::DoNotOptimize(graph.Route(from, facing, to));
}
BENCHMARK(BM_RouteAcrossTown)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
