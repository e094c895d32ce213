// Lifeline's entry point: reads the flags, builds the engine, and runs either a console script
// headless or the game in a window.
//
//   lifeline [--headless] [--script FILE] [--store FILE] [--seed N] [--data DIR]
//            [--window WxH] [--fullscreen] [--demo] [--screenshot FILE --frames N] [--scene N]
//            [--frame-log FILE] [--shift MINUTES]
//
// main() reads as its steps: the flags, the frame log, how this run plays (RunPlan), the
// engine's options, the engine, the store's lock, then the run itself.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/flags.h"
#include "app/frame_log.h"
#include "app/script_run.h"
#include "game/register_game_types.h"
#include "game/shift/shift_request.h"
#include "platform/engine/engine.h"

#ifdef LL_HAVE_WINDOW
#include "platform/window/window_app.h"
#endif

namespace {

constexpr int kFailed = 2;

// The message every failure of the run ends with, and its exit status.
int Fail(const std::string& message) {
  std::cerr << "lifeline: " << message << "\n";
  return kFailed;
}

// The data folder next to the build (build/../scenes), else the source tree's.
std::string FindDataDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto candidate = exe.parent_path().parent_path() / "scenes";
    if (std::filesystem::exists(candidate / "config.json")) return candidate.string();
  }
  return LL_SOURCE_DATA_DIR;
}

// How this run plays: the game in a window, a script in a window, or a script (or the demo)
// headless.
struct RunPlan {
  bool windowed = false;        // the game itself, played by a person
  bool scriptInWindow = false;  // a script (or the demo) drawn in a window
  bool demo = false;            // the demo script plays, as no script was given
};

RunPlan PlanTheRun(const ll::Flags& flags) {
  RunPlan plan;
#ifdef LL_HAVE_WINDOW
  // The demo is the console's demo script, shown in a window when asked for with --demo where
  // there is a display; a script with --screenshot plays in a window too (a picture needs one),
  // although --script alone runs headless.
  bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  bool scriptShot = !flags.script.empty() && !flags.screenshot.empty();
  plan.windowed = !flags.headless && !flags.demo && hasDisplay;
  plan.scriptInWindow = hasDisplay && ((flags.demo && !flags.headless && flags.script.empty()) || scriptShot);
#endif
  plan.demo = !plan.windowed && flags.script.empty();
  return plan;
}

ll::EngineOptions EngineOptionsFor(const ll::Flags& flags, const RunPlan& plan) {
  ll::EngineOptions options;
  options.dataDir = flags.dataDir.empty() ? FindDataDir() : flags.dataDir;
  // The demo and screenshots play on a store of their own, so they never touch the player's progress.
  bool scratch = plan.demo || !flags.screenshot.empty();
  options.storePath = flags.storeGiven ? flags.storePath : scratch ? "" : ll::DefaultStorePath();
  options.seed = flags.seed;
  options.headless = !plan.windowed && !plan.scriptInWindow;
  return options;
}

// One game per store, and no store written without its lock: without a window nobody would see
// that this run keeps nothing, so it stops (false, with the reason said); a window plays on a
// store in memory and says so on the screen.
bool MayPlayOnThisStore(ll::Engine& engine, const ll::EngineOptions& options) {
  const std::string& why = engine.store().unlockedReason();
  if (why.empty() || !options.headless) return true;
  std::cerr << "lifeline: " << options.storePath << " " << why
            << (engine.store().inUseElsewhere() ? ": close that one, or" : ":") << " give another file with --store\n";
  return false;
}

#ifdef LL_HAVE_WINDOW
// The game itself in a window, opening on the scene --scene names.
int PlayInAWindow(ll::Engine& engine, const ll::Flags& flags, const std::string& dataDir, ll::FrameLog& frameLog) {
  if (flags.scene >= engine.sceneCount()) {
    return Fail("--scene " + std::to_string(flags.scene) + ": there are only " + std::to_string(engine.sceneCount()) +
                " scenes");
  }
  ll::WindowOptions window;
  window.width = flags.windowWidth;
  window.height = flags.windowHeight;
  window.fullscreen = flags.fullscreen;
  window.scene = flags.scene;
  window.dataDir = dataDir;
  window.screenshot = flags.screenshot;
  window.frames = flags.frames;
  window.onPresented = [&frameLog](double ms, int scale) { frameLog.Add(ms, scale); };
  if (!flags.screenshot.empty()) {
    // A screenshot is the same picture on every machine: fixed frame times, no waiting on vsync.
    window.fixedFrameSeconds = 1.0f / 60.0f;
    window.vsync = false;
    window.sound = false;
  }
  return ll::RunWindowed(engine, window);
}
#endif

// Plays the run as planned, on an engine that is ready.
int Play(ll::Engine& engine, const ll::Flags& flags, const RunPlan& plan, const ll::EngineOptions& options,
         ll::FrameLog& frameLog) {
  if (!plan.windowed) {
    std::string script = plan.demo ? options.dataDir + "/demo.script" : flags.script;
#ifdef LL_HAVE_WINDOW
    if (plan.scriptInWindow) return ll::RunScriptInWindow(engine, flags, options.dataDir, script, frameLog);
#endif
    return ll::RunScript(engine, script);
  }
#ifdef LL_HAVE_WINDOW
  return PlayInAWindow(engine, flags, options.dataDir, frameLog);
#else
  return 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  ll::Flags flags;
  if (std::string error = ll::ParseFlags(argc, argv, flags); !error.empty()) {
    std::cerr << "lifeline: " << error << "\n" << ll::kUsage;
    return kFailed;
  }
  if (flags.help) {
    std::cout << ll::kUsage;
    return 0;
  }
  // Opened before anything starts, so a file that cannot be written stops the run at once.
  ll::FrameLog frameLog;
  if (!flags.frameLog.empty()) {
    if (std::string e = frameLog.Open(flags.frameLog); !e.empty()) return Fail(e);
  }
  const RunPlan plan = PlanTheRun(flags);
  if (plan.demo && !flags.headless && !flags.demo) std::cout << "No window here: playing the headless demo.\n";
  const ll::EngineOptions options = EngineOptionsFor(flags, plan);
  try {
    ll::Engine engine(options, ll::RegisterAllTypes);
    if (flags.shiftMinutes > 0) engine.RunState<ll::ShiftRequest>() = {flags.shiftMinutes, true};
    if (!MayPlayOnThisStore(engine, options)) return kFailed;
    return Play(engine, flags, plan, options, frameLog);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
