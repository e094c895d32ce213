// The window backend's renderer: draws each camera of the scene with OpenGL 3.3 core (shaders
// GLES 3.0 accepts too). Primitive meshes live in one buffer each and are drawn instanced, one
// draw per mesh and texture; cameras aimed at a picture ("mirror", "minimap") draw into a texture
// the interface shows; the sun casts a shadow map at quality level 2.
#pragma once

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/render_parts.h"
#include "platform/render/figure.h"
#include "platform/render/render_backend.h"
#include "platform/render/uncovered_boxes.h"
#include "platform/window/frame_governor.h"
#include "platform/window/gl_api.h"
#include "platform/window/shaders.h"

namespace ll {

class Log;
struct Camera;
struct Material;
struct Texture;

// What each quality level costs: 0 for slow devices, 2 the full picture.
struct QualitySettings {
  bool shadows;
  int samples;            // multisampling of the screen picture (0: none)
  float resolutionScale;  // of the screen picture against the window
};
QualitySettings QualityFor(int level);

// Sky, ambient and fog colours for a sun whose light travels along `sunDirection`: day colours
// while it is high, dusk near the horizon, night below it.
struct SkyColors {
  Vec3 sky, ambient, fog;
};
SkyColors SkyFor(const Vec3& sunDirection, float sunIntensity);

class GlRenderer : public RenderBackend {
 public:
  // Needs a current context; textures are read from `dataDir`. Returns an error text, or "".
  std::string Init(const std::string& dataDir, Log* log, bool es);
  ~GlRenderer() override;

  // Starts a frame drawn into a window of that many pixels at that quality level, spending what
  // `budget` allows within it.
  void BeginFrame(int drawableWidth, int drawableHeight, int qualityLevel, const RenderBudget& budget = {});
  // Matches each camera's aspect to the place it draws into, before the engine's camera stage.
  void FitCameras(const Scene& scene) const;
  void RenderCamera(const Scene& scene, const GameObject& camera, bool invertCulling) override;
  // The boxes of the window (its pixels, from the top left) that the interface draws over this
  // frame with nothing showing through: putting the screen picture into the window leaves them.
  void CoverWithInterface(const std::vector<PixelBox>& opaque) { covered_ = opaque; }
  // Puts the screen picture into the window (the interface then draws on top).
  void EndFrame();

  // A picture's texture when a camera drew into it this frame, else 0.
  unsigned PictureTexture(const std::string& name) const;
  // The texture of an image asset by name (loaded on first use), or 0.
  unsigned TextureFor(const Texture* texture);
  // The share of the window's size the screen picture has this frame, and its samples.
  float renderScale() const { return quality_.resolutionScale; }
  int samples() const { return quality_.samples; }
  // The benchmark's split of a frame: while on, each stage waits for the rasteriser to finish and
  // adds its wall time, in milliseconds, under its name ("main thread", "camera screen", "camera
  // mirror", "camera minimap", "shadow map", "present"), and the processor time the process spent
  // on it, the rasteriser's threads included. Off in play: the waits cost the overlap.
  void ProfileStages(bool on) { profiling_ = on; }
  const std::map<std::string, double>& stageMs() const { return stageMs_; }
  // Profiling: the time since the last stage ended belongs to `stage` (the window names the
  // interface's drawing so).
  void StageDone(const std::string& stage);
  const std::map<std::string, double>& stageCpuMs() const { return stageCpuMs_; }
  // Draw statistics of the last frame, for the benchmark.
  int drawCalls() const { return drawCalls_; }
  int drawnObjects() const { return drawnObjects_; }
  int drawnTriangles() const { return drawnTriangles_; }

 private:
  struct MeshSlot {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  struct Item {  // one visible renderer this frame
    Mat4 model;
    Vec3 centre;
    float radius;
    int mesh;
    const Material* material;
    bool castsShadow;
    Mat4 box;  // draws the unit cube around the mesh: for bounds and lamp reach
    int layer;
    float opacity;  // the renderer's own, times the material's alpha
  };
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;  // color: a texture (multisampled for such a screen) or a renderbuffer
    int width = 0, height = 0, samples = 0;
    bool isTexture = true;
    GLuint resolveFbo = 0, resolveColor = 0;  // multisampled screen pictures resolve here
    unsigned long drawnFrame = 0;
    unsigned long refreshFrames = 1;  // how long its last picture stands
  };
  struct LitProgram {  // one lit variant and where its uniforms are
    GLuint id = 0;
    GLint viewProj = -1, lightViewProj = -1, sunDir = -1, sunColor = -1, ambient = -1, fogColor = -1, fogPerMetre = -1,
          depthRow = -1, pointCount = -1, pointPos = -1, pointColor = -1, pointSpot = -1, texture = -1, shadowMap = -1;
  };
  struct Lighting {
    Vec3 sunDir{0, -1, 0}, sunColor{0};
    SkyColors sky;
    std::vector<Vec4> pointPos;  // position, range
    std::vector<Vec3> pointColor;
    std::vector<Vec4> pointSpot;  // the cone's terms (see the lit shader); a point light's reach all round
    std::vector<Vec4> pointCone;  // a spot light's direction and the cosine of its half-width, for culling
  };

  void GatherItems(const Scene& scene);
  // A person's parts, posed, as items.
  void GatherFigure(const MeshRenderer& renderer, const Mat4& model);
  // The sun, the sky, and the lamps nearest `eye` whose reach `viewProj` can see.
  void GatherLights(const Scene& scene, const Vec3& eye, const Mat4& viewProj);
  void RenderShadowMap(const Scene& scene, const GameObject& camera);
  struct DrawPass {
    bool shadow = false;                  // the sun's depth pass, with its program bound
    int litFeatures = 0;                  // otherwise each batch takes these lit features (the shadow lookup only
                                          // within the map's square) plus its texture and lamps
    unsigned layers = 1u << kWorldLayer;  // the renderers' layers drawn
  };
  // Draws the gathered items `viewProj` can see, from `eye`, nearest first, far round things with
  // their far meshes.
  void DrawItems(const Mat4& viewProj, const Vec3& eye, const DrawPass& pass);
  // Sets the camera's uniforms in the lit variants with `litFeatures`, textured or not.
  void SetLitUniforms(const Camera& cam, const Mat4& viewProj, int litFeatures);
  bool AnyLampReaches(const Item& item) const;
  // Whether the item reaches into the shadow map's box; beyond it the lookup finds only light.
  bool ShadowMayFallOn(const Item& item) const;
  Target& TargetFor(const std::string& name);
  // Puts this frame's screen picture into the window: resolved, scaled, or drawn there already.
  void Present();
  // Draws `texture` (of that kind) over the whole framebuffer `fbo` of that size with the program
  // in use, and leaves the window's framebuffer bound.
  void DrawPicture(GLenum kind, GLuint texture, GLuint fbo, int width, int height);
  // Where multisampled textures are missing (GLES 3.0): resolves the renderbuffer picture by a
  // blit, straight into the window when it has the window's size (then true), else into its plain
  // picture (false).
  bool ResolveByBlit(const Target& t, bool sameSize);
  // The size a camera's target has at full render scale.
  Vec2 PictureSizeOf(const std::string& target) const;
  void ResizeTarget(Target& t, int width, int height, int samples, bool isTexture);
  void FreeTarget(Target& t);
  GLuint Compile(bool es, int kind, int litFeatures);
  // A software rasteriser builds a program's code for a kind of picture on its first draw there,
  // and that frame stalls: one such first draw a frame into tiny pictures of each kind, until each
  // lit program has been drawn in each, moves the stalls out of the first seconds of driving.
  void WarmUpNext();
  // A mesh in buffers of its own, set up for instanced drawing.
  MeshSlot MakeMeshSlot(const MeshData& data, GLenum usage);
  // The mesh slot of a dynamic mesh, its buffers brought up to its version; -1 when none is free.
  int DynamicSlot(const std::shared_ptr<DynamicMesh>& mesh);

  Log* log_ = nullptr;
  std::string dataDir_;
  std::vector<MeshSlot> meshes_;
  std::map<std::string, int> meshIndex_;
  size_t primitiveSlots_ = 0;  // the primitive meshes come first in meshes_, dynamic ones after
  struct DynamicUpload {
    std::weak_ptr<DynamicMesh> owner;
    unsigned version;
    int slot;
  };
  std::vector<DynamicUpload> dynamic_;
  GLuint instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  LitProgram lit_[kLitVariants];
  GLuint depthProgram_ = 0;
  GLuint presentProgram_[2] = {0, 0};  // plain and multisampled screen pictures (0: not here)
  GLint presentSamples_ = -1;
  GLuint upscaleProgram_ = 0;  // a smaller screen picture to the window's size, edges kept sharp
  GLint upscaleSize_ = -1;
  GLuint emptyVao_ = 0;
  GLint depthViewProj_ = -1;
  std::map<const Texture*, GLuint> textures_;
  std::map<std::string, Target> targets_;
  Target window_{0, 0, 0, 0, 0, 0, false};  // the window's own framebuffer, when the screen needs no picture
  bool directResolve_ = true;               // a multisampled screen picture may resolve straight into the window
  Target shadow_;
  Mat4 lightViewProj_{1};
  bool shadowReady_ = false;       // the shadow pass ran this frame
  bool shadowDrawn_ = false;       // and drew a sun's shadows
  unsigned long shadowFrame_ = 0;  // the frame the shadow map was last drawn in
  bool shadowSupported_ = true;

  struct DrawEntry {  // one item a pass draws
    uint64_t key;
    float order;  // within a batch (see kLampsBit)
    size_t item;
  };
  struct NearLamp {  // a point or spot light on, by its distance from the camera
    float distance;
    Vec4 pos;
    Vec3 color;
    Vec4 spot, cone;
  };
  std::vector<Item> items_;
  FigureParts figureParts_;            // kept between figures, so a frame allocates nothing for them
  std::array<int, 3> figureMeshes_{};  // the mesh slots of the figures' box, sphere and capsule
  std::vector<NearLamp> nearLamps_;    // kept between cameras, like visible_
  std::vector<DrawEntry> visible_;     // kept between passes, so a frame allocates nothing for it
  std::vector<float> instanceData_;
  Lighting lighting_;
  unsigned long frame_ = 0;
  unsigned long gatheredFrame_ = ~0ul;
  int windowWidth_ = 1280, windowHeight_ = 720;
  std::vector<PixelBox> covered_, uncovered_;  // this frame's, kept between frames
  QualitySettings quality_{true, 4, 1};        // the level's settings, within this frame's budget
  RenderBudget budget_;
  int drawCalls_ = 0, drawnObjects_ = 0, drawnTriangles_ = 0;
  int warmed_ = 0;  // warm-up draws made
  Target warmPlain_, warmMultisampled_;
  bool profiling_ = false;
  std::map<std::string, double> stageMs_, stageCpuMs_;
  std::chrono::steady_clock::time_point stageStart_;
  double stageCpuStart_ = 0;
};

}  // namespace ll
