#include "platform/window/gl/item_drawer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/frustum.h"
#include "platform/window/gl/lit_programs.h"
#include "platform/window/gl/mesh_slots.h"
#include "platform/window/gl/scene_items.h"
#include "platform/window/gl/scene_lighting.h"
#include "platform/window/gl/shadow_pass.h"
#include "platform/window/gl/texture_cache.h"

namespace ll {

namespace {

// A batch's sort key, lowest bits first: mesh (8 bits), texture (32), lamps, shadowed, large,
// see-through.
// Solid things are drawn nearest first, so that hidden pixels fail the depth test before they are
// shaded (a software rasteriser skips them only on a picture without multisampling); the large
// ones (the ground around the city, the boundary walls: what the rest stands in front of) come
// after them, smallest first; see-through last, farthest first.
constexpr int kLampsBit = 40, kShadowedBit = 41, kLargeBit = 42, kTransparentBit = 43;
constexpr float kLargeRadius = 40;  // metres of bounding radius
// Round things take their far mesh when their radius is under this share of their distance: about
// 25 pixels across the 720-pixel height of a 60-degree view, as many pixels of a picture drawn at
// a lower render scale (so a smaller picture takes the far mesh nearer).
constexpr float kFarDetailRatio = 0.04f;

bool SeeThrough(const RenderItem& it) { return (it.material && it.material->color.a < 0.999f) || it.opacity < 0.999f; }

}  // namespace

ItemDrawer::~ItemDrawer() {
  if (instanceVbo_) gl::DeleteBuffers(1, &instanceVbo_);
}

void ItemDrawer::Init() { gl::GenBuffers(1, &instanceVbo_); }

void ItemDrawer::Draw(const std::vector<RenderItem>& items, const Mat4& viewProj, const Vec3& eye,
                      const DrawPass& pass) {
  CollectVisible(items, viewProj, eye, pass);
  drawnObjects_ += int(visible_.size());
  if (visible_.empty()) return;
  FillInstances(items);
  UploadInstances(instanceData_.data(), instanceData_.size());
  DrawBatches(pass);
}

uint64_t ItemDrawer::KeyOf(const RenderItem& it, const DrawPass& pass, float centreDistance) {
  const bool lit = !pass.shadow;
  uint64_t texture = lit && it.material ? textures_.For(it.material->texture) : 0;
  bool transparent = lit && SeeThrough(it);
  bool lamps = lit && lighting_.AnyLampReaches(it);
  bool shadowed = (pass.litFeatures & kLitShadowed) && ShadowMayFallOn(pass.lightViewProj, it);
  bool large = !transparent && it.radius > kLargeRadius;
  bool far = meshes_.IsPrimitive(it.mesh) && it.radius * pass.renderScale < kFarDetailRatio * centreDistance;
  int mesh = it.mesh + (far ? meshes_.farOffset() : 0);
  return (uint64_t(transparent) << kTransparentBit) | (uint64_t(large) << kLargeBit) |
         (uint64_t(shadowed) << kShadowedBit) | (uint64_t(lamps) << kLampsBit) | (texture << 8) | uint64_t(mesh);
}

void ItemDrawer::CollectVisible(const std::vector<RenderItem>& items, const Mat4& viewProj, const Vec3& eye,
                                const DrawPass& pass) {
  Frustum frustum(viewProj);
  visible_.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    const RenderItem& it = items[i];
    if (pass.shadow && !it.castsShadow) continue;
    if (!(pass.layers & (1u << it.layer))) continue;
    if (!frustum.MayContain(it.centre, it.radius)) continue;
    float centreDistance = glm::length(it.centre - eye), distance = centreDistance - it.radius;
    uint64_t key = KeyOf(it, pass, centreDistance);
    bool transparent = (key >> kTransparentBit) & 1, large = (key >> kLargeBit) & 1;
    visible_.push_back({key, transparent ? -distance : large ? it.radius : distance, i});
  }
  std::sort(visible_.begin(), visible_.end(),
            [](const DrawEntry& a, const DrawEntry& b) { return a.key != b.key ? a.key < b.key : a.order < b.order; });
}

void ItemDrawer::FillInstances(const std::vector<RenderItem>& items) {
  instanceData_.resize(visible_.size() * kInstanceFloats);
  for (size_t n = 0; n < visible_.size(); ++n) {
    const RenderItem& it = items[visible_[n].item];
    float* d = &instanceData_[n * kInstanceFloats];
    const float* m = &it.model[0][0];
    std::copy(m, m + 16, d);
    Color color = it.material ? it.material->color : Color(1);
    color.a *= it.opacity;
    Color emission = it.material ? it.material->emission : Color(0, 0, 0, 1);
    std::copy(&color[0], &color[0] + 4, d + 16);
    std::copy(&emission[0], &emission[0] + 4, d + 20);
  }
}

void ItemDrawer::UploadInstances(const float* data, size_t floats) {
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  size_t bytes = floats * sizeof(float);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = bytes * 2;
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

void ItemDrawer::DrawBatches(const DrawPass& pass) {
  const std::vector<DrawEntry>& visible = visible_;
  const GLsizei stride = kInstanceFloats * sizeof(float);
  GLuint program = 0;
  for (size_t start = 0; start < visible.size();) {
    size_t end = start;
    while (end < visible.size() && visible[end].key == visible[start].key) ++end;
    const uint64_t key = visible[start].key;
    const MeshSlot& mesh = meshes_[int(key & 0xff)];
    gl::BindVertexArray(mesh.vao);
    for (GLuint a = 0; a < 6; ++a)
      gl::VertexAttribPointer(kFirstInstanceAttribute + a, 4, GL_FLOAT, GL_FALSE, stride,
                              (void*)((start * kInstanceFloats + a * 4) * sizeof(float)));
    if (!pass.shadow) {
      GLuint texture = GLuint((key >> 8) & 0xffffffffull);
      int features = (pass.litFeatures & ~kLitShadowed) | (texture ? kLitTextured : 0) |
                     ((key >> kLampsBit) & 1 ? kLitLamps : 0) | ((key >> kShadowedBit) & 1 ? kLitShadowed : 0);
      GLuint wanted = programs_[features];
      if (wanted != program) gl::UseProgram(program = wanted);
      if (texture) {
        gl::ActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
      }
      if ((key >> kTransparentBit) & 1) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      }
    }
    gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(end - start));
    ++drawCalls_;
    drawnTriangles_ += int(end - start) * mesh.indexCount / 3;
    start = end;
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  gl::BindVertexArray(0);
}

}  // namespace ll
