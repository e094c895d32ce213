// The console's expectations about the game's state: the store, objects and their fields, the
// interface, the log, the ad service and the state dump.
#include <cmath>

#include "platform/console/console.h"
#include "platform/console/console_text.h"
#include "platform/console/console_verbs.h"
#include "platform/console/state_dump.h"
#include "platform/console/verb_table.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {

// Turns each `expect` line of a script into one pass or fail. A row of kRows ties the word after
// `expect` to a Fits test of the arguments' count and form, and to an Expect function that reads
// the engine and gives Console::Check the verdict, the wanted text and the found text. The Fits
// tests run while the script is parsed, so the Expect functions index args and convert numbers
// without guards of their own. args[0] is the word after `expect`, so operands start at args[1].
constexpr double kDefaultFloatTolerance = 1e-6;
constexpr double kDefaultFieldTolerance = 1e-4;
constexpr float kDefaultNear = 0.01f;
constexpr float kDefaultColorTolerance = 1e-3f;

// A value read back (a field, a dump entry) against what the script wrote: numbers within the
// tolerance, anything else by its text.
bool Matches(const Json& v, const std::string& want, double tol) {
  // The whole text has to parse as a number: "2.50" matches 2.5, while "2.5m" leaves `end` on the
  // m and fails whatever the tolerance.
  if (v.is_number()) {
    char* end = nullptr;
    double x = std::strtod(want.c_str(), &end);
    return end && *end == '\0' && std::fabs(v.get<double>() - x) <= tol;
  }
  // Str gives a string without quotes and other values as compact JSON, so an array has to be
  // written as [1,2], with no spaces.
  return Str(v) == want;
}

// The log lines written since the last log expectation, as one line of the report.
std::string LinesText(const std::vector<LogLine>& lines) {
  std::string found;
  // The separator goes in before every line but the first. With no lines the result stays empty,
  // which ExpectLog relies on to say "no new log line".
  for (auto& l : lines) found += std::string(found.empty() ? "" : "; ") + LogLevelName(l.level) + " \"" + l.text + "\"";
  return found;
}

// Judges an optional trailing tolerance. Optional(a, 3, 3) accepts three words without touching
// a[3], accepts four if a[3] is a number, and refuses other counts.
bool Optional(const VerbArgs& a, size_t required, size_t index) {
  return a.size() == required || (a.size() == required + 1 && IsNumber(a[index]));
}

void ExpectInt(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  int v = k.engine().store().GetInt(a[1]);
  k.Check(c, v == std::stoi(a[2]), a[1] + " = " + a[2], std::to_string(v));
}

void ExpectFloat(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  float v = k.engine().store().GetFloat(a[1]);
  // The stored float is widened to double, so its rounding counts: 0.1f is about 1.5e-9 away from
  // 0.1 and passes by default, but 1000.1f is about 2.4e-5 away from 1000.1 and needs its own TOL.
  double tol = a.size() > 3 ? std::stod(a[3]) : kDefaultFloatTolerance;
  k.Check(c, std::fabs(v - std::stod(a[2])) <= tol, a[1] + " = " + a[2], std::to_string(v));
}

// The count comes first, so that a[2] exists when IsNumber reads it.
bool FitsExpectFloat(const VerbArgs& a) {
  return (a.size() == 3 || a.size() == 4) && IsNumber(a[2]) && Optional(a, 3, 3);
}

// Tests only that the key is present, not its type or value; `expect int` and `expect float`
// compare values.
void ExpectStored(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  bool want = a[2] == "yes", has = k.engine().store().Has(a[1]);
  k.Check(c, has == want, a[1] + (want ? " written" : " never written"), has ? "written" : "never written");
}

bool FitsExpectStored(const VerbArgs& a) { return a.size() == 3 && OneOf(a[2], {"yes", "no"}); }

// Serves both `active` and `inactive`: a[0] is the wanted state as well as part of the report.
void ExpectActive(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  GameObject* o = &k.Find(a[1]);
  bool want = a[0] == "active";
  k.Check(c, o->activeInHierarchy() == want, a[1] + " " + a[0], o->activeInHierarchy() ? "active" : "inactive");
}

// Absence is the pass here, so the scene is searched directly; Find returns a reference and cannot
// answer "nothing". With no scene loaded the object counts as gone.
void ExpectGone(Console& k, const ScriptCommand& c) {
  Scene* s = k.engine().scene();
  GameObject* o = s ? s->FindByName(c.args[1]) : nullptr;
  k.Check(c, !o, "no object named " + c.args[1], o ? o->Path() : "");
}

void ExpectCount(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  Scene* s = k.engine().scene();
  // The tag is looked up without its '#'. No scene counts as zero objects, so `expect count #Cone
  // 0` passes then.
  size_t n = s ? s->FindAllWithTag(a[1].substr(1)).size() : 0;
  // Compared as signed numbers, so an N of -1 simply fails instead of wrapping to a huge size_t.
  k.Check(c, long(n) == std::stol(a[2]), a[2] + " active objects tagged " + a[1].substr(1), std::to_string(n));
}

// The '#' must be followed by at least one character, because ExpectCount cuts it off and searches
// for the rest.
bool FitsExpectCount(const VerbArgs& a) { return a.size() == 3 && a[1].size() > 1 && a[1][0] == '#' && IsInt(a[2]); }

void ExpectField(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  auto [comp, f] = k.Field(a[1], a[2]);
  Json v = f->get(*comp);
  const std::string& want = a[3];
  bool ok;
  // The value's own type picks the comparison. An object with a "name" is compared by that name
  // alone; other objects and arrays reach Matches and are compared as JSON text, so the tolerance
  // does not apply to numbers inside them.
  if (v.is_boolean())
    ok = want == (v.get<bool>() ? "true" : "false");
  else if (v.is_null())
    ok = want == "null";
  else if (v.is_object() && v.contains("name"))
    ok = want == v["name"].get<std::string>();  // a material, by name
  else
    ok = Matches(v, want, a.size() > 4 ? std::stod(a[4]) : kDefaultFieldTolerance);
  k.Check(c, ok, a[1] + "." + a[2] + " = " + want, Str(v));
}

// V is left unchecked, since it may be a number, true, null or a name, and the field's type is
// known only once it is read.
bool FitsExpectField(const VerbArgs& a) { return (a.size() == 4 || a.size() == 5) && Optional(a, 4, 4); }

void ExpectText(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  GameObject* o = &k.Find(a[1]);
  std::string t = o->ui ? o->ui->text : "(no text element)";
  // The element is tested as well as the text, so a script that expects the words "(no text
  // element)" cannot pass on an object without one.
  k.Check(c, o->ui && t == a[2], a[1] + " showing \"" + a[2] + "\"", "\"" + t + "\"");
}

void ExpectMuted(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  GameObject* o = &k.Find(a[1]);
  // Anything but a button fails for `yes` and `no` alike, so `expect muted REF no` also proves
  // that REF is a button.
  const bool button = o->ui && o->ui->kind == UiKind::Button;
  std::string found = !button ? "no button" : o->ui->muted ? "muted" : "not muted";
  k.Check(c, button && o->ui->muted == (a[2] == "yes"), a[1] + (a[2] == "yes" ? " muted" : " not muted"), found);
}

bool FitsExpectMuted(const VerbArgs& a) { return a.size() == 3 && OneOf(a[2], {"yes", "no"}); }

void ExpectLog(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  // Takes all the new lines, not just the matching one. After "A" and "B" are logged, `expect log
  // info "A"` uses up both, and a following `expect log info "B"` needs a fresh line.
  auto lines = k.NewLogLines();
  LogLevel level = a[1] == "info" ? LogLevel::Info : a[1] == "warning" ? LogLevel::Warning : LogLevel::Error;
  bool ok = false;
  // The text must be equal in full, with the same level; a part of a line does not match.
  for (auto& l : lines) ok = ok || (l.level == level && l.text == a[2]);
  std::string found = LinesText(lines);
  k.Check(c, ok, a[1] + " line \"" + a[2] + "\"", found.empty() ? "no new log line" : found);
}

bool FitsExpectLog(const VerbArgs& a) { return a.size() == 3 && OneOf(a[1], {"info", "warning", "error"}); }

void ExpectNoLog(Console& k, const ScriptCommand& c) {
  // Also moves the mark that NewLogLines keeps, so a later `expect log` sees only what is written
  // after this check.
  auto lines = k.NewLogLines();
  k.Check(c, lines.empty(), "no new log line", LinesText(lines));
}

void ExpectShows(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  int n = k.Simulation().shows(a[1]);
  k.Check(c, n == std::stoi(a[2]), a[2] + " shows of " + a[1], std::to_string(n));
}

void ExpectNear(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  GameObject* o = &k.Find(a[1]);
  GameObject* t = &k.Find(a[2]);
  float tol = a.size() > 3 ? std::stof(a[3]) : kDefaultNear;
  // Straight-line distance, limit included: offsets of 0.003 and 0.004 on two axes give 0.005 and
  // pass by default, 0.03 and 0.04 give 0.05 and fail. Both positions are read now, so a moving
  // REF2 is met where it currently stands.
  float d = glm::distance(o->position(), t->position());
  k.Check(c, d <= tol, a[1] + " at " + VecText(t->position()), VecText(o->position()));
}

bool FitsExpectNear(const VerbArgs& a) { return (a.size() == 3 || a.size() == 4) && Optional(a, 3, 3); }

void ExpectTimeScale(Console& k, const ScriptCommand& c) {
  float now = k.engine().timeScale();
  // Both sides are floats, so a scale set from 0.1f equals the parsed "0.1" exactly; the small
  // margin is fixed and takes no TOL.
  k.Check(c, std::fabs(now - std::stof(c.args[1])) < 1e-6f, "time scale " + c.args[1], std::to_string(now));
}

void ExpectScene(Console& k, const ScriptCommand& c) {
  int now = k.engine().sceneIndex();
  k.Check(c, now == std::stoi(c.args[1]), "scene " + c.args[1], std::to_string(now));
}

void ExpectBanner(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  AdsSimulation& ads = k.Simulation();
  std::string found = ads.bannerShown() ? "banner shown at " + std::to_string(ads.bannerPosition()) : "banner hidden";
  // Without a POSITION, a banner shown anywhere passes; the size test keeps a[2] from being read
  // when it is absent.
  bool ok = a[1] == "hidden" ? !ads.bannerShown()
                             : ads.bannerShown() && (a.size() < 3 || ads.bannerPosition() == std::stoi(a[2]));
  k.Check(c, ok, a[1] == "hidden" ? "banner hidden" : "banner shown" + (a.size() > 2 ? " at " + a[2] : ""), found);
}

bool FitsExpectBanner(const VerbArgs& a) {
  // A position is accepted only after `shown`. IsInt has to come before std::stoi, which throws on
  // text that is not a number.
  return (a.size() == 2 && OneOf(a[1], {"hidden", "shown"})) ||
         (a.size() == 3 && a[1] == "shown" && IsInt(a[2]) && std::stoi(a[2]) >= 0 && std::stoi(a[2]) <= 6);
}

void ExpectAds(Console& k, const ScriptCommand& c) {
  bool want = c.args[2] == "yes";
  // Asks the engine's ad service, not the simulation, so it needs no simulated ads, unlike `expect
  // shows` and `expect banner`.
  bool now = k.engine().ads().IsInitialized();
  k.Check(c, now == want, want ? "ads initialised" : "ads not initialised", now ? "initialised" : "not initialised");
}

bool FitsExpectAds(const VerbArgs& a) { return a.size() == 3 && a[1] == "initialised" && OneOf(a[2], {"yes", "no"}); }

void ExpectSlider(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  GameObject* o = &k.Find(a[1]);
  bool isSlider = o->ui && o->ui->kind == UiKind::Slider;
  double tol = a.size() > 3 ? std::stod(a[3]) : kDefaultFieldTolerance;
  // isSlider guards both reads of the value; an object of another kind fails and is reported as
  // "no slider".
  k.Check(c, isSlider && std::fabs(o->ui->value - std::stod(a[2])) <= tol, a[1] + " slider at " + a[2],
          isSlider ? std::to_string(o->ui->value) : "no slider");
}

bool FitsExpectSlider(const VerbArgs& a) {
  return (a.size() == 3 || a.size() == 4) && IsNumber(a[2]) && Optional(a, 3, 3);
}

void ExpectColor(Console& k, const ScriptCommand& c) {
  // A material's main colour, shared by everything drawn with it.
  const auto& a = c.args;
  const Material* m = k.engine().assets().FindMaterial(a[1]);
  // Stop must not return, because the lines below use m.
  if (!m) Console::Stop("no material named \"" + a[1] + "\"");
  Color want(std::stof(a[2]), std::stof(a[3]), std::stof(a[4]), std::stof(a[5]));
  float tol = a.size() > 6 ? std::stof(a[6]) : kDefaultColorTolerance;
  bool ok = true;
  // Each of the four channels has to be within the tolerance by itself. For a channel of 128/255,
  // about 0.50196, "0.502" passes by default, while "0.5" is about 0.002 off and fails.
  for (int i = 0; i < 4; ++i) ok = ok && std::fabs(m->color[i] - want[i]) <= tol;
  k.Check(c, ok, a[1] + " coloured " + ColorJson(want).dump(), ColorJson(m->color).dump());
}

bool FitsExpectColor(const VerbArgs& a) {
  return (a.size() == 6 || a.size() == 7) && IsNumber(a[2]) && IsNumber(a[3]) && IsNumber(a[4]) && IsNumber(a[5]) &&
         Optional(a, 6, 6);
}

void ExpectLabel(Console& k, const ScriptCommand& c) {
  // A label the immediate-mode interface drew in the last frame.
  bool ok = false;
  std::string found;
  // The loop goes on after a match, so that a failure report lists every label drawn.
  for (auto& l : k.engine().gui().labels()) {
    ok = ok || l.text == c.args[1];
    found += std::string(found.empty() ? "" : "; ") + "\"" + l.text + "\"";
  }
  k.Check(c, ok, "a label \"" + c.args[1] + "\"", found.empty() ? "no label" : found);
}

void ExpectDump(Console& k, const ScriptCommand& c) {
  // A value of the state dump by its dotted path ("vehicleSettings.mobileController"); a
  // package's own section is built alone, without the whole scene.
  const auto& a = c.args;
  const std::string& path = a[1];
  std::string section = path.substr(0, path.find('.'));
  Json root;
  const auto& sections = k.engine().registry().dumpSections();
  // Either way the section stays under its own key in root, so the same walk works on a section
  // built alone and on the full dump.
  if (auto it = sections.find(section); it != sections.end())
    root[section] = it->second(k.engine());
  else
    root = DumpState(k.engine());
  Json v = root;
  // Follows one key a turn. For "ads.showing", `from` goes 0, 4, npos and the keys are "ads" and
  // "showing"; a missing key makes v null and ends the walk.
  for (size_t from = 0; from != std::string::npos && !v.is_null();) {
    size_t dot = path.find('.', from);
    std::string key = path.substr(from, dot == std::string::npos ? dot : dot - from);
    // The choice yields a copy, so v can be replaced by its own child. Only objects are entered:
    // array elements and keys that contain a dot cannot be reached.
    v = v.is_object() && v.contains(key) ? v[key] : Json();
    from = dot == std::string::npos ? dot : dot + 1;
  }
  bool ok = Matches(v, a[2], a.size() > 3 ? std::stod(a[3]) : kDefaultFieldTolerance);
  // A stored null and a missing path look the same here: both match the word null, and both are
  // reported as "nothing there".
  k.Check(c, ok, path + " = " + a[2], v.is_null() ? "nothing there" : Str(v));
}

bool FitsExpectDump(const VerbArgs& a) { return (a.size() == 3 || a.size() == 4) && Optional(a, 3, 3); }

// The rows, in the order of docs/console.md.
const VerbRow kRows[] = {
    {"expect",
     {"int"},
     {"expect int KEY V"},
     "",
     [](const VerbArgs& a) { return a.size() == 3 && IsInt(a[2]); },
     ExpectInt},
    {"expect", {"float"}, {"expect float KEY V [TOL]"}, "", FitsExpectFloat, ExpectFloat},
    {"expect", {"stored"}, {"expect stored KEY yes|no"}, "", FitsExpectStored, ExpectStored},
    {"expect",
     {"active", "inactive"},
     {"expect active REF", "expect inactive REF"},
     "",
     [](const VerbArgs& a) { return a.size() == 2; },
     ExpectActive},
    {"expect", {"gone"}, {"expect gone NAME"}, "", [](const VerbArgs& a) { return a.size() == 2; }, ExpectGone},
    {"expect", {"count"}, {"expect count #TAG N"}, "", FitsExpectCount, ExpectCount},
    {"expect", {"field"}, {"expect field REF FIELD V [TOL]"}, "", FitsExpectField, ExpectField},
    {"expect", {"text"}, {"expect text REF \"T\""}, "", [](const VerbArgs& a) { return a.size() == 3; }, ExpectText},
    {"expect", {"muted"}, {"expect muted REF yes|no"}, "", FitsExpectMuted, ExpectMuted},
    {"expect", {"log"}, {"expect log LEVEL \"T\""}, "LEVEL info, warning or error", FitsExpectLog, ExpectLog},
    {"expect", {"no-log"}, {"expect no-log"}, "", [](const VerbArgs& a) { return a.size() == 1; }, ExpectNoLog},
    {"expect",
     {"shows"},
     {"expect shows PLACEMENT N"},
     "",
     [](const VerbArgs& a) { return a.size() == 3 && IsInt(a[2]); },
     ExpectShows},
    {"expect", {"near"}, {"expect near REF REF2 [TOL]"}, "", FitsExpectNear, ExpectNear},
    {"expect",
     {"timescale"},
     {"expect timescale V"},
     "",
     [](const VerbArgs& a) { return a.size() == 2 && IsNumber(a[1]); },
     ExpectTimeScale},
    {"expect",
     {"scene"},
     {"expect scene N"},
     "",
     [](const VerbArgs& a) { return a.size() == 2 && IsInt(a[1]); },
     ExpectScene},
    {"expect",
     {"banner"},
     {"expect banner hidden", "expect banner shown [POSITION]"},
     "POSITION 0 to 6",
     FitsExpectBanner,
     ExpectBanner},
    {"expect", {"ads"}, {"expect ads initialised yes|no"}, "", FitsExpectAds, ExpectAds},
    {"expect", {"slider"}, {"expect slider REF V [TOL]"}, "", FitsExpectSlider, ExpectSlider},
    {"expect", {"color"}, {"expect color MATERIAL R G B A [TOL]"}, "", FitsExpectColor, ExpectColor},
    {"expect", {"label"}, {"expect label \"T\""}, "", [](const VerbArgs& a) { return a.size() == 2; }, ExpectLabel},
    {"expect", {"dump"}, {"expect dump KEY.PATH V [TOL]"}, "", FitsExpectDump, ExpectDump},
};

}  // namespace

// Copies the rows in table order. An expectation becomes available to scripts only through its row
// in kRows.
std::vector<VerbRow> ExpectationVerbs() { return {std::begin(kRows), std::end(kRows)}; }

}  // namespace ll
