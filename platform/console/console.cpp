// Running console scripts: each command acts on the engine as a player or a QA tester would.
#include "platform/console/console.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/console/state_dump.h"
#include "platform/core/scene_limits.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {

constexpr double kFramesPerSecond = 60;
constexpr float kFrame = float(1 / kFramesPerSecond);
// S * 60 may land a hair above a whole number (3.1 * 60 = 186.00000000000003).
constexpr double kWaitSlack = 1e-6;
constexpr float kDefaultNear = 0.01f;
constexpr double kDefaultFieldTolerance = 1e-4;
constexpr float kDefaultColorTolerance = 1e-3f;

// JSON text of a value; a text that is not valid UTF-8 (a stored key can be any bytes) has each
// bad byte replaced by U+FFFD, so that a dump never stops on one.
std::string JsonText(const Json& j, int indent = -1) { return j.dump(indent, ' ', false, Json::error_handler_t::replace); }

std::string Str(const Json& j) { return j.is_string() ? j.get<std::string>() : JsonText(j); }

std::string VecText(const Vec3& v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

}  // namespace

Console::Console(Engine& engine, std::ostream& out, std::ostream& err) : engine_(engine), out_(out), err_(err) {}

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

void Console::Check(const ScriptCommand& c, bool ok, const std::string& expected, const std::string& found) {
  if (ok) {
    ++passed_;
    return;
  }
  ++failed_;
  out_ << "line " << c.line << ": expected " << expected << ", found " << found << "\n";
}

void Console::Execute(const ScriptCommand& c) {
  const auto& a = c.args;
  if (c.verb == "scene") {
    int index = std::stoi(a[0]);
    if (index < 0 || index >= engine_.sceneCount()) throw ScriptError{"there is no scene " + a[0]};
    size_t before = engine_.log().total();
    bool ok = engine_.LoadSceneNow(index);
    Check(c, ok, "scene " + a[0] + " to load",
          ok ? "" : (engine_.log().total() > before ? engine_.log().lines().back().text : "an error"));
    if (ok) RunFrames(1, kFrame);
  } else if (c.verb == "frames") {
    RunFrames(std::stoi(a[0]), a.size() > 1 ? std::stof(a[1]) : kFrame);
  } else if (c.verb == "wait") {
    // Enough whole frames for S seconds to have passed (a part of a frame counts as one).
    RunFrames(int(std::ceil(std::stod(a[0]) * kFramesPerSecond - kWaitSlack)), kFrame);
  } else if (c.verb == "press") {
    GameObject* o = Ref(c, a[0], false);
    bool ok = o && engine_.PressButton(*o);
    Check(c, ok, "a shown button on " + a[0], !o ? "no such object" : (o->activeInHierarchy() ? "no button" : "it hidden"));
  } else if (c.verb == "slide") {
    GameObject* o = Ref(c, a[0]);
    bool ok = engine_.SetSlider(*o, std::stof(a[1]));
    Check(c, ok, "a shown slider on " + a[0], o->activeInHierarchy() ? "no slider" : "it hidden");
  } else if (c.verb == "call") {
    GameObject* o = Ref(c, a[0]);
    if (!engine_.CallOperation(*o, a[1], a.size() > 2 ? std::stoi(a[2]) : 0))
      throw ScriptError{"no component of " + o->Path() + " has an operation \"" + a[1] + "\""};
  } else if (c.verb == "move") {
    GameObject* o = Ref(c, a[0]);
    Vec3 p = a[1] == "to" ? Ref(c, a[2])->position() : Vec3(std::stof(a[1]), std::stof(a[2]), std::stof(a[3]));
    o->SetPosition(p);
    o->teleported = true;
  } else if (c.verb == "turn") {
    GameObject* o = Ref(c, a[0]);
    o->SetEuler({std::stof(a[1]), std::stof(a[2]), std::stof(a[3])});
    o->teleported = true;
  } else if (c.verb == "spawn") {
    GameObject* at = Ref(c, a[3]);
    Scene& s = *engine_.scene();
    size_t bodies = 0;
    for (auto& o : s.objects()) bodies += o->rigidBody && !o->destroyed();
    if (bodies >= kMaxDataBodies)
      throw ScriptError{"spawn: the scene already holds " + std::to_string(bodies) + " rigid bodies, the most it takes from scene data and the console"};
    GameObject* o = s.CreateObject(a[0]);
    o->tag = a[1];
    o->SetPosition(at->position());
    o->collider = Collider{};
    o->rigidBody = RigidBody{};
    MeshRenderer r;
    r.material = engine_.assets().GetOrAddMaterial("SpawnedBox");
    o->renderer = r;
  } else if (c.verb == "set") {
    if (a[0] == "int" && a.size() == 3)
      engine_.store().SetInt(a[1], std::stoi(a[2]));
    else if (a[0] == "float" && a.size() == 3)
      engine_.store().SetFloat(a[1], std::stof(a[2]));
    else
      SetField(c);
  } else if (c.verb == "ads") {
    auto& ads = engine_.ads();
    if (a[0] == "ready")
      ads.SetReady(a[1], a[2] == "yes");
    else if (a[0] == "result")
      ads.SetResult(a[1] == "finished" ? ShowResult::Finished : a[1] == "skipped" ? ShowResult::Skipped : ShowResult::Failed);
    else if (a[0] == "init-delay")
      ads.SetInitDelay(std::stod(a[1]));
    else
      ads.SetDuration(std::stod(a[1]));
  } else if (c.verb == "timescale") {
    engine_.SetTimeScale(std::stof(a[0]));  // as the pause button would
  } else if (c.verb == "expect") {
    Expect(c);
  } else if (c.verb == "drive") {
    Drive(c);
  } else if (c.verb == "dump") {
    std::string text = JsonText(DumpState(engine_), 2);
    if (a.empty()) {
      out_ << text << "\n" << std::flush;
      if (!out_) throw ScriptError{"cannot write the dump to the standard output"};
    } else {
      std::ofstream f(a[0]);
      if (!f) throw ScriptError{"cannot write " + a[0]};
      f << text << "\n";
      f.close();  // a full disk shows when the last of it goes out
      if (!f) throw ScriptError{"cannot write " + a[0] + " (" + std::strerror(errno) + ")"};
    }
  } else if (c.verb == "echo") {
    std::string line;
    for (auto& w : a) line += (line.empty() ? "" : " ") + w;
    out_ << line << "\n";
  } else if (c.verb == "print") {
    if (a[0] == "int")
      out_ << a[1] << " = " << engine_.store().GetInt(a[1]) << "\n";
    else if (a[0] == "float")
      out_ << a[1] << " = " << engine_.store().GetFloat(a[1]) << "\n";
    else {
      GameObject* o = Ref(c, a[1]);
      const FieldInfo* f = nullptr;
      Component* comp = FindComponentWithField(*o, a[2], &f);
      if (!comp) throw ScriptError{"no component of " + o->Path() + " has a field \"" + a[2] + "\""};
      out_ << a[1] << "." << a[2] << " = " << Str(f->get(*comp)) << "\n";
    }
  }
  out_.flush();
}

void Console::SetField(const ScriptCommand& c) {
  const auto& a = c.args;
  GameObject* o = Ref(c, a[0]);
  const FieldInfo* f = nullptr;
  Component* comp = FindComponentWithField(*o, a[1], &f);
  if (!comp) throw ScriptError{"no component of " + o->Path() + " has a field \"" + a[1] + "\""};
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
    case FieldKind::Object:
      value = text == "null" ? Json(nullptr) : Json(Ref(c, text)->Path());
      break;
    default:
      value = text == "null" && f->kind != FieldKind::String ? Json(nullptr) : Json(text);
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

void Console::Expect(const ScriptCommand& c) {
  const auto& a = c.args;
  const std::string& w = a[0];
  auto& log = engine_.log();
  // Lines still held by the log that came after the cursor.
  auto newLines = [&] {
    size_t firstHeld = log.total() - log.lines().size();
    size_t from = logCursor_ > firstHeld ? logCursor_ - firstHeld : 0;
    return std::vector<LogLine>(log.lines().begin() + long(std::min(from, log.lines().size())), log.lines().end());
  };
  if (w == "int") {
    int v = engine_.store().GetInt(a[1]);
    Check(c, v == std::stoi(a[2]), a[1] + " = " + a[2], std::to_string(v));
  } else if (w == "float") {
    float v = engine_.store().GetFloat(a[1]);
    double tol = a.size() > 3 ? std::stod(a[3]) : 1e-6;
    Check(c, std::fabs(v - std::stod(a[2])) <= tol, a[1] + " = " + a[2], std::to_string(v));
  } else if (w == "stored") {
    bool want = a[2] == "yes", has = engine_.store().Has(a[1]);
    Check(c, has == want, a[1] + (want ? " written" : " never written"), has ? "written" : "never written");
  } else if (w == "active" || w == "inactive") {
    GameObject* o = Ref(c, a[1]);
    bool want = w == "active";
    Check(c, o->activeInHierarchy() == want, a[1] + " " + w, o->activeInHierarchy() ? "active" : "inactive");
  } else if (w == "gone") {
    GameObject* o = engine_.scene() ? engine_.scene()->FindByName(a[1]) : nullptr;
    Check(c, !o, "no object named " + a[1], o ? o->Path() : "");
  } else if (w == "count") {
    size_t n = engine_.scene() ? engine_.scene()->FindAllWithTag(a[1].substr(1)).size() : 0;
    Check(c, long(n) == std::stol(a[2]), a[2] + " active objects tagged " + a[1].substr(1), std::to_string(n));
  } else if (w == "field") {
    GameObject* o = Ref(c, a[1]);
    const FieldInfo* f = nullptr;
    Component* comp = FindComponentWithField(*o, a[2], &f);
    if (!comp) throw ScriptError{"no component of " + o->Path() + " has a field \"" + a[2] + "\""};
    Json v = f->get(*comp);
    const std::string& want = a[3];
    bool ok;
    if (v.is_number()) {
      double tol = a.size() > 4 ? std::stod(a[4]) : kDefaultFieldTolerance;
      char* end = nullptr;
      double x = std::strtod(want.c_str(), &end);
      ok = end && *end == '\0' && std::fabs(v.get<double>() - x) <= tol;
    } else if (v.is_boolean()) {
      ok = want == (v.get<bool>() ? "true" : "false");
    } else if (v.is_null()) {
      ok = want == "null";
    } else if (v.is_object() && v.contains("name")) {
      ok = want == v["name"].get<std::string>();  // a material, by name
    } else {
      ok = Str(v) == want;
    }
    Check(c, ok, a[1] + "." + a[2] + " = " + want, Str(v));
  } else if (w == "text") {
    GameObject* o = Ref(c, a[1]);
    std::string t = o->ui ? o->ui->text : "(no text element)";
    Check(c, o->ui && t == a[2], a[1] + " showing \"" + a[2] + "\"", "\"" + t + "\"");
  } else if (w == "log") {
    auto lines = newLines();
    LogLevel level = a[1] == "info" ? LogLevel::Info : a[1] == "warning" ? LogLevel::Warning : LogLevel::Error;
    bool ok = false;
    for (auto& l : lines) ok = ok || (l.level == level && l.text == a[2]);
    std::string found;
    for (auto& l : lines) found += std::string(found.empty() ? "" : "; ") + LogLevelName(l.level) + " \"" + l.text + "\"";
    Check(c, ok, a[1] + " line \"" + a[2] + "\"", found.empty() ? "no new log line" : found);
    logCursor_ = log.total();
  } else if (w == "no-log") {
    auto lines = newLines();
    std::string found;
    for (auto& l : lines) found += std::string(found.empty() ? "" : "; ") + LogLevelName(l.level) + " \"" + l.text + "\"";
    Check(c, lines.empty(), "no new log line", found);
    logCursor_ = log.total();
  } else if (w == "shows") {
    int n = engine_.ads().shows(a[1]);
    Check(c, n == std::stoi(a[2]), a[2] + " shows of " + a[1], std::to_string(n));
  } else if (w == "near") {
    GameObject* o = Ref(c, a[1]);
    GameObject* t = Ref(c, a[2]);
    float tol = a.size() > 3 ? std::stof(a[3]) : kDefaultNear;
    float d = glm::distance(o->position(), t->position());
    Check(c, d <= tol, a[1] + " at " + VecText(t->position()), VecText(o->position()));
  } else if (w == "timescale") {
    Check(c, std::fabs(engine_.timeScale() - std::stof(a[1])) < 1e-6f, "time scale " + a[1], std::to_string(engine_.timeScale()));
  } else if (w == "scene") {
    Check(c, engine_.sceneIndex() == std::stoi(a[1]), "scene " + a[1], std::to_string(engine_.sceneIndex()));
  } else if (w == "dump") {
    // A value of the state dump by its dotted path ("vehicleSettings.mobileController"); a
    // package's own section is built alone, without the whole scene.
    std::string path = a[1];
    std::string section = path.substr(0, path.find('.'));
    Json root;
    const auto& sections = engine_.registry().dumpSections();
    if (auto it = sections.find(section); it != sections.end())
      root[section] = it->second(engine_);
    else
      root = DumpState(engine_);
    Json v = root;
    for (size_t from = 0; from != std::string::npos && !v.is_null();) {
      size_t dot = path.find('.', from);
      std::string key = path.substr(from, dot == std::string::npos ? dot : dot - from);
      v = v.is_object() && v.contains(key) ? v[key] : Json();
      from = dot == std::string::npos ? dot : dot + 1;
    }
    bool ok;
    if (v.is_number()) {
      double tol = a.size() > 3 ? std::stod(a[3]) : kDefaultFieldTolerance;
      char* end = nullptr;
      double x = std::strtod(a[2].c_str(), &end);
      ok = end && *end == '\0' && std::fabs(v.get<double>() - x) <= tol;
    } else {
      ok = Str(v) == a[2];
    }
    Check(c, ok, path + " = " + a[2], v.is_null() ? "nothing there" : Str(v));
  } else if (w == "slider") {
    GameObject* o = Ref(c, a[1]);
    bool isSlider = o->ui && o->ui->kind == UiKind::Slider;
    double tol = a.size() > 3 ? std::stod(a[3]) : kDefaultFieldTolerance;
    Check(c, isSlider && std::fabs(o->ui->value - std::stod(a[2])) <= tol, a[1] + " slider at " + a[2],
          isSlider ? std::to_string(o->ui->value) : "no slider");
  } else if (w == "quality") {
    Check(c, engine_.qualityLevel() == std::stoi(a[1]), "quality level " + a[1], std::to_string(engine_.qualityLevel()));
  } else if (w == "shadow") {
    GameObject* o = Ref(c, a[1]);
    std::string found = o->renderer ? std::to_string(o->renderer->shadowMode) : "no mesh renderer";
    Check(c, o->renderer && o->renderer->shadowMode == std::stoi(a[2]), a[1] + " shadow mode " + a[2], found);
  } else if (w == "renderer") {
    GameObject* o = Ref(c, a[1]);
    std::string found = o->renderer ? (o->renderer->visible ? "shown" : "hidden") : "no mesh renderer";
    Check(c, found == a[2], a[1] + " renderer " + a[2], found);
  } else if (w == "light") {
    GameObject* o = Ref(c, a[1]);
    bool ok = o->light && o->light->on == (a[2] == "on");
    std::string want = a[1] + " light " + a[2], found = "no light";
    if (o->light) {
      found = std::string(o->light->on ? "on " : "off ") + ColorJson(o->light->color).dump();
      if (a.size() == 7) {
        want += " [" + a[3] + "," + a[4] + "," + a[5] + "," + a[6] + "]";
        for (int i = 0; i < 4; ++i) ok = ok && std::fabs(o->light->color[i] - std::stod(a[3 + size_t(i)])) <= 1e-4;
      }
    }
    Check(c, ok, want, found);
  } else if (w == "color") {
    // A material's main colour, shared by everything drawn with it.
    const Material* m = engine_.assets().FindMaterial(a[1]);
    if (!m) throw ScriptError{"no material named \"" + a[1] + "\""};
    Color want(std::stof(a[2]), std::stof(a[3]), std::stof(a[4]), std::stof(a[5]));
    float tol = a.size() > 6 ? std::stof(a[6]) : kDefaultColorTolerance;
    bool ok = true;
    for (int i = 0; i < 4; ++i) ok = ok && std::fabs(m->color[i] - want[i]) <= tol;
    Check(c, ok, a[1] + " coloured " + ColorJson(want).dump(), ColorJson(m->color).dump());
  } else if (w == "label") {
    // A label the immediate-mode interface drew in the last frame.
    bool ok = false;
    std::string found;
    for (auto& l : engine_.gui().labels()) {
      ok = ok || l.text == a[1];
      found += std::string(found.empty() ? "" : "; ") + "\"" + l.text + "\"";
    }
    Check(c, ok, "a label \"" + a[1] + "\"", found.empty() ? "no label" : found);
  } else if (w == "banner") {
    auto& ads = engine_.ads();
    std::string found = ads.bannerShown() ? "banner shown at " + std::to_string(ads.bannerPosition()) : "banner hidden";
    bool ok = a[1] == "hidden" ? !ads.bannerShown()
                               : ads.bannerShown() && (a.size() < 3 || ads.bannerPosition() == std::stoi(a[2]));
    Check(c, ok, a[1] == "hidden" ? "banner hidden" : "banner shown" + (a.size() > 2 ? " at " + a[2] : ""), found);
  } else if (w == "ads") {
    bool want = a[2] == "yes";
    bool now = engine_.ads().IsInitialized();
    Check(c, now == want, want ? "ads initialised" : "ads not initialised", now ? "initialised" : "not initialised");
  } else {
    ExpectWorld(c);
  }
}

// Expectations about what is drawn: materials, held bodies, poses, lights and cameras.
void Console::ExpectWorld(const ScriptCommand& c) {
  const auto& a = c.args;
  const std::string& w = a[0];
  auto num = [&](size_t i, double fallback) { return i < a.size() ? std::stod(a[i]) : fallback; };
  auto cameraOf = [&](const std::string& ref) -> GameObject& {
    GameObject* o = Ref(c, ref);
    if (!o->camera) throw ScriptError{o->Path() + " has no camera"};
    return *o;
  };
  // Where a world point lands in a camera's picture: x right, y up, both -1..1 on screen.
  auto onPicture = [](const Camera& cam, const Vec3& p) {
    Vec4 clip = cam.projection * cam.worldToCamera * Vec4(p, 1);
    return Vec2(clip.x, clip.y) / (std::fabs(clip.w) > 1e-9f ? clip.w : 1.0f);
  };
  if (w == "texture") {
    Material* m = engine_.assets().FindMaterial(a[1]);
    if (!m) throw ScriptError{"no material named \"" + a[1] + "\""};
    std::string found = m->texture ? m->texture->name : "none";
    Check(c, found == a[2], a[1] + " textured " + a[2], found);
  } else if (w == "kinematic") {
    GameObject* o = Ref(c, a[1]);
    if (!o->rigidBody) throw ScriptError{o->Path() + " has no rigid body"};
    bool want = a[2] == "yes";
    Check(c, o->rigidBody->kinematic == want, a[1] + (want ? " held" : " free"), o->rigidBody->kinematic ? "held" : "free");
  } else if (w == "position" || w == "forward") {
    GameObject* o = Ref(c, a[1]);
    Vec3 want(std::stof(a[2]), std::stof(a[3]), std::stof(a[4]));
    Vec3 v = w == "position" ? o->position() : o->forward();
    float d = glm::distance(v, want);
    Check(c, d <= num(5, kDefaultNear), a[1] + " " + w + " " + VecText(want), VecText(v));
  } else if (w == "euler") {
    GameObject* o = Ref(c, a[1]);
    Euler e = o->euler();
    Vec3 got(e.pitch, e.heading, e.roll);
    Vec3 want(std::stof(a[2]), std::stof(a[3]), std::stof(a[4]));
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
      float d = std::fmod(std::fabs(got[i] - want[i]), 360.0f);
      ok = ok && std::min(d, 360.0f - d) <= num(5, 0.01);
    }
    Check(c, ok, a[1] + " angles " + VecText(want), VecText(got));
  } else if (w == "intensity") {
    GameObject* o = Ref(c, a[1]);
    if (!o->light) throw ScriptError{o->Path() + " has no light"};
    Check(c, std::fabs(o->light->intensity - std::stod(a[2])) <= num(3, 1e-4), a[1] + " intensity " + a[2],
          std::to_string(o->light->intensity));
  } else if (w == "projection") {
    Camera& cam = *cameraOf(a[1]).camera;
    Mat4 want = cam.ComputeProjection();
    if (a[2] == "mirrored") want = want * glm::scale(Mat4(1), Vec3(-1, 1, 1));
    float worst = 0;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) worst = std::max(worst, std::fabs(cam.projection[i][j] - want[i][j]));
    Check(c, worst <= 1e-5f, a[1] + " projection " + a[2], "off by " + std::to_string(worst));
  } else if (w == "culling") {
    bool want = a.back() == "inverted";
    bool got = a.size() == 3 ? cameraOf(a[1]).camera->renderedInverted : engine_.invertCulling();
    Check(c, got == want, (a.size() == 3 ? a[1] + " drawn with culling " : "culling ") + a.back(), got ? "inverted" : "normal");
  } else if (w == "drawn") {
    Camera& cam = *cameraOf(a[1]).camera;
    Vec2 p = onPicture(cam, Ref(c, a[2])->position());
    const std::string& side = a[3];
    bool ok = side == "left" ? p.x < 0 : side == "right" ? p.x > 0 : side == "top" ? p.y > 0 : p.y < 0;
    std::ostringstream at;
    at << "(" << p.x << ", " << p.y << ")";
    Check(c, ok, a[2] + " drawn " + side + " in " + a[1], at.str());
  } else if (w == "pointing") {
    Camera& cam = *cameraOf(a[1]).camera;
    GameObject* o = Ref(c, a[2]);
    Vec3 axis = a[3] == "forward" ? o->forward() : o->right();
    Vec2 d = onPicture(cam, o->position() + axis) - onPicture(cam, o->position());
    // Screen directions in picture units; the picture's aspect only stretches them.
    Vec2 want = a[5] == "up" ? Vec2(0, 1) : a[5] == "down" ? Vec2(0, -1) : a[5] == "left" ? Vec2(-1, 0) : Vec2(1, 0);
    float angle = glm::length(d) > 1e-9f ? glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(d), want), -1.0f, 1.0f))) : 180;
    Check(c, angle <= num(6, 1.0), a[2] + " " + a[3] + " to " + a[5] + " in " + a[1], std::to_string(angle) + " degrees off");
  } else if (w == "aimed") {
    GameObject* o = Ref(c, a[1]);
    Vec3 to = Ref(c, a[2])->position() - o->position();
    float angle = glm::length(to) > 1e-6f
                      ? glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(to), o->forward()), -1.0f, 1.0f)))
                      : 0;
    Check(c, angle <= num(3, 1.0), a[1] + " aimed at " + a[2], std::to_string(angle) + " degrees off");
  }
}

}  // namespace ll
