// The OpenGL renderer. Index: quality and sky tables; set-up (programs, meshes, targets); the
// frame (gather, shadow pass, cameras, blit to the window); textures.
#include "platform/window/gl_renderer.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/log.h"
#include "platform/core/process_time.h"
#include "platform/core/scene.h"
#include "platform/render/figure.h"
#include "platform/render/frustum.h"
#include "platform/render/mip_chain.h"
#include "platform/render/primitive_meshes.h"

namespace ll {

namespace {

// Picture sizes in pixels at full render scale, by name; other pictures get kDefaultPicture and
// are drawn every frame. The mirror and the map are redrawn every other frame (every fourth when
// the frame is over its budget), on different frames, so a frame pays for one of them: at 60
// frames a second the eye does not see them a frame behind.
struct PictureSize {
  const char* name;
  int width, height;
  unsigned long phase;
};
// The city map takes the minimap's turns: the minimap is off while the map is open.
constexpr PictureSize kPictures[] = {{"mirror", 512, 160, 0}, {"minimap", 320, 320, 1}, {"citymap", 740, 488, 1}};
constexpr int kDefaultPicture = 512;
constexpr int kShadowMapSize = 768;
// The sun's shadow map is redrawn every other frame (RenderBudget), after the first camera (see
// RenderCamera): a moving vehicle's shadow is one or two frames old (25 to 50 cm behind at
// 50 km/h); the still city's shadows stay where they are. Its turn comes two frames after the
// mirror's, between the pictures' turns (kPictures' phases).
constexpr unsigned long kShadowPhase = 2;
// The shadow map's square: 90 m across (12 cm a texel), its centre 15 m ahead of the player where
// the camera looks, so it reaches 60 m ahead and 30 m behind (the mirror's view).
constexpr float kShadowHalfExtent = 45;
constexpr float kShadowLead = 15;
constexpr float kShadowDepth = 300;
constexpr float kFogPerMetre = 0.0025f;  // a quarter of the way to the fog colour at 100 m
constexpr int kInstanceFloats = 24;      // model matrix, colour, emission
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
constexpr GLuint kFirstInstanceAttribute = 3;

const Vec3 kDaySky(0.55f, 0.72f, 0.95f), kNightSky(0.02f, 0.03f, 0.08f), kDuskSky(0.85f, 0.5f, 0.35f);
// The night keeps a floor of moonlight, so roads, kerbs and buildings stay readable at midnight;
// the map's picture keeps a higher one, since it is read rather than looked at.
const Vec3 kDayAmbient(0.38f, 0.40f, 0.45f), kNightAmbient(0.24f, 0.26f, 0.36f), kMapAmbientFloor(0.3f, 0.32f, 0.36f);

const PictureSize* PictureFor(const std::string& target) {
  for (const auto& p : kPictures)
    if (target == p.name) return &p;
  return nullptr;
}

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

QualitySettings QualityFor(int level) {
  // On a software rasteriser each sample costs nearly a pixel, so the top level takes two, not four.
  if (level <= 0) return {false, 0, 0.75f};
  if (level == 1) return {false, 0, 1.0f};
  return {true, 2, 1.0f};
}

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

// --- Set-up

GLuint GlRenderer::Compile(bool es, int kind, int litFeatures) {
  auto stage = [&](GLenum type, bool vertex) -> GLuint {
    std::string text = ShaderSource(ShaderProgramKind(kind), vertex, es, litFeatures);
    const char* src = text.c_str();
    GLuint s = gl::CreateShader(type);
    gl::ShaderSource(s, 1, &src, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char info[2048] = {};
      gl::GetShaderInfoLog(s, sizeof info, nullptr, info);
      if (log_) log_->Error(std::string("shader did not compile: ") + info);
      gl::DeleteShader(s);
      return 0;
    }
    return s;
  };
  GLuint vs = stage(GL_VERTEX_SHADER, true), fs = stage(GL_FRAGMENT_SHADER, false);
  if (!vs || !fs) return 0;
  GLuint p = gl::CreateProgram();
  gl::AttachShader(p, vs);
  gl::AttachShader(p, fs);
  gl::LinkProgram(p);
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = 0;
  gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    gl::GetProgramInfoLog(p, sizeof info, nullptr, info);
    if (log_) log_->Error(std::string("shader program did not link: ") + info);
    gl::DeleteProgram(p);
    return 0;
  }
  return p;
}

GlRenderer::MeshSlot GlRenderer::MakeMeshSlot(const MeshData& data, GLenum usage) {
  MeshSlot m;
  gl::GenVertexArrays(1, &m.vao);
  gl::BindVertexArray(m.vao);
  gl::GenBuffers(1, &m.vbo);
  gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(), usage);
  gl::GenBuffers(1, &m.ibo);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
                 usage);
  m.indexCount = GLsizei(data.indices.size());
  const GLsizei stride = sizeof(MeshVertex);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, position));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, normal));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, uv));
  for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + 6; ++a) {
    gl::EnableVertexAttribArray(a);
    gl::VertexAttribDivisor(a, 1);
  }
  gl::BindVertexArray(0);
  return m;
}

int GlRenderer::DynamicSlot(const std::shared_ptr<DynamicMesh>& mesh) {
  DynamicUpload* upload = nullptr;
  for (DynamicUpload& u : dynamic_)
    if (u.owner.lock() == mesh) upload = &u;
  if (!upload)
    for (DynamicUpload& u : dynamic_)
      if (u.owner.expired()) upload = &u, u.version = ~0u;  // a mesh gone: its slot is taken again
  if (!upload) {
    // The sort key holds a slot in 8 bits.
    if (meshes_.size() >= 255) return -1;
    meshes_.push_back(MakeMeshSlot(MeshData{}, GL_DYNAMIC_DRAW));
    dynamic_.push_back({mesh, ~0u, int(meshes_.size()) - 1});
    upload = &dynamic_.back();
  }
  upload->owner = mesh;
  if (upload->version != mesh->version) {
    MeshSlot& m = meshes_[size_t(upload->slot)];
    gl::BindVertexArray(m.vao);  // the index buffer's binding belongs to it
    gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->data.vertices.size() * sizeof(MeshVertex)),
                   mesh->data.vertices.data(), GL_DYNAMIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->data.indices.size() * sizeof(uint32_t)),
                   mesh->data.indices.data(), GL_DYNAMIC_DRAW);
    m.indexCount = GLsizei(mesh->data.indices.size());
    gl::BindVertexArray(0);
    upload->version = mesh->version;
  }
  return upload->slot;
}

std::string GlRenderer::Init(const std::string& dataDir, Log* log, bool es) {
  log_ = log;
  dataDir_ = dataDir;
  if (std::string missing = gl::Load(); !missing.empty()) return "the OpenGL context lacks " + missing;
  for (int features = 0; features < kLitVariants; ++features) {
    LitProgram& p = lit_[features];
    p.id = Compile(es, int(ShaderProgramKind::Lit), features);
    if (!p.id) return "the shaders did not build (see the log)";
    auto at = [&](const char* name) { return gl::GetUniformLocation(p.id, name); };
    p.viewProj = at("uViewProj"), p.lightViewProj = at("uLightViewProj"), p.sunDir = at("uSunDir");
    p.sunColor = at("uSunColor"), p.ambient = at("uAmbient"), p.fogColor = at("uFogColor");
    p.fogPerMetre = at("uFogPerMetre"), p.depthRow = at("uDepthRow"), p.pointCount = at("uPointCount");
    p.pointPos = at("uPointPos"), p.pointSpot = at("uPointSpot");
    p.pointColor = at("uPointColor"), p.texture = at("uTexture"), p.shadowMap = at("uShadowMap");
  }
  depthProgram_ = Compile(es, int(ShaderProgramKind::ShadowDepth), 0);
  if (!depthProgram_) return "the shaders did not build (see the log)";
  // Screen pictures reach the window through a full-window draw the rasteriser's threads share; a
  // context without multisampled textures (GLES 3.0) copies multisampled ones with a blit instead.
  presentProgram_[0] = Compile(es, int(ShaderProgramKind::Present), 0);
  if (!es && gl::TexImage2DMultisample)
    presentProgram_[1] = Compile(es, int(ShaderProgramKind::PresentMultisampled), 0);
  upscaleProgram_ = Compile(es, int(ShaderProgramKind::Upscale), 0);
  if (!presentProgram_[0] || !upscaleProgram_) return "the shaders did not build (see the log)";
  for (GLuint program : {presentProgram_[0], presentProgram_[1], upscaleProgram_})
    if (program) {
      gl::UseProgram(program);
      gl::Uniform1i(gl::GetUniformLocation(program, "uPicture"), 0);
    }
  upscaleSize_ = gl::GetUniformLocation(upscaleProgram_, "uSize");
  presentSamples_ = presentProgram_[1] ? gl::GetUniformLocation(presentProgram_[1], "uSamples") : -1;
  gl::UseProgram(0);
  gl::GenVertexArrays(1, &emptyVao_);
  depthViewProj_ = gl::GetUniformLocation(depthProgram_, "uViewProj");

  gl::GenBuffers(1, &instanceVbo_);
  // The near meshes in the names' order, then the far ones in the same order.
  for (MeshDetail detail : {MeshDetail::Near, MeshDetail::Far})
    for (const std::string& name : PrimitiveMeshNames()) {
      if (detail == MeshDetail::Near) meshIndex_[name] = int(meshes_.size());
      meshes_.push_back(MakeMeshSlot(BuildPrimitiveMesh(name, detail), GL_STATIC_DRAW));
    }
  primitiveSlots_ = meshes_.size();
  for (FigureMesh m : {FigureMesh::Box, FigureMesh::Sphere, FigureMesh::Capsule})
    figureMeshes_[size_t(m)] = meshIndex_[FigureMeshName(m)];
  gl::BindVertexArray(0);

  // The shadow map: depth only, compared as it is sampled, the four nearest texels blended.
  glGenTextures(1, &shadow_.depth);
  glBindTexture(GL_TEXTURE_2D, shadow_.depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl::GenFramebuffers(1, &shadow_.fbo);
  gl::BindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_.depth, 0);
  GLenum none = GL_NONE;
  gl::DrawBuffers(1, &none);
  gl::ReadBuffer(GL_NONE);
  shadow_.width = shadow_.height = kShadowMapSize;
  bool shadowOk = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!shadowOk && log_) log_->Warning("the shadow map is not supported here; drawing without shadows");
  shadowSupported_ = shadowOk;
  return "";
}

GlRenderer::~GlRenderer() {
  if (!lit_[0].id) return;  // never initialised: no context to free in
  for (auto& m : meshes_) {
    gl::DeleteVertexArrays(1, &m.vao);
    gl::DeleteBuffers(1, &m.vbo);
    gl::DeleteBuffers(1, &m.ibo);
  }
  gl::DeleteBuffers(1, &instanceVbo_);
  for (auto& [name, t] : targets_) FreeTarget(t);
  gl::DeleteFramebuffers(1, &shadow_.fbo);
  glDeleteTextures(1, &shadow_.depth);
  for (auto& [tex, id] : textures_) glDeleteTextures(1, &id);
  for (auto& p : lit_)
    if (p.id) gl::DeleteProgram(p.id);
  if (depthProgram_) gl::DeleteProgram(depthProgram_);
  for (GLuint p : {presentProgram_[0], presentProgram_[1], upscaleProgram_})
    if (p) gl::DeleteProgram(p);
  if (emptyVao_) gl::DeleteVertexArrays(1, &emptyVao_);
}

void GlRenderer::FreeTarget(Target& t) {
  if (t.fbo) gl::DeleteFramebuffers(1, &t.fbo);
  if (t.isTexture)
    glDeleteTextures(1, &t.color);
  else
    gl::DeleteRenderbuffers(1, &t.color);
  if (t.depth) gl::DeleteRenderbuffers(1, &t.depth);
  if (t.resolveFbo) gl::DeleteFramebuffers(1, &t.resolveFbo);
  if (t.resolveColor) glDeleteTextures(1, &t.resolveColor);
  t = Target{};
}

void GlRenderer::ResizeTarget(Target& t, int width, int height, int samples, bool isTexture) {
  if (t.fbo && t.width == width && t.height == height && t.samples == samples) return;
  unsigned long drawn = t.drawnFrame;
  FreeTarget(t);
  t.width = width, t.height = height, t.samples = samples, t.isTexture = isTexture, t.drawnFrame = drawn;
  gl::GenFramebuffers(1, &t.fbo);
  gl::BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  auto colorTexture = [&](GLuint& tex) {
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  };
  if (isTexture && samples > 0) {
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, t.color);
    gl::TexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, width, height, GL_TRUE);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, t.color, 0);
  } else if (isTexture) {
    colorTexture(t.color);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  } else {
    gl::GenRenderbuffers(1, &t.color);
    gl::BindRenderbuffer(GL_RENDERBUFFER, t.color);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  }
  gl::GenRenderbuffers(1, &t.depth);
  gl::BindRenderbuffer(GL_RENDERBUFFER, t.depth);
  gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (samples > 0) {
    // A multisampled picture is resolved into a plain one of the same size before it is scaled.
    gl::GenFramebuffers(1, &t.resolveFbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, t.resolveFbo);
    colorTexture(t.resolveColor);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.resolveColor, 0);
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

Vec2 GlRenderer::PictureSizeOf(const std::string& target) const {
  if (target == "screen") return {float(windowWidth_), float(windowHeight_)};
  const PictureSize* p = PictureFor(target);
  return p ? Vec2(float(p->width), float(p->height)) : Vec2(float(kDefaultPicture));
}

GlRenderer::Target& GlRenderer::TargetFor(const std::string& name) {
  if (name == "screen" && quality_.samples == 0 && quality_.resolutionScale == 1.0f) {
    // Nothing to resolve or scale: the cameras draw straight into the window.
    if (auto it = targets_.find(name); it != targets_.end()) FreeTarget(it->second), targets_.erase(it);
    window_.width = windowWidth_, window_.height = windowHeight_;
    return window_;
  }
  Target& t = targets_[name];
  if (name == "screen") {
    int w = std::max(1, int(float(windowWidth_) * quality_.resolutionScale));
    int h = std::max(1, int(float(windowHeight_) * quality_.resolutionScale));
    bool drawnToWindow = presentProgram_[quality_.samples > 0 ? 1 : 0] != 0;
    ResizeTarget(t, w, h, quality_.samples, drawnToWindow);
    return t;
  }
  // The mirror and the map follow the render scale too; other pictures keep their size.
  Vec2 size = PictureSizeOf(name) * (PictureFor(name) ? quality_.resolutionScale : 1.0f);
  ResizeTarget(t, std::max(1, int(size.x)), std::max(1, int(size.y)), 0, true);
  return t;
}

// --- The frame

void GlRenderer::WarmUpNext() {
  // Each lit program into a plain and a multisampled picture, solid and see-through.
  constexpr int kWarmDraws = kLitVariants * 2 * 2;
  if (warmed_ >= kWarmDraws) return;
  const int i = warmed_++;
  const int features = i % kLitVariants;
  const bool multisampled = (i / kLitVariants) % 2 == 1, blended = i / (kLitVariants * 2) == 1;
  Target& t = multisampled ? warmMultisampled_ : warmPlain_;
  ResizeTarget(t, 4, 4, multisampled && presentProgram_[1] ? QualityFor(2).samples : 0, presentProgram_[1] != 0);
  if (warmed_ == 1) {  // one instance to draw: the identity, white
    float one[kInstanceFloats] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 1};
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    if (instanceCapacity_ < sizeof one) {
      instanceCapacity_ = sizeof one;
      gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, sizeof one, one);
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glViewport(0, 0, t.width, t.height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  if (blended) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  gl::UseProgram(lit_[features].id);
  const MeshSlot& mesh = meshes_[0];
  gl::BindVertexArray(mesh.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (GLuint a = 0; a < 6; ++a)
    gl::VertexAttribPointer(kFirstInstanceAttribute + a, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                            (void*)(a * 4 * sizeof(float)));
  gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, 1);
  gl::BindVertexArray(0);
  glDisable(GL_BLEND);
  gl::UseProgram(0);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (warmed_ == kWarmDraws) FreeTarget(warmPlain_), FreeTarget(warmMultisampled_);
}

void GlRenderer::BeginFrame(int drawableWidth, int drawableHeight, int qualityLevel, const RenderBudget& budget) {
  // From the second frame on (the first shows as soon as it can), one program a frame.
  if (frame_ > 0) WarmUpNext();
  ++frame_;
  covered_.clear();  // the interface tells this frame's
  windowWidth_ = std::max(1, drawableWidth);
  windowHeight_ = std::max(1, drawableHeight);
  quality_ = QualityFor(qualityLevel);
  if (!shadowSupported_) quality_.shadows = false;
  // The budget spends at most what the level allows: a level's own scale is its ceiling.
  budget_ = budget;
  quality_.resolutionScale =
      std::min(quality_.resolutionScale, std::clamp(budget.scale, kMinRenderScale / 100.0f, 1.0f));
  if (!budget.multisampling) quality_.samples = 0;
  shadowReady_ = false;
  drawCalls_ = drawnObjects_ = drawnTriangles_ = 0;
  if (profiling_) stageStart_ = std::chrono::steady_clock::now(), stageCpuStart_ = ProcessCpuMs();
}

void GlRenderer::StageDone(const std::string& stage) {
  if (!profiling_) return;
  glFinish();
  auto now = std::chrono::steady_clock::now();
  stageMs_[stage] += std::chrono::duration<double, std::milli>(now - stageStart_).count();
  stageStart_ = now;
  double cpu = ProcessCpuMs();
  stageCpuMs_[stage] += cpu - stageCpuStart_;
  stageCpuStart_ = cpu;
}

void GlRenderer::FitCameras(const Scene& scene) const {
  for (auto& o : scene.objects()) {
    if (!o->camera) continue;
    Camera& c = *o->camera;
    Vec2 size = PictureSizeOf(c.target);
    float vh = size.y * c.viewport.w;
    if (vh > 0 && c.viewport.z > 0) c.aspect = size.x * c.viewport.z / vh;
  }
}

void GlRenderer::GatherFigure(const MeshRenderer& r, const Mat4& model) {
  // Each part is an item like any other, so people are drawn in the same batches as the city.
  PoseFigure(*r.figure, figureParts_);
  for (const FigurePart& part : figureParts_) {
    Item item;
    item.model = model * part.local;
    item.box = item.model;
    item.mesh = figureMeshes_[size_t(part.mesh)];
    BoundingSphere(item.box, item.centre, item.radius);
    item.material = part.material;
    item.castsShadow = r.shadowMode == 1;
    item.layer = r.layer;
    items_.push_back(item);
  }
}

void GlRenderer::GatherItems(const Scene& scene) {
  items_.clear();
  for (auto& o : scene.objects()) {
    if (!o->renderer || !o->renderer->visible || !o->activeInHierarchy()) continue;
    const MeshRenderer& r = *o->renderer;
    if (r.figure) {
      GatherFigure(r, o->LocalToWorld() * glm::translate(Mat4(1), r.offset) * glm::scale(Mat4(1), r.size));
      continue;
    }
    Item item;
    item.model = o->LocalToWorld() * glm::translate(Mat4(1), r.offset) * glm::scale(Mat4(1), r.size);
    item.box = item.model;
    if (r.dynamic) {
      // Its own vertices: the box that bounds them, in place of the unit cube.
      if (r.dynamic->data.indices.empty() || (item.mesh = DynamicSlot(r.dynamic)) < 0) continue;
      Vec3 extent = glm::max(r.dynamic->high - r.dynamic->low, Vec3(0.01f));
      item.box =
          item.model * glm::translate(Mat4(1), (r.dynamic->low + r.dynamic->high) * 0.5f) * glm::scale(Mat4(1), extent);
    } else {
      auto it = meshIndex_.find(r.mesh);
      item.mesh = it == meshIndex_.end() ? 0 : it->second;
    }
    BoundingSphere(item.box, item.centre, item.radius);
    item.material = r.material;
    item.castsShadow = r.shadowMode == 1;
    item.layer = r.layer;
    item.opacity = std::clamp(r.opacity, 0.0f, 1.0f);
    items_.push_back(item);
  }
  gatheredFrame_ = frame_;
}

void GlRenderer::GatherLights(const Scene& scene, const Vec3& eye, const Mat4& viewProj) {
  Frustum frustum(viewProj);
  Lighting& l = lighting_;
  l.sunColor = Vec3(0);
  l.sunDir = glm::normalize(Vec3(0.3f, -1, 0.2f));
  float sunIntensity = 0;
  std::vector<NearLamp>& points = nearLamps_;
  points.clear();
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
      points.push_back(lamp);
    }
  }
  // Below the horizon the sun lights nothing; the sky and ambient follow it down.
  if (l.sunDir.y > 0) l.sunColor = Vec3(0);
  l.sky = SkyFor(l.sunDir, haveSun ? sunIntensity : 0.0f);
  std::sort(points.begin(), points.end(), [](const NearLamp& a, const NearLamp& b) { return a.distance < b.distance; });
  if (points.size() > size_t(kMaxPointLights)) points.resize(kMaxPointLights);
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

bool GlRenderer::ShadowMayFallOn(const Item& item) const {
  // The sun's view is orthographic: its square is -1..1 in x and y, its depth -1..1 in z.
  Vec3 p = Vec3(lightViewProj_ * Vec4(item.centre, 1));
  float across = 1 + item.radius / kShadowHalfExtent, deep = 1 + item.radius / (kShadowDepth / 2);
  return std::fabs(p.x) <= across && std::fabs(p.y) <= across && std::fabs(p.z) <= deep;
}

bool GlRenderer::AnyLampReaches(const Item& item) const {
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

void GlRenderer::DrawItems(const Mat4& viewProj, const Vec3& eye, const DrawPass& pass) {
  const bool shadowPass = pass.shadow, lit = !pass.shadow;
  const int litFeatures = pass.litFeatures;
  Frustum frustum(viewProj);
  std::vector<DrawEntry>& visible = visible_;
  visible.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (shadowPass && !it.castsShadow) continue;
    if (!(pass.layers & (1u << it.layer))) continue;
    if (!frustum.MayContain(it.centre, it.radius)) continue;
    uint64_t texture = lit && it.material ? TextureFor(it.material->texture) : 0;
    bool transparent = lit && ((it.material && it.material->color.a < 0.999f) || it.opacity < 0.999f);
    bool lamps = lit && AnyLampReaches(it);
    bool shadowed = (litFeatures & kLitShadowed) && ShadowMayFallOn(it);
    bool large = !transparent && it.radius > kLargeRadius;
    float centreDistance = glm::length(it.centre - eye), distance = centreDistance - it.radius;
    bool far =
        size_t(it.mesh) < primitiveSlots_ && it.radius * quality_.resolutionScale < kFarDetailRatio * centreDistance;
    int mesh = it.mesh + (far ? int(PrimitiveMeshNames().size()) : 0);
    uint64_t key = (uint64_t(transparent) << kTransparentBit) | (uint64_t(large) << kLargeBit) |
                   (uint64_t(shadowed) << kShadowedBit) | (uint64_t(lamps) << kLampsBit) | (texture << 8) |
                   uint64_t(mesh);
    visible.push_back({key, transparent ? -distance : large ? it.radius : distance, i});
  }
  std::sort(visible.begin(), visible.end(),
            [](const DrawEntry& a, const DrawEntry& b) { return a.key != b.key ? a.key < b.key : a.order < b.order; });
  instanceData_.resize(visible.size() * kInstanceFloats);
  for (size_t n = 0; n < visible.size(); ++n) {
    const Item& it = items_[visible[n].item];
    float* d = &instanceData_[n * kInstanceFloats];
    const float* m = &it.model[0][0];
    std::copy(m, m + 16, d);
    Color color = it.material ? it.material->color : Color(1);
    color.a *= it.opacity;
    Color emission = it.material ? it.material->emission : Color(0, 0, 0, 1);
    std::copy(&color[0], &color[0] + 4, d + 16);
    std::copy(&emission[0], &emission[0] + 4, d + 20);
  }
  drawnObjects_ += int(visible.size());
  if (visible.empty()) return;
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  size_t bytes = instanceData_.size() * sizeof(float);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = bytes * 2;
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instanceData_.data());
  const GLsizei stride = kInstanceFloats * sizeof(float);
  GLuint program = 0;
  for (size_t start = 0; start < visible.size();) {
    size_t end = start;
    while (end < visible.size() && visible[end].key == visible[start].key) ++end;
    const MeshSlot& mesh = meshes_[size_t(visible[start].key & 0xff)];
    gl::BindVertexArray(mesh.vao);
    for (GLuint a = 0; a < 6; ++a)
      gl::VertexAttribPointer(kFirstInstanceAttribute + a, 4, GL_FLOAT, GL_FALSE, stride,
                              (void*)((start * kInstanceFloats + a * 4) * sizeof(float)));
    if (lit) {
      uint64_t key = visible[start].key;
      GLuint texture = GLuint((key >> 8) & 0xffffffffull);
      bool transparent = (key >> kTransparentBit) & 1;
      int features = (litFeatures & ~kLitShadowed) | (texture ? kLitTextured : 0) |
                     ((key >> kLampsBit) & 1 ? kLitLamps : 0) | ((key >> kShadowedBit) & 1 ? kLitShadowed : 0);
      GLuint wanted = lit_[features].id;
      if (wanted != program) gl::UseProgram(program = wanted);
      if (texture) {
        gl::ActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
      }
      if (transparent) {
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

void GlRenderer::RenderShadowMap(const Scene& scene, const GameObject& camera) {
  if (lighting_.sunColor == Vec3(0)) return;  // no sun up, nothing to shade
  const GameObject* player = scene.FindWithTag(kPlayerTag);
  Vec3 centre = player ? player->position() : camera.position();
  Vec3 ahead = camera.forward();
  ahead.y = 0;
  if (glm::length(ahead) > 0.1f) centre += glm::normalize(ahead) * kShadowLead;
  Vec3 dir = lighting_.sunDir;
  Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Mat4 view = glm::lookAt(centre - dir * (kShadowDepth / 2), centre, up);
  Mat4 proj =
      glm::ortho(-kShadowHalfExtent, kShadowHalfExtent, -kShadowHalfExtent, kShadowHalfExtent, 1.0f, kShadowDepth);
  lightViewProj_ = proj * view;
  gl::BindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_DEPTH_BUFFER_BIT);
  // The outermost texels stay clear: a lookup beyond the square clamps onto them and finds light.
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 1, kShadowMapSize - 2, kShadowMapSize - 2);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  gl::UseProgram(depthProgram_);
  gl::UniformMatrix4fv(depthViewProj_, 1, GL_FALSE, &lightViewProj_[0][0]);
  DrawItems(lightViewProj_, centre, {.shadow = true});
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
  shadowDrawn_ = true;
}

void GlRenderer::RenderCamera(const Scene& scene, const GameObject& cameraObject, bool invertCulling) {
  const Camera& cam = *cameraObject.camera;
  if (const PictureSize* p = PictureFor(cam.target)) {
    auto it = targets_.find(cam.target);
    // Not its turn, and last turn's picture is still fresh: it stands.
    unsigned long refresh = budget_.pictureRefreshFrames;
    if (it != targets_.end() && it->second.drawnFrame != frame_ && frame_ - it->second.drawnFrame < refresh &&
        (frame_ + p->phase) % refresh != 0)
      return;
  }
  StageDone("main thread");
  if (gatheredFrame_ != frame_) GatherItems(scene);
  GatherLights(scene, cameraObject.position(), cam.projection * cam.worldToCamera);
  // The map the last refresh drew, unless it is older than a refresh (shadows were off meanwhile).
  bool shadows = quality_.shadows && shadowDrawn_ && frame_ - shadowFrame_ <= budget_.shadowRefreshFrames;

  Target& target = TargetFor(cam.target);
  gl::BindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  int x = int(cam.viewport.x * float(target.width)), y = int(cam.viewport.y * float(target.height));
  int w = std::max(1, int(cam.viewport.z * float(target.width))),
      h = std::max(1, int(cam.viewport.w * float(target.height)));
  const Vec3& sky = lighting_.sky.sky;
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
  target.drawnFrame = frame_;
  target.refreshFrames = PictureFor(cam.target) ? budget_.pictureRefreshFrames : 1;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The world-to-camera matrix turns the world's handedness over, so a front face (counter-clockwise
  // seen from outside) reaches the screen clockwise; a mirrored projection turns it back.
  glFrontFace(invertCulling ? GL_CCW : GL_CW);

  Mat4 viewProj = cam.projection * cam.worldToCamera;
  Vec3 eye = cameraObject.position();
  int features = shadows ? kLitShadowed : 0;
  SetLitUniforms(cam, viewProj, features);
  gl::ActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadow_.depth : 0);
  gl::ActiveTexture(GL_TEXTURE0);
  DrawItems(viewProj, eye, {.litFeatures = features, .layers = cam.layers});
  gl::ActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  gl::ActiveTexture(GL_TEXTURE0);
  glFrontFace(GL_CCW);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  StageDone("camera " + cam.target);

  // The shadow map is redrawn after the frame's first camera, for the cameras after it and the
  // next frame: the rasteriser finishes this picture while the map is prepared, and it never waits
  // for the map.
  if (quality_.shadows && !shadowReady_) {
    shadowReady_ = true;
    // Overdue, or on its turn (a frame neither picture is drawn in, when they are drawn every
    // fourth frame) with half its time gone: a slow frame pays for one of them, not two.
    const unsigned long refresh = budget_.shadowRefreshFrames, age = frame_ - shadowFrame_;
    if (!shadowDrawn_ || age >= refresh || ((frame_ + kShadowPhase) % refresh == 0 && age >= (refresh + 1) / 2)) {
      shadowDrawn_ = false;
      shadowFrame_ = frame_;
      RenderShadowMap(scene, cameraObject);
      StageDone("shadow map");
    }
  }
}

void GlRenderer::SetLitUniforms(const Camera& cam, const Mat4& viewProj, int litFeatures) {
  const Lighting& l = lighting_;
  Vec4 pointPos[kMaxPointLights] = {};
  Vec3 pointColor[kMaxPointLights] = {};
  Vec4 pointSpot[kMaxPointLights] = {};
  std::copy(l.pointPos.begin(), l.pointPos.end(), pointPos);
  std::copy(l.pointColor.begin(), l.pointColor.end(), pointColor);
  std::copy(l.pointSpot.begin(), l.pointSpot.end(), pointSpot);
  // View space looks down -z: minus its z row gives the distance in front of the camera.
  const Mat4& v = cam.worldToCamera;
  Vec4 depthRow = -Vec4(v[0][2], v[1][2], v[2][2], v[3][2]);
  Vec3 ambient = cam.target == "minimap" ? glm::max(l.sky.ambient, kMapAmbientFloor) : l.sky.ambient;
  // Every variant a draw of this camera may take: a shadowed camera draws things beyond the
  // shadow map's square without the lookup.
  for (int features = 0; features < kLitVariants; ++features) {
    if ((features & kLitShadowed) && !(litFeatures & kLitShadowed)) continue;
    const LitProgram& p = lit_[features];
    gl::UseProgram(p.id);
    gl::UniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    gl::UniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, &lightViewProj_[0][0]);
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
    gl::Uniform1i(p.texture, 0);
    gl::Uniform1i(p.shadowMap, 1);
  }
}

void GlRenderer::EndFrame() {
  StageDone("main thread");
  Present();
  StageDone("present");
}

void GlRenderer::Present() {
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowWidth_, windowHeight_);
  glDisable(GL_SCISSOR_TEST);
  if (window_.drawnFrame == frame_) return;  // the cameras drew into the window itself
  auto it = targets_.find("screen");
  if (it == targets_.end() || it->second.drawnFrame != frame_) {
    glClearColor(0.05f, 0.05f, 0.08f, 1);  // no camera on screen: only the interface shows
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  Target& t = it->second;
  bool sameSize = t.width == windowWidth_ && t.height == windowHeight_;
  if (t.isTexture && t.samples > 0 && sameSize) {
    // Each window pixel averages its own samples: one pass.
    gl::UseProgram(presentProgram_[1]);
    gl::Uniform1i(presentSamples_, t.samples);
    DrawPicture(GL_TEXTURE_2D_MULTISAMPLE, t.color, 0, windowWidth_, windowHeight_);
    return;
  }
  GLuint picture = t.color;
  if (t.samples > 0) {
    // Resolved at the picture's own size first, then scaled to the window.
    if (t.isTexture) {
      gl::UseProgram(presentProgram_[1]);
      gl::Uniform1i(presentSamples_, t.samples);
      DrawPicture(GL_TEXTURE_2D_MULTISAMPLE, t.color, t.resolveFbo, t.width, t.height);
    } else if (ResolveByBlit(t, sameSize)) {
      return;
    }
    picture = t.resolveColor;
  }
  if (sameSize) {
    gl::UseProgram(presentProgram_[0]);
  } else {
    gl::UseProgram(upscaleProgram_);
    gl::Uniform2f(upscaleSize_, float(t.width), float(t.height));
  }
  DrawPicture(GL_TEXTURE_2D, picture, 0, windowWidth_, windowHeight_);
}

bool GlRenderer::ResolveByBlit(const Target& t, bool sameSize) {
  if (sameSize && directResolve_) {
    // A multisampled picture of the window's size resolves straight into it, where the context
    // allows that (the window's pixel format must match); else through a plain picture.
    while (glGetError() != GL_NO_ERROR) {
    }
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl::BlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    bool done = glGetError() == GL_NO_ERROR;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (done) return true;
    directResolve_ = false;
  }
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, t.resolveFbo);
  gl::BlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  return false;
}

void GlRenderer::DrawPicture(GLenum kind, GLuint texture, GLuint fbo, int width, int height) {
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  gl::ActiveTexture(GL_TEXTURE0);
  glBindTexture(kind, texture);
  gl::BindVertexArray(emptyVao_);
  if (fbo == 0 && !covered_.empty()) {
    // Into the window: only where the interface will not cover it.
    UncoveredBoxes(width, height, covered_, uncovered_);
    glEnable(GL_SCISSOR_TEST);
    for (const PixelBox& b : uncovered_) {
      glScissor(b.x, height - b.y - b.height, b.width, b.height);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDisable(GL_SCISSOR_TEST);
  } else {
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  gl::BindVertexArray(0);
  glBindTexture(kind, 0);
  gl::UseProgram(0);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowWidth_, windowHeight_);
}

unsigned GlRenderer::PictureTexture(const std::string& name) const {
  auto it = targets_.find(name);
  if (it == targets_.end() || name == "screen" || it->second.drawnFrame == 0) return 0;
  // A picture no camera has drawn lately is gone (its camera was switched off).
  if (frame_ - it->second.drawnFrame >= it->second.refreshFrames) return 0;
  return it->second.color;
}

// --- Textures

unsigned GlRenderer::TextureFor(const Texture* texture) {
  if (!texture) return 0;
  auto it = textures_.find(texture);
  if (it != textures_.end()) return it->second;
  GLuint id = 0;
  const std::string& file = texture->file;
  // Scene data names files inside the data folder only.
  if (file.empty() || file.find("..") != std::string::npos || file[0] == '/') {
    if (log_) log_->Error("texture \"" + texture->name + "\": \"" + file + "\" is not a file inside the data folder");
  } else {
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);
    unsigned char* pixels = stbi_load((dataDir_ + "/" + file).c_str(), &w, &h, &channels, 4);
    if (!pixels) {
      if (log_)
        log_->Error("texture \"" + texture->name + "\": cannot read \"" + file + "\": " + stbi_failure_reason());
    } else {
      glGenTextures(1, &id);
      glBindTexture(GL_TEXTURE_2D, id);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
      // The smaller levels are averaged here: the driver's own builder stalls the first frame.
      MipLevel level{w, h, std::vector<uint8_t>(pixels, pixels + size_t(w) * size_t(h) * 4)};
      for (int n = 1; level.width > 1 || level.height > 1; ++n) {
        level = HalveRgba(level.rgba.data(), level.width, level.height);
        glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.rgba.data());
      }
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      stbi_image_free(pixels);
    }
  }
  textures_[texture] = id;  // a texture that failed once is not read again every frame
  return id;
}

}  // namespace ll
