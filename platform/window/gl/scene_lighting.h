// The light a camera's view is drawn in: the first sun, the sky, ambient and fog colours it
// gives, and the lamps nearest the camera whose reach the view can see.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace ll {

class Scene;
struct RenderItem;

// Sky, ambient and fog colours for a sun whose light travels along `sunDirection`: day colours
// while it is high, dusk near the horizon, night below it.
struct SkyColors {
  Vec3 sky, ambient, fog;
};
SkyColors SkyFor(const Vec3& sunDirection, float sunIntensity);

// The map's picture keeps a higher floor of ambient light than the night's, since it is read
// rather than looked at.
inline const Vec3 kMapAmbientFloor(0.3f, 0.32f, 0.36f);

struct Lighting {
  Vec3 sunDir{0, -1, 0}, sunColor{0};
  SkyColors sky;
  std::vector<Vec4> pointPos;  // position, range
  std::vector<Vec3> pointColor;
  std::vector<Vec4> pointSpot;  // the cone's terms (see the lit shader); a point light's reach all round
  std::vector<Vec4> pointCone;  // a spot light's direction and the cosine of its half-width, for culling
};

class SceneLighting {
 public:
  // The sun, the sky, and the lamps nearest `eye` whose reach `viewProj` can see.
  void Gather(const Scene& scene, const Vec3& eye, const Mat4& viewProj);
  const Lighting& lighting() const { return lighting_; }
  // Whether one of the gathered lamps lights part of the item.
  bool AnyLampReaches(const RenderItem& item) const;

 private:
  struct NearLamp {  // a point or spot light on, by its distance from the camera
    float distance;
    Vec4 pos;
    Vec3 color;
    Vec4 spot, cone;
  };
  void KeepNearest();

  Lighting lighting_;
  std::vector<NearLamp> nearLamps_;  // kept between cameras, so a frame allocates nothing for them
};

}  // namespace ll
