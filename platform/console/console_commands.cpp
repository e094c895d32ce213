// The console's commands that act on the game: scenes and frames, presses and calls, moving
// things about, the store, the ad simulation, the dump and what a script prints.
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/console/console.h"
#include "platform/console/console_text.h"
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
constexpr double kMaxAdSeconds = 3600;
// A day of frames at the scripts' 60 a second, as the longest `wait`: 2^31 frames ran 60 hours.
constexpr long long kMaxFrames = 86400 * 60;
// Faster than this, a step of the physics outruns everything in it (`timescale inf` left a job
// with a rating ruined and saved).
constexpr double kMaxTimeScale = 100;
// Places and angles a script may give: far beyond the town's walls and many turns, but finite,
// so no position or angle of NaN or infinity reaches the game.
constexpr double kMaxCoordinate = 10000;
constexpr double kMaxDegrees = 3600;

// The `count` words from `from` on: numbers from -bound to bound.
bool Coordinates(const VerbArgs& a, size_t from, size_t count, double bound) {
  for (size_t i = from; i < from + count && i < a.size(); ++i)
    if (!InRange(a[i], -bound, bound)) return false;
  return true;
}

// A fixed obstacle's sizes, in metres: from a paving stone to a city block.
constexpr double kMinObstacleSize = 0.01;
constexpr double kMaxObstacleSize = 500;

bool ObstacleSizes(const VerbArgs& a, size_t first) {
  for (size_t i = first; i < a.size(); ++i)
    if (!InRange(a[i], kMinObstacleSize, kMaxObstacleSize)) return false;
  return true;
}

// A fixed obstacle that `block` or `post` makes: a lone collider (the world holds it still) with
// its picture, the bottom of both standing at X Y Z. What is wrong, or "" once it stands.
std::string PlaceObstacle(Engine& engine, const ScriptCommand& c, Collider collider, MeshRenderer picture) {
  Scene& s = *engine.scene();
  size_t colliders = 0;
  for (auto& o : s.objects()) colliders += o->collider && !o->destroyed();
  if (colliders >= kMaxDataColliders)
    return c.verb + ": the scene already holds " + std::to_string(colliders) +
           " colliders, the most it takes from scene data and the console";
  const auto& a = c.args;
  GameObject* o = s.CreateObject(a[0]);
  o->SetPosition(Vec3(std::stof(a[1]), std::stof(a[2]), std::stof(a[3])));
  picture.material = engine.assets().GetOrAddMaterial("SpawnedBox");
  o->collider = collider;
  o->renderer = picture;
  return "";
}

}  // namespace

std::vector<VerbRow> Console::Verbs::Commands() {
  std::vector<VerbRow> rows;
  rows.push_back({"scene",
                  {},
                  {"scene N"},
                  "",
                  [](const VerbArgs& a) { return a.size() == 1 && IsInt(a[0]); },
                  [](Console& k, const ScriptCommand& c) {
                    const std::string& n = c.args[0];
                    int index = std::stoi(n);
                    if (index < 0 || index >= k.engine_.sceneCount()) throw ScriptError{"there is no scene " + n};
                    Log& log = k.engine_.log();
                    size_t before = log.total();
                    bool ok = k.engine_.LoadSceneNow(index);
                    k.Check(c, ok, "scene " + n + " to load",
                            ok ? "" : (log.total() > before ? log.lines().back().text : "an error"));
                    if (ok) k.RunFrames(1, kFrame);
                  }});
  rows.push_back({"frames",
                  {},
                  {"frames N [DT]"},
                  "N from 0 to 5184000, DT from 0 to 3600 seconds",
                  [](const VerbArgs& a) {
                    return (a.size() == 1 || a.size() == 2) && IntInRange(a[0], 0, kMaxFrames) &&
                           (a.size() == 1 || InRange(a[1], 0, kMaxFrameSeconds));
                  },
                  [](Console& k, const ScriptCommand& c) {
                    k.RunFrames(std::stoi(c.args[0]), c.args.size() > 1 ? std::stof(c.args[1]) : kFrame);
                  }});
  rows.push_back({"wait",
                  {},
                  {"wait S"},
                  "S from 0 to 86400 seconds",
                  [](const VerbArgs& a) { return a.size() == 1 && InRange(a[0], 0, kMaxWaitSeconds); },
                  [](Console& k, const ScriptCommand& c) { k.Wait(std::stod(c.args[0])); }});
  rows.push_back({"press",
                  {},
                  {"press REF"},
                  "",
                  [](const VerbArgs& a) { return a.size() == 1; },
                  [](Console& k, const ScriptCommand& c) {
                    GameObject* o = k.Ref(c, c.args[0], false);
                    bool ok = o && k.engine_.PressButton(*o);
                    k.Check(c, ok, "a shown button on " + c.args[0],
                            !o ? "no such object" : (o->activeInHierarchy() ? "no button" : "it hidden"));
                  }});
  rows.push_back({"slide",
                  {},
                  {"slide REF V"},
                  "",
                  [](const VerbArgs& a) { return a.size() == 2 && IsNumber(a[1]); },
                  [](Console& k, const ScriptCommand& c) {
                    GameObject* o = k.Ref(c, c.args[0]);
                    bool ok = k.engine_.SetSlider(*o, std::stof(c.args[1]));
                    k.Check(c, ok, "a shown slider on " + c.args[0],
                            o->activeInHierarchy() ? "no slider" : "it hidden");
                  }});
  rows.push_back({"call",
                  {},
                  {"call REF OP [INT]"},
                  "",
                  [](const VerbArgs& a) { return (a.size() == 2 || a.size() == 3) && (a.size() == 2 || IsInt(a[2])); },
                  [](Console& k, const ScriptCommand& c) {
                    const auto& a = c.args;
                    GameObject* o = k.Ref(c, a[0]);
                    if (!k.engine_.CallOperation(*o, a[1], a.size() > 2 ? std::stoi(a[2]) : 0))
                      throw ScriptError{"no component of " + o->Path() + " has an operation \"" + a[1] + "\""};
                  }});
  rows.push_back({"move",
                  {},
                  {"move REF to REF2", "move REF X Y Z"},
                  "X Y Z from -10000 to 10000",
                  [](const VerbArgs& a) {
                    return (a.size() == 3 && a[1] == "to") || (a.size() == 4 && Coordinates(a, 1, 3, kMaxCoordinate));
                  },
                  [](Console& k, const ScriptCommand& c) {
                    const auto& a = c.args;
                    GameObject* o = k.Ref(c, a[0]);
                    Vec3 p = a[1] == "to" ? k.Ref(c, a[2])->position()
                                          : Vec3(std::stof(a[1]), std::stof(a[2]), std::stof(a[3]));
                    o->SetPosition(p);
                    o->teleported = true;
                  }});
  rows.push_back({"turn",
                  {},
                  {"turn REF PITCH HEADING ROLL"},
                  "angles from -3600 to 3600 degrees",
                  [](const VerbArgs& a) { return a.size() == 4 && Coordinates(a, 1, 3, kMaxDegrees); },
                  [](Console& k, const ScriptCommand& c) {
                    const auto& a = c.args;
                    GameObject* o = k.Ref(c, a[0]);
                    o->SetEuler({std::stof(a[1]), std::stof(a[2]), std::stof(a[3])});
                    o->teleported = true;
                  }});
  rows.push_back({"drive",
                  {},
                  {"drive REF to REF2 [SECONDS]"},
                  "SECONDS above 0, at most 86400",
                  [](const VerbArgs& a) {
                    return (a.size() == 3 || a.size() == 4) && a[1] == "to" &&
                           (a.size() == 3 || (InRange(a[3], 0, kMaxWaitSeconds) && std::atof(a[3].c_str()) > 0));
                  },
                  [](Console& k, const ScriptCommand& c) { k.Drive(c); }});
  rows.push_back({"spawn",
                  {},
                  {"spawn NAME TAG at REF"},
                  "",
                  [](const VerbArgs& a) { return a.size() == 4 && a[2] == "at"; },
                  [](Console& k, const ScriptCommand& c) {
                    const auto& a = c.args;
                    GameObject* at = k.Ref(c, a[3]);
                    Scene& s = *k.engine_.scene();
                    size_t bodies = 0;
                    for (auto& o : s.objects()) bodies += o->rigidBody && !o->destroyed();
                    if (bodies >= kMaxDataBodies)
                      throw ScriptError{"spawn: the scene already holds " + std::to_string(bodies) +
                                        " rigid bodies, the most it takes from scene data and the console"};
                    GameObject* o = s.CreateObject(a[0]);
                    o->tag = a[1];
                    o->SetPosition(at->position());
                    o->collider = Collider{};
                    o->rigidBody = RigidBody{};
                    MeshRenderer r;
                    r.material = k.engine_.assets().GetOrAddMaterial("SpawnedBox");
                    o->renderer = r;
                  }});
  rows.push_back(
      {"block",
       {},
       {"block NAME X Y Z WIDTH HEIGHT DEPTH"},
       "sizes from 0.01 to 500 metres",
       [](const VerbArgs& a) { return a.size() == 7 && Coordinates(a, 1, 3, kMaxCoordinate) && ObstacleSizes(a, 4); },
       [](Console& k, const ScriptCommand& c) {
         const auto& a = c.args;
         const Vec3 size(std::stof(a[4]), std::stof(a[5]), std::stof(a[6]));
         const Vec3 middle(0, size.y / 2, 0);
         const std::string error = PlaceObstacle(k.engine_, c, Collider{.size = size, .center = middle},
                                                 MeshRenderer{.mesh = "box", .size = size, .offset = middle});
         if (!error.empty()) throw ScriptError{error};
       }});
  rows.push_back(
      {"post",
       {},
       {"post NAME X Y Z RADIUS HEIGHT"},
       "sizes from 0.01 to 500 metres",
       [](const VerbArgs& a) {
         return a.size() == 6 && Coordinates(a, 1, 3, kMaxCoordinate) && ObstacleSizes(a, 4) &&
                std::stod(a[5]) >= 2 * std::stod(a[4]);
       },
       [](Console& k, const ScriptCommand& c) {
         const float radius = std::stof(c.args[4]), height = std::stof(c.args[5]);
         const Vec3 middle(0, height / 2, 0);
         const std::string error = PlaceObstacle(
             k.engine_, c,
             Collider{.shape = ColliderShape::Capsule, .radius = radius, .height = height, .center = middle},
             MeshRenderer{.mesh = "cylinder", .size = Vec3(2 * radius, height, 2 * radius), .offset = middle});
         if (!error.empty()) throw ScriptError{error};
       }});
  rows.push_back(
      {"set",
       {"int"},
       {"set int KEY V"},
       "",
       [](const VerbArgs& a) { return a.size() == 3 && IsInt(a[2]); },
       [](Console& k, const ScriptCommand& c) { k.engine_.store().SetInt(c.args[1], std::stoi(c.args[2])); }});
  rows.push_back(
      {"set",
       {"float"},
       {"set float KEY V"},
       "",
       [](const VerbArgs& a) { return a.size() == 3 && IsNumber(a[2]); },
       [](Console& k, const ScriptCommand& c) { k.engine_.store().SetFloat(c.args[1], std::stof(c.args[2])); }});
  rows.push_back({"set",
                  {},
                  {"set REF FIELD V"},
                  "",
                  [](const VerbArgs& a) { return a.size() >= 3; },
                  [](Console& k, const ScriptCommand& c) { k.SetField(c); }});
  rows.push_back({"timescale",
                  {},
                  {"timescale V"},
                  "V from 0 to 100",
                  [](const VerbArgs& a) { return a.size() == 1 && InRange(a[0], 0, kMaxTimeScale); },
                  [](Console& k, const ScriptCommand& c) { k.engine_.SetTimeScale(std::stof(c.args[0])); }});
  rows.push_back({"ads",
                  {"ready"},
                  {"ads ready PLACEMENT yes|no"},
                  "",
                  [](const VerbArgs& a) {
                    return a.size() == 3 && OneOf(a[2], {"yes", "no"});
                  },
                  [](Console& k, const ScriptCommand& c) { k.Simulation().SetReady(c.args[1], c.args[2] == "yes"); }});
  rows.push_back({"ads",
                  {"result"},
                  {"ads result finished|skipped|failed"},
                  "",
                  [](const VerbArgs& a) {
                    return a.size() == 2 && OneOf(a[1], {"finished", "skipped", "failed"});
                  },
                  [](Console& k, const ScriptCommand& c) {
                    const std::string& r = c.args[1];
                    k.Simulation().SetResult(r == "finished"  ? ShowResult::Finished
                                             : r == "skipped" ? ShowResult::Skipped
                                                              : ShowResult::Failed);
                  }});
  rows.push_back({"ads",
                  {"init-delay"},
                  {"ads init-delay S"},
                  "S from 0 to 3600 seconds",
                  [](const VerbArgs& a) { return a.size() == 2 && InRange(a[1], 0, kMaxAdSeconds); },
                  [](Console& k, const ScriptCommand& c) { k.Simulation().SetInitDelay(std::stod(c.args[1])); }});
  rows.push_back({"ads",
                  {"duration"},
                  {"ads duration S"},
                  "S from 0 to 3600 seconds",
                  [](const VerbArgs& a) { return a.size() == 2 && InRange(a[1], 0, kMaxAdSeconds); },
                  [](Console& k, const ScriptCommand& c) { k.Simulation().SetDuration(std::stod(c.args[1])); }});
  rows.push_back({"dump",
                  {},
                  {"dump [FILE]"},
                  "",
                  [](const VerbArgs& a) { return a.size() <= 1; },
                  [](Console& k, const ScriptCommand& c) {
                    std::string text = JsonText(DumpState(k.engine_), 2);
                    if (c.args.empty()) {
                      k.out_ << text << "\n" << std::flush;
                      if (!k.out_) throw ScriptError{"cannot write the dump to the standard output"};
                      return;
                    }
                    const std::string& file = c.args[0];
                    std::ofstream f(file);
                    if (!f) throw ScriptError{"cannot write " + file};
                    f << text << "\n";
                    f.close();  // a full disk shows when the last of it goes out
                    if (!f) throw ScriptError{"cannot write " + file + " (" + std::strerror(errno) + ")"};
                  }});
  rows.push_back({"echo",
                  {},
                  {"echo WORDS"},
                  "",
                  [](const VerbArgs&) { return true; },
                  [](Console& k, const ScriptCommand& c) {
                    std::string line;
                    for (auto& w : c.args) line += (line.empty() ? "" : " ") + w;
                    k.out_ << line << "\n";
                  }});
  rows.push_back({"print",
                  {"int"},
                  {"print int KEY"},
                  "",
                  [](const VerbArgs& a) { return a.size() >= 2; },
                  [](Console& k, const ScriptCommand& c) {
                    k.out_ << c.args[1] << " = " << k.engine_.store().GetInt(c.args[1]) << "\n";
                  }});
  rows.push_back({"print",
                  {"float"},
                  {"print float KEY"},
                  "",
                  [](const VerbArgs& a) { return a.size() >= 2; },
                  [](Console& k, const ScriptCommand& c) {
                    k.out_ << c.args[1] << " = " << k.engine_.store().GetFloat(c.args[1]) << "\n";
                  }});
  rows.push_back({"print",
                  {"field"},
                  {"print field REF FIELD"},
                  "",
                  [](const VerbArgs& a) { return a.size() == 3; },
                  [](Console& k, const ScriptCommand& c) {
                    const auto& a = c.args;
                    auto [comp, f] = k.Field(c, a[1], a[2]);
                    k.out_ << a[1] << "." << a[2] << " = " << Str(f->get(*comp)) << "\n";
                  }});
  return rows;
}

}  // namespace ll
