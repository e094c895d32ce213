// The OpenGL renderer's frame: the budget in force, each camera's view (its target, its light, its
// items, the shadow map after the first), and the present into the window.
#include "platform/window/gl_renderer.h"

#include <algorithm>

#include "platform/core/scene.h"

namespace ll {

std::string GlRenderer::Init(const std::string& dataDir, Log* log, bool es) {
  log_ = log;
  textures_.Init(dataDir, log);
  if (std::string missing = gl::Load(); !missing.empty()) return "the OpenGL context lacks " + missing;
  if (!lit_.Build(es, log)) return "the shaders did not build (see the log)";
  if (std::string e = shadow_.Init(es, log); !e.empty()) return e;
  if (std::string e = present_.Init(es, log); !e.empty()) return e;
  drawer_.Init();
  meshes_.Build();
  return "";
}

void GlRenderer::BeginFrame(int drawableWidth, int drawableHeight, int qualityLevel, const RenderBudget& budget) {
  // From the second frame on (the first shows as soon as it can), one program a frame.
  if (frame_ > 0) warmUp_.Next(lit_, meshes_, drawer_, present_.multisampledTextures(), QualityFor(2).samples);
  ++frame_;
  covered_.clear();  // the interface tells this frame's
  windowWidth_ = std::max(1, drawableWidth);
  windowHeight_ = std::max(1, drawableHeight);
  pictures_.SetWindow(windowWidth_, windowHeight_);
  quality_ = QualityFor(qualityLevel);
  if (!shadow_.supported()) quality_.shadows = false;
  // The budget spends at most what the level allows: a level's own scale is its ceiling.
  budget_ = budget;
  quality_.resolutionScale =
      std::min(quality_.resolutionScale, std::clamp(budget.scale, kMinRenderScale / 100.0f, 1.0f));
  if (!budget.multisampling) quality_.samples = 0;
  shadow_.BeginFrame();
  drawer_.ResetCounts();
  stages_.Start();
}

void GlRenderer::FitCameras(const Scene& scene) const {
  for (auto& o : scene.objects()) {
    if (!o->camera) continue;
    Camera& c = *o->camera;
    Vec2 size = pictures_.SizeOf(c.target);
    float vh = size.y * c.viewport.w;
    if (vh > 0 && c.viewport.z > 0) c.aspect = size.x * c.viewport.z / vh;
  }
}

void GlRenderer::RenderCamera(const Scene& scene, const GameObject& cameraObject, bool invertCulling) {
  const Camera& cam = *cameraObject.camera;
  // Not its turn, and last turn's picture is still fresh: it stands.
  if (pictures_.Stands(cam.target, frame_, budget_.pictureRefreshFrames)) return;
  StageDone("main thread");
  if (gatheredFrame_ != frame_) items_.Gather(scene, meshes_), gatheredFrame_ = frame_;
  lighting_.Gather(scene, cameraObject.position(), cam.projection * cam.worldToCamera);
  const bool shadows = quality_.shadows && shadow_.Usable(frame_, budget_.shadowRefreshFrames);
  RenderTarget& target = pictures_.For(cam.target, quality_, present_.multisampledTextures());
  gl::BindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  ClearView(target, cam);
  target.drawnFrame = frame_;
  target.refreshFrames = PictureTargets::RefreshOf(cam.target, budget_.pictureRefreshFrames);
  DrawView(cameraObject, invertCulling, shadows);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  StageDone("camera " + cam.target);
  RefreshShadowIfDue(scene, cameraObject);
}

void GlRenderer::ClearView(RenderTarget& target, const Camera& cam) {
  int x = int(cam.viewport.x * float(target.width)), y = int(cam.viewport.y * float(target.height));
  int w = std::max(1, int(cam.viewport.z * float(target.width))),
      h = std::max(1, int(cam.viewport.w * float(target.height)));
  const Vec3& sky = lighting_.lighting().sky.sky;
  glClearColor(sky.r, sky.g, sky.b, 1);
  // The first camera on a target this frame clears all of it; one sharing it later clears its own
  // rectangle. A whole-target clear is nearly free on a software rasteriser, a clipped one is not.
  bool first = target.drawnFrame != frame_;
  bool whole = x == 0 && y == 0 && w == target.width && h == target.height;
  if (first) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, target.width, target.height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glViewport(x, y, w, h);
  if (!first || !whole) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClear(first ? GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }
}

void GlRenderer::DrawView(const GameObject& cameraObject, bool invertCulling, bool shadows) {
  const Camera& cam = *cameraObject.camera;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The world-to-camera matrix turns the world's handedness over, so a front face (counter-clockwise
  // seen from outside) reaches the screen clockwise; a mirrored projection turns it back.
  glFrontFace(invertCulling ? GL_CCW : GL_CW);
  const Mat4 viewProj = cam.projection * cam.worldToCamera;
  DrawPass pass;
  pass.litFeatures = shadows ? kLitShadowed : 0;
  pass.layers = cam.layers;
  pass.renderScale = quality_.resolutionScale;
  pass.lightViewProj = shadow_.lightViewProj();
  lit_.SetCamera(cam, viewProj, pass.litFeatures, lighting_.lighting(), shadow_.lightViewProj());
  gl::ActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadow_.map() : 0);
  gl::ActiveTexture(GL_TEXTURE0);
  drawer_.Draw(items_.items(), viewProj, cameraObject.position(), pass);
  gl::ActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  gl::ActiveTexture(GL_TEXTURE0);
  glFrontFace(GL_CCW);
}

void GlRenderer::RefreshShadowIfDue(const Scene& scene, const GameObject& cameraObject) {
  // The shadow map is redrawn after the frame's first camera, for the cameras after it and the
  // next frame: the rasteriser finishes this picture while the map is prepared, and it never waits
  // for the map.
  if (!quality_.shadows || !shadow_.Due(frame_, budget_.shadowRefreshFrames)) return;
  const Lighting& l = lighting_.lighting();
  shadow_.Render(scene, cameraObject, l.sunDir, l.sunColor, quality_.resolutionScale, drawer_, items_.items());
  StageDone("shadow map");
}

bool GlRenderer::EndFrame() {
  StageDone("main thread");
  bool keptLaid = false;
  if (pictures_.DrewIntoWindow(frame_)) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth_, windowHeight_);
    glDisable(GL_SCISSOR_TEST);
  } else {
    keptLaid = present_.Present(pictures_.Screen(frame_), windowWidth_, windowHeight_, covered_, kept_, keptBoxes_);
  }
  kept_ = 0, keptBoxes_ = nullptr;  // the interface tells each frame's
  StageDone("present");
  return keptLaid;
}

}  // namespace ll
