// The showroom: one frame of the menu scene with the orbiting camera, and one move of the
// carousel (the copy on display destroyed, the next vehicle placed, the camera reset) with the
// frame that follows it. Target: a move and its frame under 1 ms, so a press never drops a frame.
//
//   build/showroom_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "game/garage/car_select_menu.h"
#include "platform/vehicle/vehicle_camera.h"
#include "bench_engine.h"

namespace {

using ll::bench::kFrame;
constexpr int kMenuScene = 0;

struct MenuScene {
  MenuScene() {
    engine = ll::bench::MakeEngine();
    if (!ll::bench::LoadAndSettle(*engine, kMenuScene, 30)) return;
    menu = engine->scene()->FindFirstOfType<ll::CarSelectMenu>();
    // The player drags the whole time, so the orbit does its full step every frame.
    engine->onInput = [this] {
      engine->input().pointerDown = true;
      engine->input().pointerDelta = ll::Vec2(3, 1);
    };
  }
  bool ok() const { return menu != nullptr; }

  std::unique_ptr<ll::Engine> engine;
  ll::CarSelectMenu* menu = nullptr;
};

void BM_ShowroomFrame(benchmark::State& state) {
  MenuScene s;
  if (!s.ok()) {
    state.SkipWithError("the menu scene has no showroom");
    return;
  }
  for (auto _ : state) s.engine->Frame(kFrame);
}
BENCHMARK(BM_ShowroomFrame);

// Vehicle 1 to 2 and back, each with its frame: two moves per iteration.
void BM_ShowroomMove(benchmark::State& state) {
  MenuScene s;
  if (!s.ok()) {
    state.SkipWithError("the menu scene has no showroom");
    return;
  }
  for (auto _ : state) {
    s.menu->NextVehicle(2);
    s.engine->Frame(kFrame);
    s.menu->BackVehicle(1);
    s.engine->Frame(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ShowroomMove);

}  // namespace

BENCHMARK_MAIN();
