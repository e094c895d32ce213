// The window backend's cost on this machine's software OpenGL: one frame of the driving scene at
// 1280x720, quality level 2 (shadow map, 2x multisampling), with the main, mirror and map cameras,
// the interface and the present; the same frame at quality 0 and at midnight; and the time from nothing to the
// first frame of the menu on screen. Targets: a frame under 16.7 ms, the first frame under 1 s.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/render_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/driving/time_controller.h"
#include "game/register_game_types.h"
#include "game/state/keys.h"
#include "platform/core/process_time.h"
#include "platform/engine/engine.h"
#include "platform/window/window_app.h"
#include "tests/common/test_engine.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kMenuScene = 0, kDrivingScene = 1;
constexpr int kVehicleSlot = 1;
constexpr int kKeyboard = 1;  // the stored input device
constexpr int kSettleFrames = 30;
constexpr int kGovernorSettleFrames = 400;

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

// The driving scene in a window with the first vehicle, driven by keyboard (chosen on an earlier
// start, so the first start's chooser does not cover the drive); `renderScale` is the player's
// stored choice (kAutomatic: none stored, the governor's default). No window: the benchmark is
// skipped and `window` is null.
constexpr int kAutomatic = 0;
struct DrivingWindow {
  std::unique_ptr<ll::Engine> engine;
  std::unique_ptr<ll::GameWindow> window;
};
DrivingWindow OpenDriving(benchmark::State& state, int renderScale) {
  DrivingWindow d{MakeEngine(), nullptr};
  d.engine->store().SetInt(ll::keys::kCarSel, kVehicleSlot);
  d.engine->store().SetInt(ll::keys::kInputController, kKeyboard);
  if (renderScale != kAutomatic) d.engine->store().SetInt("renderscale", renderScale);
  d.window = std::make_unique<ll::GameWindow>(*d.engine);
  if (std::string e = d.window->Open(BenchWindow(kDrivingScene)); !e.empty()) {
    state.SkipWithError(e.c_str());
    d.window.reset();
  }
  return d;
}

// The driving frame at that quality level, by day or (with `timeOfDay` >= 0) at that time of day,
// with the town's traffic or (`traffic` false) without it.
void MeasureDrivingFrame(benchmark::State& state, int quality, float timeOfDay, bool traffic = true) {
  // The whole picture, as a player who fixed the scale at 100 % gets, not what the governor picks.
  auto [engine, open] = OpenDriving(state, ll::kMaxRenderScale);
  if (!open) return;
  ll::GameWindow& window = *open;
  engine->SetQualityLevel(quality);
  if (ll::GameObject* town = engine->scene()->FindByName("Traffic"); town && !traffic)
    engine->CallOperation(*town, "TrafficOff");
  if (timeOfDay >= 0) {
    ll::GameObject* sun = engine->scene()->FindByName("Sun");
    if (auto* day = sun ? sun->GetComponent<ll::TimeController>() : nullptr) day->currentTimeOfDay = timeOfDay;
  }
  for (int i = 0; i < kSettleFrames; ++i) window.Step(kFrame);
  const double cpuStart = ll::ProcessCpuMs();
  for (auto _ : state) {
    window.Step(kFrame);
    glFinish();  // the software rasteriser works on its own threads: count the whole picture
  }
  double cpu = ll::ProcessCpuMs() - cpuStart;
  state.counters["cpu_ms_all_threads"] = state.iterations() ? cpu / double(state.iterations()) : 0;
  state.counters["draws"] = window.renderer().drawCalls();
  state.counters["objects"] = window.renderer().drawnObjects();
  state.counters["triangles"] = window.renderer().drawnTriangles();
}
void DrivingFrame(benchmark::State& state) { MeasureDrivingFrame(state, int(state.range(0)), -1); }
BENCHMARK(DrivingFrame)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// Quality 2 with the town's traffic switched off: paired with DrivingFrame/2, what traffic costs.
void DrivingFrameWithoutTraffic(benchmark::State& state) { MeasureDrivingFrame(state, 2, -1, false); }
BENCHMARK(DrivingFrameWithoutTraffic)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// Midnight at quality 2: the vehicle's headlight and the street lamps in sight on.
void DrivingNightFrame(benchmark::State& state) { MeasureDrivingFrame(state, 2, 0); }
BENCHMARK(DrivingNightFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The default settings, the render scale automatic: frames measured once the governor has had
// time to settle, their median and 99th percentile, the scale it settled on, the processor time
// per frame across all threads.
void DrivingFrameAuto(benchmark::State& state) {
  auto [engine, open] = OpenDriving(state, kAutomatic);
  if (!open) return;
  ll::GameWindow& window = *open;
  for (int i = 0; i < kGovernorSettleFrames; ++i) window.Step(kFrame);
  std::vector<double> frames;
  const double cpuStart = ll::ProcessCpuMs();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    window.Step(kFrame);
    glFinish();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames.push_back(seconds * 1000);
    state.SetIterationTime(seconds);
  }
  double cpu = ll::ProcessCpuMs() - cpuStart;
  std::sort(frames.begin(), frames.end());
  if (frames.empty()) return;
  state.counters["median_ms"] = frames[frames.size() / 2];
  state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
  state.counters["scale_percent"] = window.renderer().renderScale() * 100;
  state.counters["samples"] = window.renderer().samples();
  state.counters["governor_step"] = window.governor().step();
  state.counters["cpu_ms_all_threads"] = cpu / double(frames.size());
}
BENCHMARK(DrivingFrameAuto)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(600);

// Where a frame goes: the driving frame at quality 2 and the scale given in percent (0: automatic,
// measured once the governor has settled), each stage waiting for the rasteriser before the next
// starts (so the stages do not overlap as in play). Each counter is a stage's milliseconds per
// frame, wall time and, under "cpu", processor time across all threads; "swap" is what is left.
void DrivingFrameStages(benchmark::State& state) {
  auto [engine, open] = OpenDriving(state, int(state.range(0)));
  if (!open) return;
  ll::GameWindow& window = *open;
  int settle = state.range(0) == kAutomatic ? kGovernorSettleFrames : kSettleFrames;
  for (int i = 0; i < settle; ++i) window.Step(kFrame);
  window.renderer().ProfileStages(true);
  double total = 0, totalCpu = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    double cpuStart = ll::ProcessCpuMs();
    window.Step(kFrame);
    glFinish();
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    totalCpu += ll::ProcessCpuMs() - cpuStart;
  }
  double frames = double(state.iterations());
  auto report = [&](const std::map<std::string, double>& stages, double whole, const std::string& prefix) {
    double staged = 0;
    for (const auto& [stage, ms] : stages) {
      state.counters[prefix + stage] = ms / frames;
      staged += ms;
    }
    state.counters[prefix + "swap"] = (whole - staged) / frames;
  };
  report(window.renderer().stageMs(), total, "");
  report(window.renderer().stageCpuMs(), totalCpu, "cpu ");
  state.counters["scale_percent"] = window.renderer().renderScale() * 100;
}
BENCHMARK(DrivingFrameStages)
    ->Arg(100)
    ->Arg(50)
    ->Arg(kAutomatic)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);

// The first two seconds of a drive, frame by frame, from the driving scene's load: the first
// frame, the slowest after it (a stutter shows here: a program the driver builds on first use) and
// the median; and the load before them. The render scale is fixed at 100 % so the governor's
// steps do not mix in.
void DrivingFirstFrames(benchmark::State& state) {
  for (auto _ : state) {
    auto loadStart = std::chrono::steady_clock::now();
    auto [engine, open] = OpenDriving(state, ll::kMaxRenderScale);
    if (!open) return;
    // The window's opening and the scene's load, so that work moved out of the first frame shows.
    state.counters["load_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart).count();
    ll::GameWindow& window = *open;
    std::vector<double> frames;
    for (int i = 0; i < 120; ++i) {
      auto start = std::chrono::steady_clock::now();
      window.Step(kFrame);
      glFinish();
      frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["first_ms"] = frames[0];
    state.counters["slowest_after_ms"] = *std::max_element(frames.begin() + 1, frames.end());
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
  }
}
BENCHMARK(DrivingFirstFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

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
