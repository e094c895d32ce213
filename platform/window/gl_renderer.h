// The window backend's renderer: draws each camera of the scene with OpenGL 3.3 core (shaders
// GLES 3.0 accepts too). Primitive meshes live in one buffer each and are drawn instanced, one
// draw per mesh and texture; cameras aimed at a picture ("mirror", "minimap") draw into a texture
// the interface shows; the sun casts a shadow map at quality level 2. The renderer composes its
// parts in platform/window/gl/: the items and the light of a frame, the drawing of items, the
// shadow pass, the pictures, and the present into the window.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/render_backend.h"
#include "platform/render/uncovered_boxes.h"
#include "platform/window/frame_governor.h"
#include "platform/window/gl/item_drawer.h"
#include "platform/window/gl/lit_programs.h"
#include "platform/window/gl/mesh_slots.h"
#include "platform/window/gl/picture_targets.h"
#include "platform/window/gl/present_pass.h"
#include "platform/window/gl/program_warm_up.h"
#include "platform/window/gl/render_quality.h"
#include "platform/window/gl/scene_items.h"
#include "platform/window/gl/scene_lighting.h"
#include "platform/window/gl/shadow_pass.h"
#include "platform/window/gl/stage_clock.h"
#include "platform/window/gl/texture_cache.h"

namespace ll {

class Log;
struct Camera;
struct Texture;

class GlRenderer : public RenderBackend {
 public:
  // Needs a current context; textures are read from `dataDir`. Returns an error text, or "".
  std::string Init(const std::string& dataDir, Log* log, bool es);

  // Starts a frame drawn into a window of that many pixels at that quality level, spending what
  // `budget` allows within it.
  void BeginFrame(int drawableWidth, int drawableHeight, int qualityLevel, const RenderBudget& budget = {});
  // Matches each camera's aspect to the place it draws into, before the engine's camera stage.
  void FitCameras(const Scene& scene) const;
  void RenderCamera(const Scene& scene, const GameObject& camera, bool invertCulling) override;
  // The boxes of the window (its pixels, from the top left) that the interface draws over this
  // frame with nothing showing through: putting the screen picture into the window leaves them.
  // `kept`: the interface's kept picture (its colours weighted by their cover) and the boxes it
  // covers, which putting the screen picture into the window may lay over it on the way.
  void CoverWithInterface(const std::vector<PixelBox>& opaque, unsigned kept = 0,
                          const std::vector<PixelBox>* keptBoxes = nullptr) {
    covered_ = opaque, kept_ = kept, keptBoxes_ = keptBoxes;
  }
  // Puts the screen picture into the window (the interface then draws on top). True when the
  // kept picture went in with it.
  bool EndFrame();

  // A picture's texture when a camera drew into it this frame, else 0.
  unsigned PictureTexture(const std::string& name) const { return pictures_.Texture(name, frame_); }
  // The texture of an image asset by name (loaded on first use), or 0.
  unsigned TextureFor(const Texture* texture) { return textures_.For(texture); }
  // The share of the window's size the screen picture has this frame, and its samples.
  float renderScale() const { return quality_.resolutionScale; }
  int samples() const { return quality_.samples; }
  // The benchmark's split of a frame: while on, each stage waits for the rasteriser to finish and
  // adds its wall time, in milliseconds, under its name ("main thread", "camera screen", "camera
  // mirror", "camera minimap", "shadow map", "present"), and the processor time the process spent
  // on it, the rasteriser's threads included. Off in play: the waits cost the overlap.
  void ProfileStages(bool on) { stages_.Enable(on); }
  const std::map<std::string, double>& stageMs() const { return stages_.wallMs(); }
  // Profiling: the time since the last stage ended belongs to `stage` (the window names the
  // interface's drawing so).
  void StageDone(const std::string& stage) { stages_.Done(stage); }
  const std::map<std::string, double>& stageCpuMs() const { return stages_.cpuMs(); }
  // Draw statistics of the last frame, for the benchmark.
  int drawCalls() const { return drawer_.drawCalls(); }
  int drawnObjects() const { return drawer_.drawnObjects(); }
  int drawnTriangles() const { return drawer_.drawnTriangles(); }

 private:
  // Clears the camera's part of its target, the whole target for its first camera this frame.
  void ClearView(RenderTarget& target, const Camera& cam);
  void DrawView(const GameObject& cameraObject, bool invertCulling, bool shadows);
  // After the frame's first camera, the shadow map when it is due.
  void RefreshShadowIfDue(const Scene& scene, const GameObject& cameraObject);

  Log* log_ = nullptr;
  TextureCache textures_;
  MeshSlots meshes_;
  LitPrograms lit_;
  SceneItems items_;
  SceneLighting lighting_;
  ItemDrawer drawer_{meshes_, lit_, textures_, lighting_};
  ShadowPass shadow_;
  PictureTargets pictures_;
  PresentPass present_;
  ProgramWarmUp warmUp_;
  StageClock stages_;
  unsigned long frame_ = 0;
  unsigned long gatheredFrame_ = ~0ul;
  int windowWidth_ = 1280, windowHeight_ = 720;
  std::vector<PixelBox> covered_;  // this frame's, kept between frames
  unsigned kept_ = 0;
  const std::vector<PixelBox>* keptBoxes_ = nullptr;
  QualitySettings quality_{true, 4, 1};  // the level's settings, within this frame's budget
  RenderBudget budget_;
};

}  // namespace ll
