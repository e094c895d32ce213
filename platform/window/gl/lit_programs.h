// The lit programs, one for each combination of lit features, with where their uniforms are, and
// a camera's uniforms set in each variant its draws may take.
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/window/gl_api.h"
#include "platform/window/shaders.h"

namespace ll {

class Log;
struct Camera;
struct Lighting;

class LitPrograms {
 public:
  LitPrograms() = default;
  LitPrograms(const LitPrograms&) = delete;
  LitPrograms& operator=(const LitPrograms&) = delete;
  ~LitPrograms();

  // Builds every variant; false when one did not (the log says why).
  bool Build(bool es, Log* log);
  GLuint operator[](int litFeatures) const { return variants_[litFeatures].id; }
  // Sets the camera's uniforms in the variants with `litFeatures`, textured or not, lamps or not:
  // a shadowed camera draws things beyond the shadow map's square without the lookup.
  void SetCamera(const Camera& cam, const Mat4& viewProj, int litFeatures, const Lighting& lighting,
                 const Mat4& lightViewProj) const;

 private:
  struct Variant {
    GLuint id = 0;
    GLint viewProj = -1, lightViewProj = -1, sunDir = -1, sunColor = -1, ambient = -1, fogColor = -1, fogPerMetre = -1,
          depthRow = -1, pointCount = -1, pointPos = -1, pointColor = -1, pointSpot = -1, texture = -1, shadowMap = -1;
  };
  Variant variants_[kLitVariants];
};

}  // namespace ll
