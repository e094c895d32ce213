#include "platform/window/gl/scene_lighting.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/render/frustum.h"
#include "platform/window/gl/scene_items.h"
#include "platform/window/shaders.h"

namespace ll {

namespace {

const Vec3 kDaySky(0.55f, 0.72f, 0.95f), kNightSky(0.02f, 0.03f, 0.08f), kDuskSky(0.85f, 0.5f, 0.35f);
// The night keeps a floor of moonlight, so roads, kerbs and buildings stay readable at midnight.
const Vec3 kDayAmbient(0.38f, 0.40f, 0.45f), kNightAmbient(0.24f, 0.26f, 0.36f);

// A spot light lights its cone's inner share at full strength and fades to its edge.
constexpr float kSpotInnerShare = 0.6f;

// Whether a sphere `toCentre` from a light (at `distance`, of that radius) meets its cone: `cone`
// holds the direction and the cosine of the half-width, a cosine of -1 for a light all round.
bool SphereMeetsCone(const Vec4& cone, const Vec3& toCentre, float distance, float radius) {
  if (cone.w <= -1 || distance <= radius) return true;
  // The sphere's own half-width seen from the light widens the cone.
  float angle = std::acos(std::clamp(glm::dot(toCentre / distance, Vec3(cone)), -1.0f, 1.0f));
  return angle - std::asin(std::min(radius / distance, 1.0f)) < std::acos(cone.w);
}

float Smooth(float a, float b, float x) {
  float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

SkyColors SkyFor(const Vec3& sunDirection, float sunIntensity) {
  float elevation = -glm::normalize(sunDirection).y;  // sine of the sun's height
  float day = Smooth(-0.1f, 0.3f, elevation) * std::clamp(sunIntensity, 0.0f, 1.0f);
  float dusk = std::clamp(1 - std::fabs(elevation) * 4, 0.0f, 1.0f) * 0.5f;
  SkyColors c;
  c.sky = glm::mix(glm::mix(kNightSky, kDaySky, day), kDuskSky, dusk * day);
  c.ambient = glm::mix(kNightAmbient, kDayAmbient, day);
  c.fog = c.sky;
  return c;
}

void SceneLighting::Gather(const Scene& scene, const Vec3& eye, const Mat4& viewProj) {
  Frustum frustum(viewProj);
  Lighting& l = lighting_;
  l.sunColor = Vec3(0);
  l.sunDir = glm::normalize(Vec3(0.3f, -1, 0.2f));
  float sunIntensity = 0;
  nearLamps_.clear();
  bool haveSun = false;
  for (auto& o : scene.objects()) {
    if (!o->light || !o->light->on || !o->activeInHierarchy()) continue;
    const Light& light = *o->light;
    Vec3 color = Vec3(light.color) * light.intensity;
    if (light.type == LightType::Directional) {
      if (haveSun) continue;  // the first sun lights the scene
      haveSun = true;
      l.sunDir = glm::normalize(o->forward());
      l.sunColor = color;
      sunIntensity = light.intensity;
    } else if (light.intensity > 0 && light.range > 0) {
      Vec3 p = o->position();
      if (!frustum.MayContain(p, light.range)) continue;  // its pool is out of sight: a nearer one takes the slot
      NearLamp lamp{glm::length(p - eye), Vec4(p, light.range), color, Vec4(0, 0, 0, 1), Vec4(0, 0, 0, -1)};
      if (light.type == LightType::Spot) {
        // Full light inside the inner part of the cone, fading to none at its edge.
        float outer = std::cos(glm::radians(light.spotAngle / 2));
        float inner = std::cos(glm::radians(light.spotAngle / 2 * kSpotInnerShare));
        float scale = 1 / std::max(inner - outer, 1e-3f);
        Vec3 dir = glm::normalize(o->forward());
        lamp.spot = Vec4(dir * scale, -outer * scale);
        lamp.cone = Vec4(dir, outer);
      }
      nearLamps_.push_back(lamp);
    }
  }
  // Below the horizon the sun lights nothing; the sky and ambient follow it down.
  if (l.sunDir.y > 0) l.sunColor = Vec3(0);
  l.sky = SkyFor(l.sunDir, haveSun ? sunIntensity : 0.0f);
  KeepNearest();
}

void SceneLighting::KeepNearest() {
  std::vector<NearLamp>& points = nearLamps_;
  std::sort(points.begin(), points.end(), [](const NearLamp& a, const NearLamp& b) { return a.distance < b.distance; });
  if (points.size() > size_t(kMaxPointLights)) points.resize(kMaxPointLights);
  Lighting& l = lighting_;
  l.pointPos.clear();
  l.pointColor.clear();
  l.pointSpot.clear();
  l.pointCone.clear();
  for (auto& p : points) {
    l.pointPos.push_back(p.pos);
    l.pointColor.push_back(p.color);
    l.pointSpot.push_back(p.spot);
    l.pointCone.push_back(p.cone);
  }
}

bool SceneLighting::AnyLampReaches(const RenderItem& item) const {
  // Most of a city at any moment lies beyond every lamp, and is drawn by a program without them.
  for (size_t i = 0; i < lighting_.pointPos.size(); ++i) {
    const Vec4& p = lighting_.pointPos[i];
    Vec3 toCentre = item.centre - Vec3(p);
    float distance = glm::length(toCentre);
    if (distance >= p.w + item.radius || DistanceOutside(item.box, Vec3(p)) >= p.w) continue;
    if (!SphereMeetsCone(lighting_.pointCone[i], toCentre, distance, item.radius)) continue;
    return true;
  }
  return false;
}

}  // namespace ll
