// The console's commands that act on the game: scenes and frames, presses and calls, moving
// things about, the store, the ad simulation, the dump and what a script prints.
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/console/console.h"
#include "platform/console/console_text.h"
#include "platform/console/console_verbs.h"
#include "platform/console/state_dump.h"
#include "platform/console/verb_table.h"
#include "platform/core/scene_limits.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {

// Seconds and durations: finite, from 0 up to a bound (a frame of an hour, a wait of a day:
// Console::kMaxWaitSeconds), so that no count of frames overflows and no clock runs backwards or
// to infinity.
constexpr double kMaxFrameSeconds = 3600;
// Shared by `ads init-delay` and `ads duration`, so both stay finite and never negative.
constexpr double kMaxAdSeconds = 3600;
// A day of frames at the scripts' 60 a second, as the longest `wait`: 2^31 frames ran 60 hours.
constexpr long long kMaxFrames = 86400 * 60;
// Faster than this, a step of the physics outruns everything in it (`timescale inf` left a job
// with a rating ruined and saved).
constexpr double kMaxTimeScale = 100;
// Places and angles a script may give: far beyond the town's walls and many turns, but finite,
// so no position or angle of NaN or infinity reaches the game.
constexpr double kMaxCoordinate = 10000;
// Ten full turns either way, applied to each of the three angles of `turn`.
constexpr double kMaxDegrees = 3600;

// The `count` words from `from` on: numbers from -bound to bound.
bool Coordinates(const VerbArgs& a, size_t from, size_t count, double bound) {
  // The second condition only keeps the loop inside the words: a missing word passes unnoticed.
  // Callers therefore test the exact word count first, as FitsMove, FitsTurn, FitsBlock and
  // FitsPost do.
  for (size_t i = from; i < from + count && i < a.size(); ++i)
    if (!InRange(a[i], -bound, bound)) return false;
  return true;
}

// A fixed obstacle's sizes, in metres: from a paving stone to a city block.
constexpr double kMinObstacleSize = 0.01;
constexpr double kMaxObstacleSize = 500;

// Tests each word from `first` to the end, so the caller must have fixed the word count already:
// words 4 to 6 for `block`, words 4 and 5 for `post`.
bool ObstacleSizes(const VerbArgs& a, size_t first) {
  for (size_t i = first; i < a.size(); ++i)
    if (!InRange(a[i], kMinObstacleSize, kMaxObstacleSize)) return false;
  return true;
}

// A fixed obstacle that `block` or `post` makes: a lone collider (the world holds it still) with
// its picture, the bottom of both standing at X Y Z. What is wrong, or "" once it stands.
std::string PlaceObstacle(Engine& engine, const ScriptCommand& c, Collider collider, MeshRenderer picture) {
  Scene& s = *engine.scene();
  // Objects already destroyed may still be in the scene's list; they don't use up the limit. The
  // comparison below refuses at the limit itself, so the last obstacle allowed is the one that
  // brings the count up to kMaxDataColliders.
  size_t colliders = 0;
  for (auto& o : s.objects()) colliders += o->collider && !o->destroyed();
  if (colliders >= kMaxDataColliders)
    return c.verb + ": the scene already holds " + std::to_string(colliders) +
           " colliders, the most it takes from scene data and the console";
  const auto& a = c.args;
  // Created only after the limit was checked, so a refused command leaves no half-made object in
  // the scene.
  GameObject* o = s.CreateObject(a[0]);
  o->SetPosition(Vec3(std::stof(a[1]), std::stof(a[2]), std::stof(a[3])));
  // The same material name as `spawn` uses, so obstacles and spawned boxes share one material.
  picture.material = engine.assets().GetOrAddMaterial("SpawnedBox");
  o->collider = collider;
  o->renderer = picture;
  return "";
}

void LoadScene(Console& k, const ScriptCommand& c) {
  const std::string& n = c.args[0];
  int index = std::stoi(n);
  // Outside the range is a mistake in the script and ends the run with exit 2. A scene that exists
  // but fails to load is a failed expectation instead, and the script goes on.
  if (index < 0 || index >= k.engine().sceneCount()) Console::Stop("there is no scene " + n);
  Log& log = k.engine().log();
  // Taken before the load so that the report quotes the log's last line only if this load wrote
  // something. Otherwise an older, unrelated line would be given as the reason.
  size_t before = log.total();
  bool ok = k.engine().LoadSceneNow(index);
  k.Check(c, ok, "scene " + n + " to load", ok ? "" : (log.total() > before ? log.lines().back().text : "an error"));
  // One frame runs in the new scene before the next command acts on it. After a failed load no
  // frame runs.
  if (ok) k.RunFrames(1, Console::kFrame);
}

void StepFrames(Console& k, const ScriptCommand& c) {
  // The check has already bounded N by 5184000, which fits an int. Without DT each frame lasts
  // 1/60 second; the run of frames ends early once the engine is asked to quit.
  k.RunFrames(std::stoi(c.args[0]), c.args.size() > 1 ? std::stof(c.args[1]) : Console::kFrame);
}

bool FitsStepFrames(const VerbArgs& a) {
  return (a.size() == 1 || a.size() == 2) && IntInRange(a[0], 0, kMaxFrames) &&
         (a.size() == 1 || InRange(a[1], 0, kMaxFrameSeconds));
}

// Part of a frame counts as a whole one: `wait 0.02` is 1.2 frames and runs 2, while `wait 0` runs
// none.
void WaitSeconds(Console& k, const ScriptCommand& c) { k.Wait(std::stod(c.args[0])); }

bool FitsWaitSeconds(const VerbArgs& a) { return a.size() == 1 && InRange(a[0], 0, Console::kMaxWaitSeconds); }

void Press(Console& k, const ScriptCommand& c) {
  // Uses FindOrNull, not Find, so a missing object is counted as a failed expectation and the
  // script continues. `slide` uses Find and stops there instead.
  GameObject* o = k.FindOrNull(c.args[0]);
  bool ok = o && k.engine().PressButton(*o);
  k.Check(c, ok, "a shown button on " + c.args[0],
          !o ? "no such object" : (o->activeInHierarchy() ? "no button" : "it hidden"));
}

void Slide(Console& k, const ScriptCommand& c) {
  GameObject* o = &k.Find(c.args[0]);
  bool ok = k.engine().SetSlider(*o, std::stof(c.args[1]));
  k.Check(c, ok, "a shown slider on " + c.args[0], o->activeInHierarchy() ? "no slider" : "it hidden");
}

void Call(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  GameObject* o = &k.Find(a[0]);
  // An operation called without INT receives 0. An unknown operation stops the script rather than
  // counting as a failure.
  if (!k.engine().CallOperation(*o, a[1], a.size() > 2 ? std::stoi(a[2]) : 0))
    Console::Stop("no component of " + o->Path() + " has an operation \"" + a[1] + "\"");
}

bool FitsCall(const VerbArgs& a) { return (a.size() == 2 || a.size() == 3) && (a.size() == 2 || IsInt(a[2])); }

void Move(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  GameObject* o = &k.Find(a[0]);
  // With `to`, the target's position is read once, at this moment; the object doesn't follow the
  // target afterwards. Only the position is taken, not the rotation.
  Vec3 p = a[1] == "to" ? k.Find(a[2]).position() : Vec3(std::stof(a[1]), std::stof(a[2]), std::stof(a[3]));
  o->SetPosition(p);
  // Set along with the new position, as `turn` does with a new rotation, to mark a jump rather
  // than movement over a frame.
  o->teleported = true;
}

bool FitsMove(const VerbArgs& a) {
  // Only the form is tested here. Whether REF and REF2 exist is known when the command runs, since
  // earlier commands may create or remove objects.
  return (a.size() == 3 && a[1] == "to") || (a.size() == 4 && Coordinates(a, 1, 3, kMaxCoordinate));
}

void Turn(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  GameObject* o = &k.Find(a[0]);
  o->SetEuler({std::stof(a[1]), std::stof(a[2]), std::stof(a[3])});
  o->teleported = true;
}

bool FitsTurn(const VerbArgs& a) { return a.size() == 4 && Coordinates(a, 1, 3, kMaxDegrees); }

void Spawn(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  // Looked up first: Find stops the script when no scene is loaded, so the scene can be
  // dereferenced on the next line.
  GameObject* at = &k.Find(a[3]);
  Scene& s = *k.engine().scene();
  size_t bodies = 0;
  for (auto& o : s.objects()) bodies += o->rigidBody && !o->destroyed();
  // Checked before anything is created, as for obstacles, but this limit counts rigid bodies, not
  // colliders.
  if (bodies >= kMaxDataBodies)
    Console::Stop("spawn: the scene already holds " + std::to_string(bodies) +
                  " rigid bodies, the most it takes from scene data and the console");
  GameObject* o = s.CreateObject(a[0]);
  o->tag = a[1];
  o->SetPosition(at->position());
  o->collider = Collider{};
  o->rigidBody = RigidBody{};
  MeshRenderer r;
  r.material = k.engine().assets().GetOrAddMaterial("SpawnedBox");
  o->renderer = r;
}

void Block(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  const Vec3 size(std::stof(a[4]), std::stof(a[5]), std::stof(a[6]));
  // The object's origin is at the bottom, so the shape's centre is raised by half the height. A
  // block 2 metres high placed at Y 0 has its centre at 1 and spans 0 to 2. The collider and the
  // picture take the same offset, or what is seen would not match what is hit.
  const Vec3 middle(0, size.y / 2, 0);
  const std::string error = PlaceObstacle(k.engine(), c, Collider{.size = size, .center = middle},
                                          MeshRenderer{.mesh = "box", .size = size, .offset = middle});
  if (!error.empty()) Console::Stop(error);
}

bool FitsBlock(const VerbArgs& a) {
  return a.size() == 7 && Coordinates(a, 1, 3, kMaxCoordinate) && ObstacleSizes(a, 4);
}

void Post(Console& k, const ScriptCommand& c) {
  // RADIUS becomes a width in the picture: radius 0.5 and height 3 draw a cylinder 1 by 3 by 1
  // around a capsule of the same radius and height.
  const float radius = std::stof(c.args[4]), height = std::stof(c.args[5]);
  const Vec3 middle(0, height / 2, 0);
  const std::string error = PlaceObstacle(
      k.engine(), c, Collider{.shape = ColliderShape::Capsule, .radius = radius, .height = height, .center = middle},
      MeshRenderer{.mesh = "cylinder", .size = Vec3(2 * radius, height, 2 * radius), .offset = middle});
  if (!error.empty()) Console::Stop(error);
}

bool FitsPost(const VerbArgs& a) {
  // The height covers both round ends of the capsule, so it can't be less than twice the radius:
  // radius 0.5 takes height 1 but not 0.9. This test comes last because the ones before it make
  // sure that both words exist and are numbers.
  return a.size() == 6 && Coordinates(a, 1, 3, kMaxCoordinate) && ObstacleSizes(a, 4) &&
         std::stod(a[5]) >= 2 * std::stod(a[4]);
}

// Word 0 is the `int` that selects this row, so the key is word 1 and the value word 2. A value
// too large for an int makes stoi throw, and Run ends the script with exit 2.
void SetInt(Console& k, const ScriptCommand& c) { k.engine().store().SetInt(c.args[1], std::stoi(c.args[2])); }

void SetFloat(Console& k, const ScriptCommand& c) { k.engine().store().SetFloat(c.args[1], std::stof(c.args[2])); }

// `set REF FIELD V`: the words after FIELD are the value, read as the field's kind takes it.
void SetField(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  // Stops the script when the object or the field is missing, so both pointers are valid from here
  // on.
  auto [comp, f] = k.Field(a[0], a[1]);
  std::string text;
  for (size_t i = 2; i < a.size(); ++i) text += (i > 2 ? " " : "") + a[i];
  Json value;
  switch (f->kind) {
    case FieldKind::Int:
    case FieldKind::Float:
    case FieldKind::Bool:
    case FieldKind::Color:
      try {
        // A colour's words become the inside of a JSON array, so they need commas: `1, 0.5, 0` is
        // read as [1, 0.5, 0], but `1 0.5 0` doesn't parse. The other kinds must be JSON as they
        // stand, so a Bool is `true`, not `yes`. Parsing doesn't match the value to the kind; that
        // is left to the field's setter below.
        value = f->kind == FieldKind::Color ? Json::parse("[" + text + "]") : Json::parse(text);
      } catch (const Json::exception&) {
        Console::Stop("\"" + text + "\" is not " + FieldKindName(f->kind));
      }
      break;
    case FieldKind::ObjectList: {
      value = Json::array();
      // Each word is a REF of its own and must name an object. The word `null` has no special
      // meaning here, unlike for a single Object.
      for (size_t i = 2; i < a.size(); ++i) value.push_back(k.Find(a[i]).Path());
      break;
    }
    // The REF is turned into a path because the resolver below looks objects up by path alone;
    // this is how `#Tag` and `@Type` work as values.
    case FieldKind::Object: value = text == "null" ? Json(nullptr) : Json(k.Find(text).Path()); break;
    // A String field keeps the word `null` as text; the remaining kinds take it as no value.
    default: value = text == "null" && f->kind != FieldKind::String ? Json(nullptr) : Json(text);
  }
  Engine& engine = k.engine();
  FieldContext ctx;
  ctx.assets = &engine.assets();
  ctx.resolve = [&engine](const std::string& path, std::string& error) -> ObjectRef {
    GameObject* t = engine.scene()->FindByPath(path);
    if (!t) error = "no object at " + path;
    return t ? ObjectRef(t->shared_from_this()) : ObjectRef();
  };
  // The setter reports a problem as text, and an empty result means the value was taken. The
  // resolver borrows `engine` by reference and is meant for this call only.
  std::string err = f->set(*comp, value, ctx);
  if (!err.empty()) Console::Stop(a[1] + ": " + err);
}

void SetTimeScale(Console& k, const ScriptCommand& c) { k.engine().SetTimeScale(std::stof(c.args[0])); }

bool FitsSetTimeScale(const VerbArgs& a) { return a.size() == 1 && InRange(a[0], 0, kMaxTimeScale); }

void AdsReady(Console& k, const ScriptCommand& c) { k.Simulation().SetReady(c.args[1], c.args[2] == "yes"); }

bool FitsAdsReady(const VerbArgs& a) { return a.size() == 3 && OneOf(a[2], {"yes", "no"}); }

void AdsResult(Console& k, const ScriptCommand& c) {
  const std::string& r = c.args[1];
  // The last branch needs no test of its own: FitsAdsResult lets only the three words through, so
  // what remains is `failed`.
  k.Simulation().SetResult(r == "finished"  ? ShowResult::Finished
                           : r == "skipped" ? ShowResult::Skipped
                                            : ShowResult::Failed);
}

bool FitsAdsResult(const VerbArgs& a) { return a.size() == 2 && OneOf(a[1], {"finished", "skipped", "failed"}); }

void AdsInitDelay(Console& k, const ScriptCommand& c) { k.Simulation().SetInitDelay(std::stod(c.args[1])); }

bool FitsAdsInitDelay(const VerbArgs& a) { return a.size() == 2 && InRange(a[1], 0, kMaxAdSeconds); }

void AdsDuration(Console& k, const ScriptCommand& c) { k.Simulation().SetDuration(std::stod(c.args[1])); }

bool FitsAdsDuration(const VerbArgs& a) { return a.size() == 2 && InRange(a[1], 0, kMaxAdSeconds); }

void Dump(Console& k, const ScriptCommand& c) {
  std::string text = JsonText(DumpState(k.engine()), 2);
  if (c.args.empty()) {
    k.out() << text << "\n" << std::flush;
    // The flush above pushes the text out, so a failed write shows in the stream's state here
    // rather than after the script has gone on.
    if (!k.out()) Console::Stop("cannot write the dump to the standard output");
    return;
  }
  const std::string& file = c.args[0];
  // Opening empties an existing file. The text was built beforehand, so a dump that fails while
  // being built leaves the old file as it was.
  std::ofstream f(file);
  if (!f) Console::Stop("cannot write " + file);
  f << text << "\n";
  f.close();  // a full disk shows when the last of it goes out
  if (!f) Console::Stop("cannot write " + file + " (" + std::strerror(errno) + ")");
}

void Echo(Console& k, const ScriptCommand& c) {
  std::string line;
  // Words are joined by single spaces, and `echo` alone prints an empty line.
  for (auto& w : c.args) line += (line.empty() ? "" : " ") + w;
  k.out() << line << "\n";
}

void PrintInt(Console& k, const ScriptCommand& c) {
  k.out() << c.args[1] << " = " << k.engine().store().GetInt(c.args[1]) << "\n";
}

void PrintFloat(Console& k, const ScriptCommand& c) {
  k.out() << c.args[1] << " = " << k.engine().store().GetFloat(c.args[1]) << "\n";
}

void PrintField(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  // Word 0 is `field`, so REF and FIELD are words 1 and 2, one place later than in `set REF FIELD
  // V`.
  auto [comp, f] = k.Field(a[1], a[2]);
  k.out() << a[1] << "." << a[2] << " = " << Str(f->get(*comp)) << "\n";
}

// The rows, in the order of docs/console.md.
const VerbRow kRows[] = {
    {"scene", {}, {"scene N"}, "", [](const VerbArgs& a) { return a.size() == 1 && IsInt(a[0]); }, LoadScene},
    {"frames", {}, {"frames N [DT]"}, "N from 0 to 5184000, DT from 0 to 3600 seconds", FitsStepFrames, StepFrames},
    {"wait", {}, {"wait S"}, "S from 0 to 86400 seconds", FitsWaitSeconds, WaitSeconds},
    {"press", {}, {"press REF"}, "", [](const VerbArgs& a) { return a.size() == 1; }, Press},
    {"slide", {}, {"slide REF V"}, "", [](const VerbArgs& a) { return a.size() == 2 && IsNumber(a[1]); }, Slide},
    {"call", {}, {"call REF OP [INT]"}, "", FitsCall, Call},
    {"move", {}, {"move REF to REF2", "move REF X Y Z"}, "X Y Z from -10000 to 10000", FitsMove, Move},
    {"turn", {}, {"turn REF PITCH HEADING ROLL"}, "angles from -3600 to 3600 degrees", FitsTurn, Turn},
    {"spawn",
     {},
     {"spawn NAME TAG at REF"},
     "",
     [](const VerbArgs& a) { return a.size() == 4 && a[2] == "at"; },
     Spawn},
    {"block", {}, {"block NAME X Y Z WIDTH HEIGHT DEPTH"}, "sizes from 0.01 to 500 metres", FitsBlock, Block},
    {"post", {}, {"post NAME X Y Z RADIUS HEIGHT"}, "sizes from 0.01 to 500 metres", FitsPost, Post},
    {"set", {"int"}, {"set int KEY V"}, "", [](const VerbArgs& a) { return a.size() == 3 && IsInt(a[2]); }, SetInt},
    {"set",
     {"float"},
     {"set float KEY V"},
     "",
     [](const VerbArgs& a) { return a.size() == 3 && IsNumber(a[2]); },
     SetFloat},
    {"set", {}, {"set REF FIELD V"}, "", [](const VerbArgs& a) { return a.size() >= 3; }, SetField},
    {"timescale", {}, {"timescale V"}, "V from 0 to 100", FitsSetTimeScale, SetTimeScale},
    {"ads", {"ready"}, {"ads ready PLACEMENT yes|no"}, "", FitsAdsReady, AdsReady},
    {"ads", {"result"}, {"ads result finished|skipped|failed"}, "", FitsAdsResult, AdsResult},
    {"ads", {"init-delay"}, {"ads init-delay S"}, "S from 0 to 3600 seconds", FitsAdsInitDelay, AdsInitDelay},
    {"ads", {"duration"}, {"ads duration S"}, "S from 0 to 3600 seconds", FitsAdsDuration, AdsDuration},
    {"dump", {}, {"dump [FILE]"}, "", [](const VerbArgs& a) { return a.size() <= 1; }, Dump},
    {"echo", {}, {"echo WORDS"}, "", [](const VerbArgs&) { return true; }, Echo},
    {"print", {"int"}, {"print int KEY"}, "", [](const VerbArgs& a) { return a.size() >= 2; }, PrintInt},
    {"print", {"float"}, {"print float KEY"}, "", [](const VerbArgs& a) { return a.size() >= 2; }, PrintFloat},
    {"print", {"field"}, {"print field REF FIELD"}, "", [](const VerbArgs& a) { return a.size() == 3; }, PrintField},
};

}  // namespace

// Returns a copy, so a caller may add rows without changing the table. The copy keeps the order,
// with `set int` and `set float` ahead of the general `set`, whose own check of three or more
// words would accept theirs too.
std::vector<VerbRow> CommandVerbs() { return {std::begin(kRows), std::end(kRows)}; }

}  // namespace ll
