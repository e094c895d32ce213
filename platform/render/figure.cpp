// A person from primitives. Index: proportions; limbs; the pose; the walk.
#include "platform/render/figure.h"

#include <algorithm>
#include <cmath>

namespace ll {

namespace {

constexpr float kPi = 3.14159265358979f;

// Proportions, in shares of the figure's height.
struct Proportions {
  float thigh = 0.245f, shin = 0.235f, ankle = 0.04f;  // the leg, hip joint to sole
  float hipsHigh = 0.1f, shoulder = 0.815f;
  float trunkWide = 0.235f, trunkDeep = 0.12f, hipsWide = 0.2f;
  float neckWide = 0.055f;
  float headWide = 0.112f, headHigh = 0.13f, headDeep = 0.125f;
  float upperArm = 0.17f, forearm = 0.175f, armThick = 0.05f, forearmThick = 0.043f;
  float legThick = 0.075f, shinThick = 0.06f;
  float hipSpread = 0.055f;
  float shoeWide = 0.055f, shoeHigh = 0.04f, shoeLong = 0.15f, shoeAhead = 0.035f;
};
constexpr Proportions kBody;

// The walk.
constexpr float kThighSwing = 0.45f;  // radians each way at a full stride
constexpr float kSwingKnee = 1.05f;   // radians of knee bend as the leg swings through
constexpr float kStanceKnee = 0.08f;
constexpr float kArmSwing = 0.5f;  // of the thigh's swing, the other way
constexpr float kElbowRest = 0.12f, kElbowWalk = 0.45f;
constexpr float kWalkLean = 0.07f;  // radians forward at a full stride
constexpr float kMostStride = 1.5f;
constexpr float kStrideAtSpeed = 1.0f / 1.5f;                                             // a full stride at 1.5 m/s
constexpr float kCycleMetres = 0.9f, kCycleMetresPerSpeed = 0.45f, kLongestCycle = 2.6f;  // one cycle, two steps
constexpr float kStrideEase = 6.0f;                                                       // per second
constexpr float kTeleportMetres = 3.0f;  // moved further in one step: placed, not walked
// The fall and getting up.
constexpr float kFallCrumple = 0.9f;  // knee bend halfway down
constexpr float kFallArms = 1.6f;     // arms thrown up halfway down
// Seated: thighs forward, shins down, hands out to the wheel.
constexpr float kSeatedArm = 0.65f, kSeatedElbow = 0.75f;

Mat4 Translate(const Vec3& v) { return glm::translate(Mat4(1), v); }
Mat4 Scale(const Vec3& v) { return glm::scale(Mat4(1), v); }
// Turning about x: a limb at angle `a` from straight down swings forward (+z) for positive a.
Mat4 Swing(float a) { return glm::rotate(Mat4(1), -a, Vec3(1, 0, 0)); }
Vec3 Down(float a) { return Vec3(0, -std::cos(a), std::sin(a)); }

// A limb segment from `joint` at angle `a`, `length` long and `thick` across. Its rounded ends
// reach past both joints, so the limb bends without a gap at the knee or the elbow.
FigurePart Segment(const Vec3& joint, float a, float length, float thick, const Material* m) {
  return {FigureMesh::Capsule,
          Translate(joint + Down(a) * (length / 2)) * Swing(a) * Scale(Vec3(thick, length + thick * 0.8f, thick)), m};
}

FigurePart Block(FigureMesh mesh, const Vec3& centre, const Vec3& size, const Material* m, float lean = 0,
                 const Vec3& pivot = Vec3(0)) {
  return {mesh, Translate(pivot) * Swing(lean) * Translate(centre - pivot) * Scale(size), m};
}

}  // namespace

const char* FigureMeshName(FigureMesh mesh) {
  switch (mesh) {
    case FigureMesh::Box: return "box";
    case FigureMesh::Sphere: return "sphere";
    case FigureMesh::Capsule: return "capsule";
  }
  return "box";
}

namespace {

// What every part of a pose is measured from: the figure's size, how far it strides and falls,
// the legs' angles and the heights of the hips and shoulders.
struct Stance {
  float h, b, deep;  // height, breadth (0.5..2) and the depth that goes with the breadth
  float stride, fall, midFall;
  float thigh[2], knee[2];  // each thigh's angle from straight down and the knee's bend behind it
  float thighLength, shinLength, ankleHigh;
  float hipY, lean, shoulderY;
};

Stance StanceOf(const Figure& f) {
  const Proportions& p = kBody;
  Stance s;
  s.h = std::max(f.height, 0.1f);
  s.b = std::clamp(f.breadth, 0.5f, 2.0f);
  s.deep = std::sqrt(s.b);
  s.stride = std::clamp(f.stride, 0.0f, kMostStride);
  s.fall = std::clamp(f.fall, 0.0f, 1.0f);
  s.midFall = std::sin(s.fall * kPi);  // most at halfway down (or up)
  for (int side = 0; side < 2; ++side) {
    const float phase = f.walkPhase + (side ? kPi : 0.0f);
    s.thigh[side] = kThighSwing * s.stride * std::sin(phase);
    s.knee[side] = s.stride * (kStanceKnee + kSwingKnee * std::max(0.0f, std::cos(phase))) + kFallCrumple * s.midFall;
    if (f.seated) s.thigh[side] = kPi / 2, s.knee[side] = kPi / 2;
  }
  s.thighLength = p.thigh * s.h, s.shinLength = p.shin * s.h, s.ankleHigh = p.ankle * s.h;
  // The hips stand as high as the leg reaching furthest down holds them: the body dips through
  // each step and that foot stays on the ground.
  s.hipY = s.shinLength + s.ankleHigh;
  if (!f.seated) {
    float reach = 0;
    for (int side = 0; side < 2; ++side)
      reach = std::max(reach,
                       std::cos(s.thigh[side]) * s.thighLength + std::cos(s.thigh[side] - s.knee[side]) * s.shinLength);
    s.hipY = reach + s.ankleHigh;
  }
  s.lean = kWalkLean * std::min(s.stride, 1.0f);
  s.shoulderY = s.hipY + (p.shoulder - (p.thigh + p.shin + p.ankle)) * s.h;
  return s;
}

// The hips, the trunk, the neck, the head and its hair, from parts[n]; the next free part.
int PoseTrunkAndHead(const Figure& f, const Stance& s, FigureParts& parts, int n) {
  const Proportions& p = kBody;
  const float h = s.h, b = s.b, deep = s.deep, hipY = s.hipY, shoulderY = s.shoulderY, lean = s.lean;
  const Vec3 hips(0, hipY, 0);
  const float trunkBottom = hipY + p.hipsHigh * 0.5f * h;
  parts[n++] = Block(FigureMesh::Box, Vec3(0, hipY + p.hipsHigh * 0.25f * h, 0),
                     Vec3(p.hipsWide * b, p.hipsHigh, p.trunkDeep * deep * 0.95f) * h, f.legs);
  parts[n++] = Block(FigureMesh::Box, Vec3(0, (trunkBottom + shoulderY) / 2, 0),
                     Vec3(p.trunkWide * b * h, shoulderY - trunkBottom, p.trunkDeep * deep * h), f.top, lean, hips);
  // Above the trunk everything leans with it, about the hips.
  const float neckBottom = shoulderY, headBottom = shoulderY + (1.0f - p.headHigh - p.shoulder) * h;
  parts[n++] = Block(FigureMesh::Box, Vec3(0, (neckBottom + headBottom) / 2, 0),
                     Vec3(p.neckWide * h, headBottom - neckBottom + 0.02f * h, p.neckWide * h), f.skin, lean, hips);
  const Vec3 head(0, headBottom + p.headHigh * 0.5f * h, 0);
  parts[n++] = Block(FigureMesh::Sphere, head, Vec3(p.headWide, p.headHigh, p.headDeep) * h, f.skin, lean, hips);
  parts[n++] =
      Block(FigureMesh::Sphere, head + Vec3(0, 0.03f, -0.008f) * h,
            Vec3(p.headWide * 1.08f, p.headHigh * 0.62f, p.headDeep * 1.06f) * h, f.hair ? f.hair : f.skin, lean, hips);
  return n;
}

// The arms swing against the legs, or reach forward from a seat; thrown up in a fall.
int PoseArms(const Figure& f, const Stance& s, FigureParts& parts, int n) {
  const Proportions& p = kBody;
  const float h = s.h, deep = s.deep, lean = s.lean;
  const Vec3 hips(0, s.hipY, 0);
  auto leaned = [&](const Vec3& at) { return hips + Vec3(Swing(lean) * Vec4(at - hips, 0)); };
  const float armX = (p.trunkWide * s.b + p.armThick) * 0.5f * h;
  for (int side = 0; side < 2; ++side) {
    const float sign = side ? 1.0f : -1.0f;
    float upper = -kArmSwing * s.thigh[side], elbow = kElbowRest + kElbowWalk * std::min(s.stride, 1.0f);
    if (f.seated) upper = kSeatedArm, elbow = kSeatedElbow;
    upper += kFallArms * s.midFall;
    const Vec3 shoulder = leaned(Vec3(sign * armX, s.shoulderY - 0.02f * h, 0));
    const float upperA = upper + lean, lowerA = upper + elbow + lean;
    parts[n++] = Segment(shoulder, upperA, p.upperArm * h, p.armThick * deep * h, f.top);
    const Vec3 elbowAt = shoulder + Down(upperA) * (p.upperArm * h);
    parts[n++] = Segment(elbowAt, lowerA, p.forearm * h, p.forearmThick * h, f.sleeves ? f.sleeves : f.top);
  }
  return n;
}

// The legs, and the shoes kept level under the ankles.
int PoseLegs(const Figure& f, const Stance& s, FigureParts& parts, int n) {
  const Proportions& p = kBody;
  const float h = s.h;
  for (int side = 0; side < 2; ++side) {
    const float sign = side ? 1.0f : -1.0f;
    const Vec3 hip(sign * p.hipSpread * s.b * h, s.hipY, 0);
    parts[n++] = Segment(hip, s.thigh[side], s.thighLength, p.legThick * s.deep * h, f.legs);
    const Vec3 kneeAt = hip + Down(s.thigh[side]) * s.thighLength;
    const float shinA = s.thigh[side] - s.knee[side];
    parts[n++] = Segment(kneeAt, shinA, s.shinLength, p.shinThick * h, f.legs);
    const Vec3 ankle = kneeAt + Down(shinA) * s.shinLength;
    parts[n++] = Block(FigureMesh::Box, ankle + Vec3(0, -s.ankleHigh + p.shoeHigh * 0.5f * h, p.shoeAhead * h),
                       Vec3(p.shoeWide, p.shoeHigh, p.shoeLong) * h, f.shoes ? f.shoes : f.legs);
  }
  return n;
}

// A fall turns the whole figure back about its soles until it lies on its back, resting on
// whatever part of it is lowest (a bent knee halfway down, the back once flat).
void LayDown(float fall, FigureParts& parts, int n) {
  const Mat4 down = Swing(fall * kPi / 2);
  float lowest = 1e9f;
  for (int i = 0; i < n; ++i) {
    Mat4& m = parts[size_t(i)].local;
    m = down * m;
    // The lowest corner of the unit cube around the part: |row y| summed over the axes.
    lowest = std::min(lowest, m[3][1] - 0.5f * (std::fabs(m[0][1]) + std::fabs(m[1][1]) + std::fabs(m[2][1])));
  }
  const Mat4 lift = Translate(Vec3(0, -lowest, 0));
  for (int i = 0; i < n; ++i) parts[size_t(i)].local = lift * parts[size_t(i)].local;
}

}  // namespace

void PoseFigure(const Figure& f, FigureParts& parts) {
  const Stance s = StanceOf(f);
  int n = PoseTrunkAndHead(f, s, parts, 0);
  n = PoseArms(f, s, parts, n);
  n = PoseLegs(f, s, parts, n);
  if (s.fall > 0) LayDown(s.fall, parts, n);
}

void AdvanceWalk(Figure& f, float metres, float seconds) {
  if (seconds <= 0) return;
  if (std::fabs(metres) > kTeleportMetres || !std::isfinite(metres)) metres = 0;
  const float speed = std::fabs(metres) / seconds;
  const float cycle = std::min(kCycleMetres + kCycleMetresPerSpeed * speed, kLongestCycle);
  // Walking backwards turns the cycle back.
  f.walkPhase = std::fmod(f.walkPhase + 2 * kPi * metres / cycle + 2 * kPi, 2 * kPi);
  const float wanted = std::min(speed * kStrideAtSpeed, kMostStride);
  f.stride += (wanted - f.stride) * std::min(1.0f, kStrideEase * seconds);
}

}  // namespace ll
