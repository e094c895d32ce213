// The console's expectations about what is drawn: the quality level, materials and renderers,
// held bodies, poses, lights and cameras.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/console/console.h"
#include "platform/console/console_text.h"
#include "platform/console/console_verbs.h"
#include "platform/console/verb_table.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {

// Measures the state of scene objects, cameras, materials and physics bodies and reports each
// result to Console::Check as a verdict, the expected text and the found text. Every row in kRows
// pairs a check of the words with the function that does the measuring, and WorldExpectationVerbs
// hands the rows to the verb table. args[0] is the expectation's own word, so operands start at
// args[1]. The measuring functions index and convert words without testing them, so a row's check
// must have accepted the words first.
constexpr float kDefaultNear = 0.01f;
constexpr double kDefaultApart = 0.05;  // metres two bodies may sink into each other at a contact
constexpr double kDefaultAngle = 0.01;  // degrees, for orientation angles
constexpr double kDefaultIntensity = 1e-4;
constexpr double kDefaultAimDegrees = 1.0;  // for directions on a picture or in the world
// No script argument replaces this tolerance; ExpectLight applies it to each channel directly.
constexpr double kLightColourTolerance = 1e-4;

// The numbers from `from` to the end of the words.
bool NumbersFrom(const VerbArgs& a, size_t from) {
  // When `from` is at or past the end there is nothing to test and the result is true, which lets
  // callers pass the index of an optional tolerance.
  for (size_t i = from; i < a.size(); ++i)
    if (!IsNumber(a[i])) return false;
  return true;
}

// Reads an optional trailing tolerance. std::stod throws on a word that is no number, so the row's
// check must have covered index i.
double NumberOr(const VerbArgs& a, size_t i, double fallback) { return i < a.size() ? std::stod(a[i]) : fallback; }

// Where a world point lands in a camera's picture: x right, y up, both -1..1 on screen.
Vec2 OnPicture(const Camera& cam, const Vec3& p) {
  Vec4 clip = cam.projection * cam.worldToCamera * Vec4(p, 1);
  // Dividing by w gives picture coordinates: a clip position with x 2, y 1 and w 4 lands at (0.5,
  // 0.25). A w close to zero is replaced by 1 to keep the result finite.
  return Vec2(clip.x, clip.y) / (std::fabs(clip.w) > 1e-9f ? clip.w : 1.0f);
}

// Both vectors must have unit length, since the dot product is taken as the cosine. Rounding can
// push it slightly past 1, where acos gives NaN, hence the clamp.
float DegreesBetween(const Vec2& a, const Vec2& b) {
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
}

// The camera on REF's object, or a script error.
Camera& CameraOf(Console& k, const std::string& ref) {
  GameObject& o = k.Find(ref);
  // Stop has to leave the function, because the next line dereferences the camera. The returned
  // reference points into the object, so it holds only while the object keeps that camera.
  if (!o.camera) Console::Stop(o.Path() + " has no camera");
  return *o.camera;
}

// A position or a forward axis against X Y Z.
void ExpectVector(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  GameObject& o = k.Find(a[1]);
  Vec3 want(std::stof(a[2]), std::stof(a[3]), std::stof(a[4]));
  // The position and forward rows share this function, and any first word other than "position" is
  // read as forward.
  Vec3 v = a[0] == "position" ? o.position() : o.forward();
  // The tolerance bounds the straight-line distance, not each axis: being off by 0.008 on both x
  // and y gives about 0.0113 and fails the default 0.01.
  k.Check(c, glm::distance(v, want) <= NumberOr(a, 5, kDefaultNear), a[1] + " " + a[0] + " " + VecText(want),
          VecText(v));
}

// Five words are the name, REF and three numbers; a sixth is the tolerance. The euler row uses
// this check too.
bool FitsVector(const VerbArgs& a) { return (a.size() == 5 || a.size() == 6) && NumbersFrom(a, 2); }

void ExpectQuality(Console& k, const ScriptCommand& c) {
  int now = k.engine().qualityLevel();
  k.Check(c, now == std::stoi(c.args[1]), "quality level " + c.args[1], std::to_string(now));
}

void ExpectShadow(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  GameObject* o = &k.Find(a[1]);
  // An object without a renderer fails the check with this text instead of stopping the script.
  // The null test in the condition below must come before the mode is read.
  std::string found = o->renderer ? std::to_string(o->renderer->shadowMode) : "no mesh renderer";
  k.Check(c, o->renderer && o->renderer->shadowMode == std::stoi(a[2]), a[1] + " shadow mode " + a[2], found);
}

void ExpectRenderer(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  GameObject* o = &k.Find(a[1]);
  // The verdict is a comparison of texts, so an object without a renderer matches neither "shown"
  // nor "hidden" and fails both ways.
  std::string found = o->renderer ? (o->renderer->visible ? "shown" : "hidden") : "no mesh renderer";
  k.Check(c, found == a[2], a[1] + " renderer " + a[2], found);
}

bool FitsExpectRenderer(const VerbArgs& a) { return a.size() == 3 && OneOf(a[2], {"shown", "hidden"}); }

void ExpectCamera(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  GameObject* o = &k.Find(a[1]);
  // A missing camera is not the same as one switched off: "no camera" fails `off` as well as `on`.
  std::string found = o->camera ? (o->camera->enabled ? "on" : "off") : "no camera";
  k.Check(c, found == a[2], a[1] + " camera " + a[2], found);
}

bool FitsExpectCamera(const VerbArgs& a) { return a.size() == 3 && OneOf(a[2], {"on", "off"}); }

void ExpectLight(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  GameObject* o = &k.Find(a[1]);
  bool ok = o->light && o->light->on == (a[2] == "on");
  std::string want = a[1] + " light " + a[2], found = "no light";
  if (o->light) {
    found = std::string(o->light->on ? "on " : "off ") + ColorJson(o->light->color).dump();
    // Seven words mean a colour was given, with channel i at a[3 + i]. In `expect light REF on 1
    // 0.5 0 1`, the 0.5 is a[4] and is compared with color[1]. Results are and-ed into ok, so a
    // matching colour cannot make up for a wrong on or off state.
    if (a.size() == 7) {
      want += " [" + a[3] + "," + a[4] + "," + a[5] + "," + a[6] + "]";
      for (int i = 0; i < 4; ++i)
        ok = ok && std::fabs(o->light->color[i] - std::stod(a[3 + size_t(i)])) <= kLightColourTolerance;
    }
  }
  k.Check(c, ok, want, found);
}

bool FitsExpectLight(const VerbArgs& a) {
  return (a.size() == 3 || a.size() == 7) && OneOf(a[2], {"on", "off"}) && NumbersFrom(a, 3);
}

void ExpectTexture(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  // The lookup does not create anything, so a misspelt name stops the script here instead of
  // adding a white material.
  Material* m = k.engine().assets().FindMaterial(a[1]);
  if (!m) Console::Stop("no material named \"" + a[1] + "\"");
  // A material without a texture reads as "none", the same word a script writes to expect that.
  std::string found = m->texture ? m->texture->name : "none";
  k.Check(c, found == a[2], a[1] + " textured " + a[2], found);
}

void ExpectKinematic(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  GameObject* o = &k.Find(a[1]);
  // Neither "held" nor "free" describes an object without a body, so this is a script error and
  // not a failed check.
  if (!o->rigidBody) Console::Stop(o->Path() + " has no rigid body");
  bool want = a[2] == "yes";
  k.Check(c, o->rigidBody->kinematic == want, a[1] + (want ? " held" : " free"),
          o->rigidBody->kinematic ? "held" : "free");
}

bool FitsExpectKinematic(const VerbArgs& a) { return a.size() == 3 && OneOf(a[2], {"yes", "no"}); }

void ExpectApart(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  // Shared ownership keeps both objects alive while frames run below, so destroyed() can still be
  // asked after the scene has let one go.
  std::shared_ptr<GameObject> o = k.Find(a[1]).shared_from_this();
  std::shared_ptr<GameObject> t = k.Find(a[2]).shared_from_this();
  auto depthNow = [&]() -> std::optional<float> {
    if (o->destroyed() || t->destroyed()) return std::nullopt;
    return k.engine().physics().Overlap(o.get(), t.get());
  };
  std::optional<float> deepest = depthNow();
  // A missing depth before any frame has run is a script error; a body that disappears later gives
  // a failed check instead.
  if (!deepest) Console::Stop(a[1] + " or " + a[2] + " has no body in the physics world");
  // Without `over S` no frames run and only the present moment is judged.
  const int frames = a.size() == 6 ? k.FramesFor(std::stod(a[5])) : 0;
  for (int i = 0; i < frames && deepest; ++i) {
    k.RunFrames(1, Console::kFrame);
    std::optional<float> now = depthNow();
    // The worst depth is kept, so readings of 0.01, 0.07 and 0.02 leave 0.07, which fails a
    // tolerance of 0.05 although the last reading was fine. A missing reading clears the value,
    // which ends the loop and fails the check.
    deepest = now ? std::optional<float>(std::max(*deepest, *now)) : std::nullopt;
  }
  char found[64];
  if (deepest)
    std::snprintf(found, sizeof found, "%.3f m into each other", *deepest);
  else
    std::snprintf(found, sizeof found, "one of them gone from the world");
  k.Check(c, deepest && *deepest <= NumberOr(a, 3, kDefaultApart), a[1] + " and " + a[2] + " apart", found);
}

bool FitsExpectApart(const VerbArgs& a) {
  // The `over` form needs its tolerance written out, and five words fit neither form.
  return ((a.size() == 3 || a.size() == 4) && NumbersFrom(a, 3)) ||
         (a.size() == 6 && IsNumber(a[3]) && a[4] == "over" && InRange(a[5], 0, Console::kMaxWaitSeconds));
}

void ExpectEuler(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  Euler e = k.Find(a[1]).euler();
  Vec3 got(e.pitch, e.heading, e.roll);
  Vec3 want(std::stof(a[2]), std::stof(a[3]), std::stof(a[4]));
  bool ok = true;
  for (int i = 0; i < 3; ++i) {
    float d = std::fmod(std::fabs(got[i] - want[i]), 360.0f);  // round the circle
    // The shorter way round counts: 359.995 against 0 differs by 359.995 one way and 0.005 the
    // other, so it passes the default 0.01. Each angle is judged separately.
    ok = ok && std::min(d, 360.0f - d) <= NumberOr(a, 5, kDefaultAngle);
  }
  k.Check(c, ok, a[1] + " angles " + VecText(want), VecText(got));
}

void ExpectIntensity(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  GameObject* o = &k.Find(a[1]);
  if (!o->light) Console::Stop(o->Path() + " has no light");
  k.Check(c, std::fabs(o->light->intensity - std::stod(a[2])) <= NumberOr(a, 3, kDefaultIntensity),
          a[1] + " intensity " + a[2], std::to_string(o->light->intensity));
}

bool FitsExpectIntensity(const VerbArgs& a) { return (a.size() == 3 || a.size() == 4) && NumbersFrom(a, 2); }

void ExpectProjection(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  Camera& cam = CameraOf(k, a[1]);
  // The stored projection is compared with one computed afresh from the camera, so an override
  // left on the camera shows up as a difference.
  Mat4 want = cam.ComputeProjection();
  // Multiplying on the right flips x before the projection applies, which mirrors the picture left
  // to right.
  if (a[2] == "mirrored") want = want * glm::scale(Mat4(1), Vec3(-1, 1, 1));
  float worst = 0;
  // The largest difference among the matrix elements decides, against a fixed limit that scripts
  // cannot change.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) worst = std::max(worst, std::fabs(cam.projection[i][j] - want[i][j]));
  k.Check(c, worst <= 1e-5f, a[1] + " projection " + a[2], "off by " + std::to_string(worst));
}

bool FitsExpectProjection(const VerbArgs& a) { return a.size() == 3 && OneOf(a[2], {"normal", "mirrored"}); }

void ExpectCulling(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  bool want = a.back() == "inverted";
  // Three words name a camera and ask how it was rendered; two words ask for the engine's present
  // setting. The wanted state is the last word in both forms.
  bool got = a.size() == 3 ? CameraOf(k, a[1]).renderedInverted : k.engine().invertCulling();
  k.Check(c, got == want, (a.size() == 3 ? a[1] + " drawn with culling " : "culling ") + a.back(),
          got ? "inverted" : "normal");
}

bool FitsExpectCulling(const VerbArgs& a) {
  return (a.size() == 2 || a.size() == 3) && OneOf(a.back(), {"inverted", "normal"});
}

void ExpectDrawn(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  Vec2 p = OnPicture(CameraOf(k, a[1]), k.Find(a[2]).position());
  const std::string& side = a[3];
  // The comparisons are strict, so a point exactly on the centre line is on neither side. Only the
  // sign counts: an x of -3, beyond the picture's edge, is still "left".
  bool ok = side == "left" ? p.x < 0 : side == "right" ? p.x > 0 : side == "top" ? p.y > 0 : p.y < 0;
  std::ostringstream at;
  at << "(" << p.x << ", " << p.y << ")";
  k.Check(c, ok, a[2] + " drawn " + side + " in " + a[1], at.str());
}

bool FitsExpectDrawn(const VerbArgs& a) { return a.size() == 4 && OneOf(a[3], {"left", "right", "top", "bottom"}); }

void ExpectPointing(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  Camera& cam = CameraOf(k, a[1]);
  GameObject* o = &k.Find(a[2]);
  Vec3 axis = a[3] == "forward" ? o->forward() : o->right();
  // The axis is projected as the difference between two picture points, the object's position and
  // a point one unit along the axis.
  Vec2 d = OnPicture(cam, o->position() + axis) - OnPicture(cam, o->position());
  // Screen directions in picture units; the picture's aspect only stretches them.
  Vec2 want = a[5] == "up" ? Vec2(0, 1) : a[5] == "down" ? Vec2(0, -1) : a[5] == "left" ? Vec2(-1, 0) : Vec2(1, 0);
  // An axis seen end on has no direction in the picture and cannot be normalized, so it counts as
  // 180 degrees off. A difference of (0.1, 0.1) against up gives 45 degrees.
  float angle = glm::length(d) > 1e-9f ? DegreesBetween(glm::normalize(d), want) : 180;
  k.Check(c, angle <= NumberOr(a, 6, kDefaultAimDegrees), a[2] + " " + a[3] + " to " + a[5] + " in " + a[1],
          std::to_string(angle) + " degrees off");
}

bool FitsExpectPointing(const VerbArgs& a) {
  return (a.size() == 6 || a.size() == 7) && OneOf(a[3], {"forward", "right"}) && a[4] == "to" &&
         OneOf(a[5], {"up", "down", "left", "right"}) && NumbersFrom(a, 6);
}

void ExpectAimed(Console& k, const ScriptCommand& c) {
  const auto& a = c.args;
  GameObject* o = &k.Find(a[1]);
  Vec3 to = k.Find(a[2]).position() - o->position();
  // A target at the object's own position gives no direction to normalize; it counts as zero
  // degrees off and passes any tolerance from zero up.
  float angle = glm::length(to) > 1e-6f
                    ? glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(to), o->forward()), -1.0f, 1.0f)))
                    : 0;
  k.Check(c, angle <= NumberOr(a, 3, kDefaultAimDegrees), a[1] + " aimed at " + a[2],
          std::to_string(angle) + " degrees off");
}

bool FitsExpectAimed(const VerbArgs& a) { return (a.size() == 3 || a.size() == 4) && NumbersFrom(a, 3); }

// The rows, in the order of docs/console.md.
const VerbRow kRows[] = {
    {"expect",
     {"quality"},
     {"expect quality N"},
     "",
     [](const VerbArgs& a) { return a.size() == 2 && IsInt(a[1]); },
     ExpectQuality},
    {"expect",
     {"shadow"},
     {"expect shadow REF MODE"},
     "",
     [](const VerbArgs& a) { return a.size() == 3 && IsInt(a[2]); },
     ExpectShadow},
    {"expect", {"renderer"}, {"expect renderer REF shown|hidden"}, "", FitsExpectRenderer, ExpectRenderer},
    {"expect", {"camera"}, {"expect camera REF on|off"}, "", FitsExpectCamera, ExpectCamera},
    {"expect", {"light"}, {"expect light REF on|off [R G B A]"}, "", FitsExpectLight, ExpectLight},
    {"expect",
     {"texture"},
     {"expect texture MATERIAL NAME|none"},
     "",
     [](const VerbArgs& a) { return a.size() == 3; },
     ExpectTexture},
    {"expect", {"kinematic"}, {"expect kinematic REF yes|no"}, "", FitsExpectKinematic, ExpectKinematic},
    {"expect",
     {"apart"},
     {"expect apart REF REF2 [TOL]", "expect apart REF REF2 TOL over S"},
     "",
     FitsExpectApart,
     ExpectApart},
    {"expect", {"position"}, {"expect position REF X Y Z [TOL]"}, "", FitsVector, ExpectVector},
    {"expect", {"forward"}, {"expect forward REF X Y Z [TOL]"}, "", FitsVector, ExpectVector},
    {"expect", {"euler"}, {"expect euler REF PITCH HEADING ROLL [TOL]"}, "", FitsVector, ExpectEuler},
    {"expect", {"intensity"}, {"expect intensity REF V [TOL]"}, "", FitsExpectIntensity, ExpectIntensity},
    {"expect",
     {"projection"},
     {"expect projection CAMERA normal|mirrored"},
     "",
     FitsExpectProjection,
     ExpectProjection},
    {"expect",
     {"culling"},
     {"expect culling inverted|normal", "expect culling CAMERA inverted|normal"},
     "",
     FitsExpectCulling,
     ExpectCulling},
    {"expect", {"drawn"}, {"expect drawn CAMERA REF left|right|top|bottom"}, "", FitsExpectDrawn, ExpectDrawn},
    {"expect",
     {"pointing"},
     {"expect pointing CAMERA REF forward|right to up|down|left|right [DEGREES]"},
     "",
     FitsExpectPointing,
     ExpectPointing},
    {"expect", {"aimed"}, {"expect aimed REF TARGET [DEGREES]"}, "", FitsExpectAimed, ExpectAimed},
};

}  // namespace

// Each call builds a new vector of copies, so the table can move the rows out of it without
// touching kRows.
std::vector<VerbRow> WorldExpectationVerbs() { return {std::begin(kRows), std::end(kRows)}; }

}  // namespace ll
