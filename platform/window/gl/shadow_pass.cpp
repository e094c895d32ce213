#include "platform/window/gl/shadow_pass.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/window/gl/gl_program.h"
#include "platform/window/gl/item_drawer.h"
#include "platform/window/gl/scene_items.h"

namespace ll {

namespace {

constexpr int kMapSize = 768;
// The map's turn comes two frames after the mirror's, between the pictures' turns.
constexpr unsigned long kPhase = 2;
// The map's square: 90 m across (12 cm a texel), its centre 15 m ahead of the player where the
// camera looks, so it reaches 60 m ahead and 30 m behind (the mirror's view). A moving vehicle's
// shadow is one or two frames old (25 to 50 cm behind at 50 km/h); the still city's shadows stay
// where they are.
constexpr float kHalfExtent = 45;
constexpr float kLead = 15;
constexpr float kDepth = 300;

}  // namespace

bool ShadowMayFallOn(const Mat4& lightViewProj, const RenderItem& item) {
  // The sun's view is orthographic: its square is -1..1 in x and y, its depth -1..1 in z.
  Vec3 p = Vec3(lightViewProj * Vec4(item.centre, 1));
  float across = 1 + item.radius / kHalfExtent, deep = 1 + item.radius / (kDepth / 2);
  return std::fabs(p.x) <= across && std::fabs(p.y) <= across && std::fabs(p.z) <= deep;
}

ShadowPass::~ShadowPass() {
  if (fbo_) gl::DeleteFramebuffers(1, &fbo_);
  if (map_) glDeleteTextures(1, &map_);
  if (program_) gl::DeleteProgram(program_);
}

std::string ShadowPass::Init(bool es, Log* log) {
  program_ = CompileProgram(ShaderProgramKind::ShadowDepth, 0, es, log);
  if (!program_) return "the shaders did not build (see the log)";
  viewProj_ = gl::GetUniformLocation(program_, "uViewProj");
  // Depth only, compared as it is sampled, the four nearest texels blended.
  glGenTextures(1, &map_);
  glBindTexture(GL_TEXTURE_2D, map_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kMapSize, kMapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl::GenFramebuffers(1, &fbo_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map_, 0);
  GLenum none = GL_NONE;
  gl::DrawBuffers(1, &none);
  gl::ReadBuffer(GL_NONE);
  supported_ = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!supported_ && log) log->Warning("the shadow map is not supported here; drawing without shadows");
  return "";
}

bool ShadowPass::Usable(unsigned long frame, unsigned long refreshFrames) const {
  return drawn_ && frame - frame_ <= refreshFrames;
}

bool ShadowPass::Due(unsigned long frame, unsigned long refresh) {
  if (ranThisFrame_) return false;
  ranThisFrame_ = true;
  // Overdue, or on its turn (a frame neither picture is drawn in, when they are drawn every
  // fourth frame) with half its time gone: a slow frame pays for one of them, not two.
  const unsigned long age = frame - frame_;
  if (drawn_ && age < refresh && ((frame + kPhase) % refresh != 0 || age < (refresh + 1) / 2)) return false;
  drawn_ = false;
  frame_ = frame;
  return true;
}

void ShadowPass::Render(const Scene& scene, const GameObject& camera, const Vec3& sunDir, const Vec3& sunColor,
                        float renderScale, ItemDrawer& drawer, const std::vector<RenderItem>& items) {
  if (sunColor == Vec3(0)) return;  // no sun up, nothing to shade
  const GameObject* player = scene.FindWithTag(kPlayerTag);
  Vec3 centre = player ? player->position() : camera.position();
  Vec3 ahead = camera.forward();
  ahead.y = 0;
  if (glm::length(ahead) > 0.1f) centre += glm::normalize(ahead) * kLead;
  Vec3 up = std::fabs(sunDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Mat4 view = glm::lookAt(centre - sunDir * (kDepth / 2), centre, up);
  Mat4 proj = glm::ortho(-kHalfExtent, kHalfExtent, -kHalfExtent, kHalfExtent, 1.0f, kDepth);
  lightViewProj_ = proj * view;
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, kMapSize, kMapSize);
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_DEPTH_BUFFER_BIT);
  // The outermost texels stay clear: a lookup beyond the square clamps onto them and finds light.
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 1, kMapSize - 2, kMapSize - 2);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  gl::UseProgram(program_);
  gl::UniformMatrix4fv(viewProj_, 1, GL_FALSE, &lightViewProj_[0][0]);
  DrawPass pass;
  pass.shadow = true;
  pass.renderScale = renderScale;
  drawer.Draw(items, lightViewProj_, centre, pass);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
  drawn_ = true;
}

}  // namespace ll
