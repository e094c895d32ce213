// Playing a console script: headless, or in a window that draws and shows every frame.
#pragma once

#include <functional>
#include <string>

namespace ll {

class Engine;
class FrameLog;
struct Flags;

// Runs the console script in `file`; `runFrame`, when given, runs each of its frames (a window's
// step). The exit status: the console's, or 2 when the script cannot be read or parsed (the
// summary line "0 passed, 0 failed" is printed then too, as nothing ran).
int RunScript(Engine& engine, const std::string& file, std::function<void(float)> runFrame = nullptr);

#ifdef LL_HAVE_WINDOW
// A script in a window: the console plays it and every frame is drawn and shown, so a player can
// watch the demo's autopilot drive. With --screenshot the last frame is written to a PNG, which is
// how the pictures of a scene set up by a script (night, the siren, the car wash) are made.
// Closing the window ends the run.
int RunScriptInWindow(Engine& engine, const Flags& flags, const std::string& dataDir, const std::string& script,
                      FrameLog& frameLog);
#endif

}  // namespace ll
