// Playing a console script: headless, or in a window that draws and shows every frame.
#include "app/script_run.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

#include "app/flags.h"
#include "app/frame_log.h"
#include "platform/console/console.h"
#include "platform/engine/engine.h"

#ifdef LL_HAVE_WINDOW
#include "platform/window/window_app.h"
#endif

namespace ll {
namespace {

// A script that could not be run: the reason on standard error, and the summary line, which is
// always there, on standard output.
int NothingRan(const std::string& file, const std::string& why) {
  std::cerr << file << ": " << why << "\n";
  std::cout << "0 passed, 0 failed\n";
  return 2;
}

}  // namespace

// The whole file is parsed before the first command runs, so a mistake on the last line stops the
// script before it has changed anything. The console comes first because the parser needs its
// verbs.
int RunScript(Engine& engine, const std::string& file, std::function<void(float)> runFrame) {
  std::error_code ec;
  // With `ec` a missing path gives false instead of throwing, and the open below reports it.
  if (std::filesystem::is_directory(file, ec)) return NothingRan(file, "is a folder, not a script");
  std::ifstream in(file);
  if (!in) {
    std::cerr << file << ": cannot open the script\n";
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) return NothingRan(file, "cannot read the script");
  Console console(engine, std::cout, std::cerr);
  ParsedScript script = ParseScript(text.str(), console.verbs());
  if (!script.error.empty()) return NothingRan(file, script.error);
  // An empty function is not passed on, so a headless run keeps the console's own way of running
  // frames.
  if (runFrame) console.SetFrameRunner(std::move(runFrame));
  return console.Run(script.commands);
}

#ifdef LL_HAVE_WINDOW
int RunScriptInWindow(Engine& engine, const Flags& flags, const std::string& dataDir, const std::string& script,
                      FrameLog& frameLog) {
  GameWindow window(engine);
  WindowOptions options;
  // Held by reference, so the log must outlive the window; main owns it and does.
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
  // RunScript returns only when the script is over, so capturing the local window by reference is
  // sound. Step returning false turns into a Quit on the engine.
  int result = RunScript(engine, script, [&](float seconds) {
    if (!window.Step(seconds)) engine.Quit();
  });
  // The picture is saved whatever the script's result, so a failed script still leaves one. If
  // saving fails, 2 replaces the script's own status.
  if (shot) {
    if (std::string e = window.SaveScreenshot(flags.screenshot); !e.empty()) {
      std::cerr << "lifeline: " << e << "\n";
      return 2;
    }
  }
  return result;
}
#endif

}  // namespace ll
