// The console's expectations about the game's state: the store, objects and their fields, the
// interface, the log, the ad service and the state dump.
#include <cmath>

#include "platform/console/console.h"
#include "platform/console/console_text.h"
#include "platform/console/state_dump.h"
#include "platform/console/verb_table.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {

constexpr double kDefaultFloatTolerance = 1e-6;
constexpr double kDefaultFieldTolerance = 1e-4;
constexpr float kDefaultNear = 0.01f;
constexpr float kDefaultColorTolerance = 1e-3f;

// A value read back (a field, a dump entry) against what the script wrote: numbers within the
// tolerance, anything else by its text.
bool Matches(const Json& v, const std::string& want, double tol) {
  if (v.is_number()) {
    char* end = nullptr;
    double x = std::strtod(want.c_str(), &end);
    return end && *end == '\0' && std::fabs(v.get<double>() - x) <= tol;
  }
  return Str(v) == want;
}

// The log lines written since the last log expectation, as one line of the report.
std::string LinesText(const std::vector<LogLine>& lines) {
  std::string found;
  for (auto& l : lines) found += std::string(found.empty() ? "" : "; ") + LogLevelName(l.level) + " \"" + l.text + "\"";
  return found;
}

bool Optional(const VerbArgs& a, size_t required, size_t index) {
  return a.size() == required || (a.size() == required + 1 && IsNumber(a[index]));
}

}  // namespace

std::vector<VerbRow> Console::Verbs::Expectations() {
  std::vector<VerbRow> rows;
  rows.push_back({"expect",
                  {"int"},
                  {"expect int KEY V"},
                  "",
                  [](const VerbArgs& a) { return a.size() == 3 && IsInt(a[2]); },
                  [](Console& k, const ScriptCommand& c) {
                    const auto& a = c.args;
                    int v = k.engine_.store().GetInt(a[1]);
                    k.Check(c, v == std::stoi(a[2]), a[1] + " = " + a[2], std::to_string(v));
                  }});
  rows.push_back(
      {"expect",
       {"float"},
       {"expect float KEY V [TOL]"},
       "",
       [](const VerbArgs& a) { return (a.size() == 3 || a.size() == 4) && IsNumber(a[2]) && Optional(a, 3, 3); },
       [](Console& k, const ScriptCommand& c) {
         const auto& a = c.args;
         float v = k.engine_.store().GetFloat(a[1]);
         double tol = a.size() > 3 ? std::stod(a[3]) : kDefaultFloatTolerance;
         k.Check(c, std::fabs(v - std::stod(a[2])) <= tol, a[1] + " = " + a[2], std::to_string(v));
       }});
  rows.push_back({"expect",
                  {"stored"},
                  {"expect stored KEY yes|no"},
                  "",
                  [](const VerbArgs& a) {
                    return a.size() == 3 && OneOf(a[2], {"yes", "no"});
                  },
                  [](Console& k, const ScriptCommand& c) {
                    const auto& a = c.args;
                    bool want = a[2] == "yes", has = k.engine_.store().Has(a[1]);
                    k.Check(c, has == want, a[1] + (want ? " written" : " never written"),
                            has ? "written" : "never written");
                  }});
  rows.push_back({"expect",
                  {"active", "inactive"},
                  {"expect active REF", "expect inactive REF"},
                  "",
                  [](const VerbArgs& a) { return a.size() == 2; },
                  [](Console& k, const ScriptCommand& c) {
                    const auto& a = c.args;
                    GameObject* o = k.Ref(c, a[1]);
                    bool want = a[0] == "active";
                    k.Check(c, o->activeInHierarchy() == want, a[1] + " " + a[0],
                            o->activeInHierarchy() ? "active" : "inactive");
                  }});
  rows.push_back({"expect",
                  {"gone"},
                  {"expect gone NAME"},
                  "",
                  [](const VerbArgs& a) { return a.size() == 2; },
                  [](Console& k, const ScriptCommand& c) {
                    Scene* s = k.engine_.scene();
                    GameObject* o = s ? s->FindByName(c.args[1]) : nullptr;
                    k.Check(c, !o, "no object named " + c.args[1], o ? o->Path() : "");
                  }});
  rows.push_back({"expect",
                  {"count"},
                  {"expect count #TAG N"},
                  "",
                  [](const VerbArgs& a) { return a.size() == 3 && a[1].size() > 1 && a[1][0] == '#' && IsInt(a[2]); },
                  [](Console& k, const ScriptCommand& c) {
                    const auto& a = c.args;
                    Scene* s = k.engine_.scene();
                    size_t n = s ? s->FindAllWithTag(a[1].substr(1)).size() : 0;
                    k.Check(c, long(n) == std::stol(a[2]), a[2] + " active objects tagged " + a[1].substr(1),
                            std::to_string(n));
                  }});
  rows.push_back({"expect",
                  {"field"},
                  {"expect field REF FIELD V [TOL]"},
                  "",
                  [](const VerbArgs& a) { return (a.size() == 4 || a.size() == 5) && Optional(a, 4, 4); },
                  [](Console& k, const ScriptCommand& c) {
                    const auto& a = c.args;
                    auto [comp, f] = k.Field(c, a[1], a[2]);
                    Json v = f->get(*comp);
                    const std::string& want = a[3];
                    bool ok;
                    if (v.is_boolean())
                      ok = want == (v.get<bool>() ? "true" : "false");
                    else if (v.is_null())
                      ok = want == "null";
                    else if (v.is_object() && v.contains("name"))
                      ok = want == v["name"].get<std::string>();  // a material, by name
                    else
                      ok = Matches(v, want, a.size() > 4 ? std::stod(a[4]) : kDefaultFieldTolerance);
                    k.Check(c, ok, a[1] + "." + a[2] + " = " + want, Str(v));
                  }});
  rows.push_back({"expect",
                  {"text"},
                  {"expect text REF \"T\""},
                  "",
                  [](const VerbArgs& a) { return a.size() == 3; },
                  [](Console& k, const ScriptCommand& c) {
                    const auto& a = c.args;
                    GameObject* o = k.Ref(c, a[1]);
                    std::string t = o->ui ? o->ui->text : "(no text element)";
                    k.Check(c, o->ui && t == a[2], a[1] + " showing \"" + a[2] + "\"", "\"" + t + "\"");
                  }});
  rows.push_back({"expect",
                  {"muted"},
                  {"expect muted REF yes|no"},
                  "",
                  [](const VerbArgs& a) {
                    return a.size() == 3 && OneOf(a[2], {"yes", "no"});
                  },
                  [](Console& k, const ScriptCommand& c) {
                    const auto& a = c.args;
                    GameObject* o = k.Ref(c, a[1]);
                    const bool button = o->ui && o->ui->kind == UiKind::Button;
                    std::string found = !button ? "no button" : o->ui->muted ? "muted" : "not muted";
                    k.Check(c, button && o->ui->muted == (a[2] == "yes"),
                            a[1] + (a[2] == "yes" ? " muted" : " not muted"), found);
                  }});
  rows.push_back(
      {"expect",
       {"log"},
       {"expect log LEVEL \"T\""},
       "LEVEL info, warning or error",
       [](const VerbArgs& a) {
         return a.size() == 3 && OneOf(a[1], {"info", "warning", "error"});
       },
       [](Console& k, const ScriptCommand& c) {
         const auto& a = c.args;
         auto lines = k.NewLogLines();
         LogLevel level = a[1] == "info" ? LogLevel::Info : a[1] == "warning" ? LogLevel::Warning : LogLevel::Error;
         bool ok = false;
         for (auto& l : lines) ok = ok || (l.level == level && l.text == a[2]);
         std::string found = LinesText(lines);
         k.Check(c, ok, a[1] + " line \"" + a[2] + "\"", found.empty() ? "no new log line" : found);
       }});
  rows.push_back({"expect",
                  {"no-log"},
                  {"expect no-log"},
                  "",
                  [](const VerbArgs& a) { return a.size() == 1; },
                  [](Console& k, const ScriptCommand& c) {
                    auto lines = k.NewLogLines();
                    k.Check(c, lines.empty(), "no new log line", LinesText(lines));
                  }});
  rows.push_back({"expect",
                  {"shows"},
                  {"expect shows PLACEMENT N"},
                  "",
                  [](const VerbArgs& a) { return a.size() == 3 && IsInt(a[2]); },
                  [](Console& k, const ScriptCommand& c) {
                    const auto& a = c.args;
                    int n = k.Simulation().shows(a[1]);
                    k.Check(c, n == std::stoi(a[2]), a[2] + " shows of " + a[1], std::to_string(n));
                  }});
  rows.push_back({"expect",
                  {"near"},
                  {"expect near REF REF2 [TOL]"},
                  "",
                  [](const VerbArgs& a) { return (a.size() == 3 || a.size() == 4) && Optional(a, 3, 3); },
                  [](Console& k, const ScriptCommand& c) {
                    const auto& a = c.args;
                    GameObject* o = k.Ref(c, a[1]);
                    GameObject* t = k.Ref(c, a[2]);
                    float tol = a.size() > 3 ? std::stof(a[3]) : kDefaultNear;
                    float d = glm::distance(o->position(), t->position());
                    k.Check(c, d <= tol, a[1] + " at " + VecText(t->position()), VecText(o->position()));
                  }});
  rows.push_back({"expect",
                  {"timescale"},
                  {"expect timescale V"},
                  "",
                  [](const VerbArgs& a) { return a.size() == 2 && IsNumber(a[1]); },
                  [](Console& k, const ScriptCommand& c) {
                    float now = k.engine_.timeScale();
                    k.Check(c, std::fabs(now - std::stof(c.args[1])) < 1e-6f, "time scale " + c.args[1],
                            std::to_string(now));
                  }});
  rows.push_back({"expect",
                  {"scene"},
                  {"expect scene N"},
                  "",
                  [](const VerbArgs& a) { return a.size() == 2 && IsInt(a[1]); },
                  [](Console& k, const ScriptCommand& c) {
                    int now = k.engine_.sceneIndex();
                    k.Check(c, now == std::stoi(c.args[1]), "scene " + c.args[1], std::to_string(now));
                  }});
  rows.push_back(
      {"expect",
       {"banner"},
       {"expect banner hidden", "expect banner shown [POSITION]"},
       "POSITION 0 to 6",
       [](const VerbArgs& a) {
         return (a.size() == 2 && OneOf(a[1], {"hidden", "shown"})) ||
                (a.size() == 3 && a[1] == "shown" && IsInt(a[2]) && std::stoi(a[2]) >= 0 && std::stoi(a[2]) <= 6);
       },
       [](Console& k, const ScriptCommand& c) {
         const auto& a = c.args;
         AdsSimulation& ads = k.Simulation();
         std::string found =
             ads.bannerShown() ? "banner shown at " + std::to_string(ads.bannerPosition()) : "banner hidden";
         bool ok = a[1] == "hidden" ? !ads.bannerShown()
                                    : ads.bannerShown() && (a.size() < 3 || ads.bannerPosition() == std::stoi(a[2]));
         k.Check(c, ok, a[1] == "hidden" ? "banner hidden" : "banner shown" + (a.size() > 2 ? " at " + a[2] : ""),
                 found);
       }});
  rows.push_back({"expect",
                  {"ads"},
                  {"expect ads initialised yes|no"},
                  "",
                  [](const VerbArgs& a) {
                    return a.size() == 3 && a[1] == "initialised" && OneOf(a[2], {"yes", "no"});
                  },
                  [](Console& k, const ScriptCommand& c) {
                    bool want = c.args[2] == "yes";
                    bool now = k.engine_.ads().IsInitialized();
                    k.Check(c, now == want, want ? "ads initialised" : "ads not initialised",
                            now ? "initialised" : "not initialised");
                  }});
  rows.push_back(
      {"expect",
       {"slider"},
       {"expect slider REF V [TOL]"},
       "",
       [](const VerbArgs& a) { return (a.size() == 3 || a.size() == 4) && IsNumber(a[2]) && Optional(a, 3, 3); },
       [](Console& k, const ScriptCommand& c) {
         const auto& a = c.args;
         GameObject* o = k.Ref(c, a[1]);
         bool isSlider = o->ui && o->ui->kind == UiKind::Slider;
         double tol = a.size() > 3 ? std::stod(a[3]) : kDefaultFieldTolerance;
         k.Check(c, isSlider && std::fabs(o->ui->value - std::stod(a[2])) <= tol, a[1] + " slider at " + a[2],
                 isSlider ? std::to_string(o->ui->value) : "no slider");
       }});
  rows.push_back({"expect",
                  {"color"},
                  {"expect color MATERIAL R G B A [TOL]"},
                  "",
                  [](const VerbArgs& a) {
                    return (a.size() == 6 || a.size() == 7) && IsNumber(a[2]) && IsNumber(a[3]) && IsNumber(a[4]) &&
                           IsNumber(a[5]) && Optional(a, 6, 6);
                  },
                  [](Console& k, const ScriptCommand& c) {
                    // A material's main colour, shared by everything drawn with it.
                    const auto& a = c.args;
                    const Material* m = k.engine_.assets().FindMaterial(a[1]);
                    if (!m) throw ScriptError{"no material named \"" + a[1] + "\""};
                    Color want(std::stof(a[2]), std::stof(a[3]), std::stof(a[4]), std::stof(a[5]));
                    float tol = a.size() > 6 ? std::stof(a[6]) : kDefaultColorTolerance;
                    bool ok = true;
                    for (int i = 0; i < 4; ++i) ok = ok && std::fabs(m->color[i] - want[i]) <= tol;
                    k.Check(c, ok, a[1] + " coloured " + ColorJson(want).dump(), ColorJson(m->color).dump());
                  }});
  rows.push_back({"expect",
                  {"label"},
                  {"expect label \"T\""},
                  "",
                  [](const VerbArgs& a) { return a.size() == 2; },
                  [](Console& k, const ScriptCommand& c) {
                    // A label the immediate-mode interface drew in the last frame.
                    bool ok = false;
                    std::string found;
                    for (auto& l : k.engine_.gui().labels()) {
                      ok = ok || l.text == c.args[1];
                      found += std::string(found.empty() ? "" : "; ") + "\"" + l.text + "\"";
                    }
                    k.Check(c, ok, "a label \"" + c.args[1] + "\"", found.empty() ? "no label" : found);
                  }});
  rows.push_back({"expect",
                  {"dump"},
                  {"expect dump KEY.PATH V [TOL]"},
                  "",
                  [](const VerbArgs& a) { return (a.size() == 3 || a.size() == 4) && Optional(a, 3, 3); },
                  [](Console& k, const ScriptCommand& c) {
                    // A value of the state dump by its dotted path ("vehicleSettings.mobileController"); a
                    // package's own section is built alone, without the whole scene.
                    const auto& a = c.args;
                    const std::string& path = a[1];
                    std::string section = path.substr(0, path.find('.'));
                    Json root;
                    const auto& sections = k.engine_.registry().dumpSections();
                    if (auto it = sections.find(section); it != sections.end())
                      root[section] = it->second(k.engine_);
                    else
                      root = DumpState(k.engine_);
                    Json v = root;
                    for (size_t from = 0; from != std::string::npos && !v.is_null();) {
                      size_t dot = path.find('.', from);
                      std::string key = path.substr(from, dot == std::string::npos ? dot : dot - from);
                      v = v.is_object() && v.contains(key) ? v[key] : Json();
                      from = dot == std::string::npos ? dot : dot + 1;
                    }
                    bool ok = Matches(v, a[2], a.size() > 3 ? std::stod(a[3]) : kDefaultFieldTolerance);
                    k.Check(c, ok, path + " = " + a[2], v.is_null() ? "nothing there" : Str(v));
                  }});
  return rows;
}

}  // namespace ll
