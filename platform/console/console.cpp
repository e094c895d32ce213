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

GameObject& Console::Find(const std::string& ref) { return *Ref(ScriptCommand{}, ref); }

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
    if (engine_.quitRequested()) break;
  }
  out_ << passed_ << " passed, " << failed_ << " failed\n";
  return failed_ ? 1 : 0;
}

GameObject* Console::Ref(const ScriptCommand& c, const std::string& ref, bool required) {
  Scene* s = engine_.scene();
  GameObject* o = nullptr;
  if (s && !ref.empty()) {
    if (ref[0] == '#')
      o = s->FindWithTag(ref.substr(1));
    else if (ref[0] == '@') {
      if (Component* comp = s->FindFirstOfTypeName(ref.substr(1))) o = comp->gameObject();
    } else if (ref.find('/') != std::string::npos)
      o = s->FindByPath(ref);
    else
      o = s->FindByName(ref);
  }
  if (!o && required) throw ScriptError{"unknown REF \"" + ref + "\""};
  return o;
}

void Console::RunFrames(int count, float dt) {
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
  size_t from = logCursor_ > firstHeld ? logCursor_ - firstHeld : 0;
  logCursor_ = log.total();
  return std::vector<LogLine>(log.lines().begin() + long(std::min(from, log.lines().size())), log.lines().end());
}

Console::FieldRef Console::Field(const ScriptCommand& c, const std::string& ref, const std::string& name) {
  GameObject* o = Ref(c, ref);
  FieldRef field;
  field.component = FindComponentWithField(*o, name, &field.info);
  if (!field.component) throw ScriptError{"no component of " + o->Path() + " has a field \"" + name + "\""};
  return field;
}

AdsSimulation& Console::Simulation() {
  AdsSimulation* simulation = engine_.adsSimulation();
  if (!simulation) throw ScriptError{"this game's ad service takes no test controls"};
  return *simulation;
}

void Console::SetField(const ScriptCommand& c) {
  const auto& a = c.args;
  auto [comp, f] = Field(c, a[0], a[1]);
  std::string text;
  for (size_t i = 2; i < a.size(); ++i) text += (i > 2 ? " " : "") + a[i];
  Json value;
  switch (f->kind) {
    case FieldKind::Int:
    case FieldKind::Float:
    case FieldKind::Bool:
    case FieldKind::Color:
      try {
        value = f->kind == FieldKind::Color ? Json::parse("[" + text + "]") : Json::parse(text);
      } catch (const Json::exception&) {
        throw ScriptError{"\"" + text + "\" is not " + FieldKindName(f->kind)};
      }
      break;
    case FieldKind::ObjectList: {
      value = Json::array();
      for (size_t i = 2; i < a.size(); ++i) value.push_back(Ref(c, a[i])->Path());
      break;
    }
    case FieldKind::Object: value = text == "null" ? Json(nullptr) : Json(Ref(c, text)->Path()); break;
    default: value = text == "null" && f->kind != FieldKind::String ? Json(nullptr) : Json(text);
  }
  FieldContext ctx;
  ctx.assets = &engine_.assets();
  ctx.resolve = [this](const std::string& path, std::string& error) -> ObjectRef {
    GameObject* t = engine_.scene()->FindByPath(path);
    if (!t) error = "no object at " + path;
    return t ? ObjectRef(t->shared_from_this()) : ObjectRef();
  };
  std::string err = f->set(*comp, value, ctx);
  if (!err.empty()) throw ScriptError{a[1] + ": " + err};
}

}  // namespace ll
