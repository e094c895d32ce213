/*
 * Compiles the lit shader once for each feature mask and keeps the programs in an array indexed by
 * that mask, so a batch finds its program by its feature bits alone. Uniform values belong to a
 * program, not to the context, so a camera's values are written into each variant its batches may
 * switch to. Build must have succeeded before that, with the same GL context current.
 */
#include "platform/window/gl/lit_programs.h"

#include <algorithm>

#include "platform/core/render_parts.h"
#include "platform/window/gl/gl_program.h"
#include "platform/window/gl/scene_lighting.h"

namespace ll {

namespace {

constexpr float kFogPerMetre = 0.0025f;  // a quarter of the way to the fog colour at 100 m

}  // namespace

LitPrograms::~LitPrograms() {
  for (auto& p : variants_)
    if (p.id) gl::DeleteProgram(p.id);
}

bool LitPrograms::Build(bool es, Log* log) {
  for (int features = 0; features < kLitVariants; ++features) {
    Variant& p = variants_[features];
    p.id = CompileProgram(ShaderProgramKind::Lit, features, es, log);
    // Programs built so far stay in their variants, and the destructor deletes them.
    if (!p.id) return false;
    // A name the linked variant does not use gives -1, and GL ignores a uniform set at -1.
    auto at = [&](const char* name) { return gl::GetUniformLocation(p.id, name); };
    p.viewProj = at("uViewProj"), p.lightViewProj = at("uLightViewProj"), p.sunDir = at("uSunDir");
    p.sunColor = at("uSunColor"), p.ambient = at("uAmbient"), p.fogColor = at("uFogColor");
    p.fogPerMetre = at("uFogPerMetre"), p.depthRow = at("uDepthRow"), p.pointCount = at("uPointCount");
    p.pointPos = at("uPointPos"), p.pointSpot = at("uPointSpot");
    p.pointColor = at("uPointColor"), p.texture = at("uTexture"), p.shadowMap = at("uShadowMap");
  }
  return true;
}

void LitPrograms::SetCamera(const Camera& cam, const Mat4& viewProj, int litFeatures, const Lighting& l,
                            const Mat4& lightViewProj) const {
  // The uploads below send kMaxPointLights entries whatever the number of lamps, so unused ones
  // are zero. The lists must hold no more than that, since the copies do not check.
  Vec4 pointPos[kMaxPointLights] = {};
  Vec3 pointColor[kMaxPointLights] = {};
  Vec4 pointSpot[kMaxPointLights] = {};
  std::copy(l.pointPos.begin(), l.pointPos.end(), pointPos);
  std::copy(l.pointColor.begin(), l.pointColor.end(), pointColor);
  std::copy(l.pointSpot.begin(), l.pointSpot.end(), pointSpot);
  // View space looks down -z: minus its z row gives the distance in front of the camera.
  const Mat4& v = cam.worldToCamera;
  // Matrices are indexed column first, so v[i][2] walks along the z row. A point 10 m ahead has
  // view z -10, and its dot product with this row gives 10.
  Vec4 depthRow = -Vec4(v[0][2], v[1][2], v[2][2], v[3][2]);
  Vec3 ambient = cam.target == "minimap" ? glm::max(l.sky.ambient, kMapAmbientFloor) : l.sky.ambient;
  for (int features = 0; features < kLitVariants; ++features) {
    // A camera without shadows draws no shadowed batch, so those variants keep their old values.
    if ((features & kLitShadowed) && !(litFeatures & kLitShadowed)) continue;
    const Variant& p = variants_[features];
    gl::UseProgram(p.id);
    gl::UniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    gl::UniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
    gl::Uniform3fv(p.sunDir, 1, &l.sunDir[0]);
    gl::Uniform3fv(p.sunColor, 1, &l.sunColor[0]);
    gl::Uniform3fv(p.ambient, 1, &ambient[0]);
    gl::Uniform3fv(p.fogColor, 1, &l.sky.fog[0]);
    gl::Uniform1f(p.fogPerMetre, cam.orthographic ? 0.0f : kFogPerMetre);
    gl::Uniform4fv(p.depthRow, 1, &depthRow[0]);
    gl::Uniform1i(p.pointCount, int(l.pointPos.size()));
    gl::Uniform4fv(p.pointPos, kMaxPointLights, &pointPos[0][0]);
    gl::Uniform3fv(p.pointColor, kMaxPointLights, &pointColor[0][0]);
    gl::Uniform4fv(p.pointSpot, kMaxPointLights, &pointSpot[0][0]);
    // Texture units: DrawBatches binds a batch's texture on unit 0, and the shadow map is read
    // from unit 1.
    gl::Uniform1i(p.texture, 0);
    gl::Uniform1i(p.shadowMap, 1);
  }
}

}  // namespace ll
