// Lifeline's entry point: reads the flags, builds the engine, and runs either a console script
// headless or the game in a window.
//
//   lifeline [--headless] [--script FILE] [--store FILE] [--seed N] [--data DIR]
//            [--window WxH] [--fullscreen] [--demo] [--screenshot FILE --frames N] [--scene N]
//            [--frame-log FILE] [--shift MINUTES]
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "app/flags.h"
#include "app/frame_log.h"
#include "game/register_game_types.h"
#include "game/shift/shift_request.h"
#include "platform/console/console.h"
#include "platform/engine/engine.h"

#ifdef LL_HAVE_WINDOW
#include "platform/window/window_app.h"
#endif

namespace {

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

// Runs a console script; `runFrame`, when given, runs each of its frames (a window's step).
int RunScript(ll::Engine& engine, const std::string& file, std::function<void(float)> runFrame = nullptr) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    std::cerr << file << ": is a folder, not a script\n";
    std::cout << "0 passed, 0 failed\n";
    return 2;
  }
  std::ifstream in(file);
  if (!in) {
    std::cerr << file << ": cannot open the script\n";
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    std::cerr << file << ": cannot read the script\n";
    std::cout << "0 passed, 0 failed\n";
    return 2;
  }
  ll::Console console(engine, std::cout, std::cerr);
  ll::ParsedScript script = ll::ParseScript(text.str(), console.verbs());
  if (!script.error.empty()) {
    std::cerr << file << ": " << script.error << "\n";
    std::cout << "0 passed, 0 failed\n";  // nothing ran; the summary line is always there
    return 2;
  }
  if (runFrame) console.SetFrameRunner(std::move(runFrame));
  return console.Run(script.commands);
}

#ifdef LL_HAVE_WINDOW
// A script in a window: the console plays it and every frame is drawn and shown, so a player can
// watch the demo's autopilot drive. With --screenshot the last frame is written to a PNG, which is
// how the pictures of a scene set up by a script (night, the siren, the car wash) are made.
// Closing the window ends the run.
int RunScriptInWindow(ll::Engine& engine, const ll::Flags& flags, const std::string& dataDir, const std::string& script,
                      ll::FrameLog& frameLog) {
  ll::GameWindow window(engine);
  ll::WindowOptions options;
  options.onPresented = [&frameLog](double ms, int scale) { frameLog.Add(ms, scale); };
  options.width = flags.windowWidth;
  options.height = flags.windowHeight;
  options.fullscreen = flags.fullscreen;
  options.dataDir = dataDir;
  bool shot = !flags.screenshot.empty();
  if (shot) {
    options.vsync = false;
    options.sound = false;
    window.KeepPictures(true);
  }
  if (std::string e = window.Open(options); !e.empty()) {
    std::cerr << "lifeline: " << e << "\n";
    return 2;
  }
  int result = RunScript(engine, script, [&](float seconds) {
    if (!window.Step(seconds)) engine.Quit();
  });
  if (shot) {
    if (std::string e = window.SaveScreenshot(flags.screenshot); !e.empty()) {
      std::cerr << "lifeline: " << e << "\n";
      return 2;
    }
  }
  return result;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  ll::Flags flags;
  std::string error = ll::ParseFlags(argc, argv, flags);
  if (!error.empty()) {
    std::cerr << "lifeline: " << error << "\n" << ll::kUsage;
    return 2;
  }
  if (flags.help) {
    std::cout << ll::kUsage;
    return 0;
  }
  // Opened before anything starts, so a file that cannot be written stops the run at once.
  ll::FrameLog frameLog;
  if (!flags.frameLog.empty()) {
    if (std::string e = frameLog.Open(flags.frameLog); !e.empty()) {
      std::cerr << "lifeline: " << e << "\n";
      return 2;
    }
  }
  bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#ifdef LL_HAVE_WINDOW
  // The game itself in a window; the demo is the console's demo script, shown in a window when
  // asked for with --demo where there is a display; a script with --screenshot plays in a window
  // too (a picture needs one), although --script alone runs headless.
  bool scriptShot = !flags.script.empty() && !flags.screenshot.empty();
  bool windowed = !flags.headless && !flags.demo && hasDisplay;
  bool scriptInWindow = hasDisplay && ((flags.demo && !flags.headless && flags.script.empty()) || scriptShot);
#else
  bool windowed = false;
  bool scriptInWindow = false;
#endif
  bool demo = !windowed && flags.script.empty();
  if (demo && !flags.headless && !flags.demo) std::cout << "No window here: playing the headless demo.\n";
  ll::EngineOptions options;
  options.dataDir = flags.dataDir.empty() ? FindDataDir() : flags.dataDir;
  // The demo and screenshots play on a store of their own, so they never touch the player's progress.
  bool scratch = demo || !flags.screenshot.empty();
  options.storePath = flags.storeGiven ? flags.storePath : scratch ? "" : ll::DefaultStorePath();
  options.seed = flags.seed;
  options.headless = !windowed && !scriptInWindow;
  try {
    ll::Engine engine(options, ll::RegisterAllTypes);
    if (flags.shiftMinutes > 0) engine.RunState<ll::ShiftRequest>() = {flags.shiftMinutes, true};
    // One game per store, and no store written without its lock: without a window nobody would
    // see that this run keeps nothing, so it stops; a window plays on a store in memory and says
    // so on the screen.
    if (const std::string& why = engine.store().unlockedReason(); !why.empty() && options.headless) {
      std::cerr << "lifeline: " << options.storePath << " " << why
                << (engine.store().inUseElsewhere() ? ": close that one, or" : ":")
                << " give another file with --store\n";
      return 2;
    }
    if (!windowed) {
      std::string script = demo ? options.dataDir + "/demo.script" : flags.script;
#ifdef LL_HAVE_WINDOW
      if (scriptInWindow) return RunScriptInWindow(engine, flags, options.dataDir, script, frameLog);
#endif
      return RunScript(engine, script);
    }
#ifdef LL_HAVE_WINDOW
    if (flags.scene >= engine.sceneCount()) {
      std::cerr << "lifeline: --scene " << flags.scene << ": there are only " << engine.sceneCount() << " scenes\n";
      return 2;
    }
    ll::WindowOptions window;
    window.width = flags.windowWidth;
    window.height = flags.windowHeight;
    window.fullscreen = flags.fullscreen;
    window.scene = flags.scene;
    window.dataDir = options.dataDir;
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
#endif
  } catch (const std::exception& e) {
    std::cerr << "lifeline: " << e.what() << "\n";
    return 2;
  }
  return 0;
}
