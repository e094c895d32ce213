// Running console scripts: each command acts on the engine as a player or a QA tester would,
// through its row of the verb table (verb_table.h).
#include "platform/console/console.h"

#include <algorithm>
#include <cmath>

#include "platform/console/verb_table.h"
#include "platform/engine/engine.h"

namespace ll {

Console::Console(Engine& engine, std::ostream& out, std::ostream& err)
    : engine_(engine), out_(out), err_(err), verbs_(engine.registry()) {}

GameObject& Console::Find(const std::string& ref) {
  GameObject* o = FindOrNull(ref);
  if (!o) Stop("unknown REF \"" + ref + "\"");
  return *o;
}

void Console::Stop(const std::string& message) { throw ScriptError{message}; }

int Console::Run(const std::vector<ScriptCommand>& commands) {
  for (auto& c : commands) {
    try {
      Execute(c);
    } catch (const ScriptError& e) {
      err_ << "line " << c.line << ": " << e.message << "\n";
      out_ << passed_ << " passed, " << failed_ << " failed\n";
      return 2;
    } catch (const std::exception& e) {
      // A number the checks let through but that does not fit (say 1e99 for a float).
      err_ << "line " << c.line << ": cannot use the arguments (" << e.what() << ")\n";
      out_ << passed_ << " passed, " << failed_ << " failed\n";
      return 2;
    }
    // Tested after the command has run, so a quit ends the script without an error: the remaining
    // commands are skipped and the counts so far decide the result.
    if (engine_.quitRequested()) break;
  }
  out_ << passed_ << " passed, " << failed_ << " failed\n";
  return failed_ ? 1 : 0;
}

GameObject* Console::FindOrNull(const std::string& ref) {
  Scene* s = engine_.scene();
  if (!s || ref.empty()) return nullptr;
  if (ref[0] == '#') return s->FindWithTag(ref.substr(1));
  if (ref[0] == '@') {
    Component* comp = s->FindFirstOfTypeName(ref.substr(1));
    return comp ? comp->gameObject() : nullptr;
  }
  return ref.find('/') != std::string::npos ? s->FindByPath(ref) : s->FindByName(ref);
}

void Console::RunFrames(int count, float dt) {
  // The quit request is tested before each frame: if the third of 10 frames asks to quit, the
  // other seven do not run.
  for (int i = 0; i < count && !engine_.quitRequested(); ++i) frameRunner_ ? frameRunner_(dt) : engine_.Frame(dt);
}

int Console::FramesFor(double seconds) {
  // S * 60 may land a hair above a whole number (3.1 * 60 = 186.00000000000003).
  constexpr double kSlack = 1e-6;
  return int(std::ceil(seconds * kFramesPerSecond - kSlack));
}

void Console::Wait(double seconds) { RunFrames(FramesFor(seconds), kFrame); }

void Console::Check(const ScriptCommand& c, bool ok, const std::string& expected, const std::string& found) {
  if (ok) {
    ++passed_;
    return;
  }
  ++failed_;
  out_ << "line " << c.line << ": expected " << expected << ", found " << found << "\n";
}

void Console::Execute(const ScriptCommand& c) {
  // Every command was checked against its row when the script was read.
  const VerbRow* row = verbs_.Find(c.verb, c.args);
  if (!row) throw ScriptError{"unknown command \"" + c.verb + "\""};
  row->run(*this, c);
  out_.flush();
}

std::vector<LogLine> Console::NewLogLines() {
  Log& log = engine_.log();
  // Lines still held by the log that came after the cursor.
  size_t firstHeld = log.total() - log.lines().size();
  // With 120 lines written and 100 still held, firstHeld is 20: a cursor at 50 starts at index 30.
  // A cursor at 10 points at lines already dropped and starts at 0, since the unsigned subtraction
  // would wrap round.
  size_t from = logCursor_ > firstHeld ? logCursor_ - firstHeld : 0;
  logCursor_ = log.total();
  return std::vector<LogLine>(log.lines().begin() + long(std::min(from, log.lines().size())), log.lines().end());
}

Console::FieldRef Console::Field(const std::string& ref, const std::string& name) {
  GameObject& o = Find(ref);
  FieldRef field;
  field.component = FindComponentWithField(o, name, &field.info);
  if (!field.component) Stop("no component of " + o.Path() + " has a field \"" + name + "\"");
  return field;
}

AdsSimulation& Console::Simulation() {
  AdsSimulation* simulation = engine_.adsSimulation();
  if (!simulation) throw ScriptError{"this game's ad service takes no test controls"};
  return *simulation;
}

}  // namespace ll
