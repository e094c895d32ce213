// The window backend's cost on this machine's software OpenGL: one frame of the driving scene at
// 1280x720, quality level 2 (shadow map, 2x multisampling), with the main, mirror and map cameras,
// the interface and the present; the same frame at quality 0 and at midnight; and the time from nothing to the
// first frame of the menu on screen. Targets: a frame under 16.7 ms, the first frame under 1 s.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/render_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "game/driving/time_controller.h"
#include "game/register_game_types.h"
#include "platform/engine/engine.h"
#include "platform/window/window_app.h"
#include "tests/common/test_engine.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kMenuScene = 0, kDrivingScene = 1;
constexpr int kVehicleSlot = 1;
constexpr int kSettleFrames = 30;

std::unique_ptr<ll::Engine> MakeEngine() {
  return ll::StartTestEngine({.dataDir = LL_DATA_DIR, .types = ll::RegisterAllTypes, .headless = false});
}

ll::WindowOptions BenchWindow(int scene) {
  ll::WindowOptions w;
  w.width = 1280, w.height = 720;
  w.vsync = false;  // measure the work, not the display's rate
  w.sound = false;
  w.scene = scene;
  w.dataDir = LL_DATA_DIR;
  return w;
}

// The driving frame at that quality level, by day or (with `timeOfDay` >= 0) at that time of day.
void MeasureDrivingFrame(benchmark::State& state, int quality, float timeOfDay) {
  auto engine = MakeEngine();
  engine->store().SetInt("carsel", kVehicleSlot);
  ll::GameWindow window(*engine);
  if (std::string e = window.Open(BenchWindow(kDrivingScene)); !e.empty()) {
    state.SkipWithError(e.c_str());
    return;
  }
  engine->SetQualityLevel(quality);
  if (timeOfDay >= 0) {
    ll::GameObject* sun = engine->scene()->FindByName("Sun");
    if (auto* day = sun ? sun->GetComponent<ll::TimeController>() : nullptr) day->currentTimeOfDay = timeOfDay;
  }
  for (int i = 0; i < kSettleFrames; ++i) window.Step(kFrame);
  timespec cpuStart{}, cpuEnd{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
  for (auto _ : state) {
    window.Step(kFrame);
    glFinish();  // the software rasteriser works on its own threads: count the whole picture
  }
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuEnd);
  // The rasteriser's threads too: on a loaded machine the wall time waits for cores, this does not.
  double cpu = double(cpuEnd.tv_sec - cpuStart.tv_sec) + double(cpuEnd.tv_nsec - cpuStart.tv_nsec) * 1e-9;
  state.counters["cpu_ms_all_threads"] = state.iterations() ? cpu * 1000 / double(state.iterations()) : 0;
  state.counters["draws"] = window.renderer().drawCalls();
  state.counters["objects"] = window.renderer().drawnObjects();
  state.counters["triangles"] = window.renderer().drawnTriangles();
}
void DrivingFrame(benchmark::State& state) { MeasureDrivingFrame(state, int(state.range(0)), -1); }
BENCHMARK(DrivingFrame)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// Midnight at quality 2: the vehicle's headlight and the street lamps in sight on.
void DrivingNightFrame(benchmark::State& state) { MeasureDrivingFrame(state, 2, 0); }
BENCHMARK(DrivingNightFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto engine = MakeEngine();
    auto window = std::make_unique<ll::GameWindow>(*engine);
    if (std::string e = window->Open(BenchWindow(kMenuScene)); !e.empty()) {
      state.SkipWithError(e.c_str());
      return;
    }
    window->Step(kFrame);
    glFinish();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    window.reset();
    engine.reset();
  }
}
BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
