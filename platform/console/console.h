// The test console: runs a parsed script against the engine frame by frame, checks its
// expectations and reports "N passed, M failed".
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/console/script.h"
#include "platform/console/verb_table.h"
#include "platform/core/log.h"

namespace ll {

class Engine;
class GameObject;
class AdsSimulation;
class Component;
struct FieldInfo;

class Console {
 public:
  Console(Engine& engine, std::ostream& out, std::ostream& err);
  // Runs the commands; returns 0 when every expectation held, 1 when one failed, 2 on a
  // script error (the message names the line).
  int Run(const std::vector<ScriptCommand>& commands);
  int passed() const { return passed_; }
  int failed() const { return failed_; }
  // The verbs this run understands: the console's own and its engine's packages'.
  const VerbTable& verbs() const { return verbs_; }

  // Runs every frame of the script through `runFrame` rather than the engine's own Frame, so a
  // window can draw and show each one (the demo in a window).
  void SetFrameRunner(std::function<void(float)> runFrame) { frameRunner_ = std::move(runFrame); }

  // --- What a verb's row may ask of the script it runs in (a package's rows too)
  Engine& engine() { return engine_; }
  // Where the script's report goes (echo, print, the dump, a drive's outcome).
  std::ostream& out() { return out_; }
  // The object REF names ("Name", "a/path", "#Tag" or "@Type"); stops the script naming REF when
  // there is none.
  GameObject& Find(const std::string& ref);
  // The same, or null when there is none.
  GameObject* FindOrNull(const std::string& ref);
  // Stops the script: `message` is reported on the command's line, and the run ends with exit 2.
  [[noreturn]] static void Stop(const std::string& message);
  // An expectation's outcome: counted, and when it failed, a line of the report names the
  // command's line, what was expected and what was found.
  void Check(const ScriptCommand& c, bool ok, const std::string& expected, const std::string& found);
  void RunFrames(int count, float dt);
  // Frames of the scripts' clock until `seconds` have passed (a part of a frame counts as one).
  void Wait(double seconds);
  static int FramesFor(double seconds);
  // The log lines written since the previous log expectation; moves the cursor past them.
  std::vector<LogLine> NewLogLines();
  // The first component of REF's object with the field; stops the script naming the object when
  // none has it.
  struct FieldRef {
    Component* component = nullptr;
    const FieldInfo* info = nullptr;
  };
  FieldRef Field(const std::string& ref, const std::string& name);
  // The ad provider's test controls; stops the script when it has none (a real network's).
  AdsSimulation& Simulation();

  static constexpr double kFramesPerSecond = 60;
  static constexpr float kFrame = float(1 / kFramesPerSecond);  // a frame of the scripts' clock
  // The longest `wait` (and `hold`): a day, so no count of frames overflows.
  static constexpr double kMaxWaitSeconds = 86400;

 private:
  struct ScriptError {
    std::string message;
  };
  void Execute(const ScriptCommand& c);

  Engine& engine_;
  std::ostream& out_;
  std::ostream& err_;
  VerbTable verbs_;
  std::function<void(float)> frameRunner_;
  size_t logCursor_ = 0;  // log lines before this one were covered by an expectation
  int passed_ = 0;
  int failed_ = 0;
};

}  // namespace ll
