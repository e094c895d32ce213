// The sun's shadow map: a square of depth around the player, redrawn in turns (every other frame,
// or every fourth when the frame is over its budget), after the frame's first camera.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/window/gl_api.h"

namespace ll {

class GameObject;
class ItemDrawer;
class Log;
class Scene;
struct RenderItem;

// Whether the item reaches into the shadow map's box (`lightViewProj`); beyond it the lookup
// finds only light.
bool ShadowMayFallOn(const Mat4& lightViewProj, const RenderItem& item);

class ShadowPass {
 public:
  ShadowPass() = default;
  ShadowPass(const ShadowPass&) = delete;
  ShadowPass& operator=(const ShadowPass&) = delete;
  ~ShadowPass();

  // Builds the depth program and the map; an error text when the program did not build. A context
  // that cannot draw into a depth texture leaves the pass unsupported (a warning in the log).
  std::string Init(bool es, Log* log);
  bool supported() const { return supported_; }
  // A frame starts: the pass may run once in it.
  void BeginFrame() { ranThisFrame_ = false; }
  // Whether this frame's cameras may look the map up: one was drawn with a sun, no older than a
  // refresh (shadows were off meanwhile).
  bool Usable(unsigned long frame, unsigned long refreshFrames) const;
  // Whether the map is to be drawn now, after a first camera: the first time this frame it is
  // overdue, or on its turn with half its time gone. When true the map counts as drawn this frame.
  bool Due(unsigned long frame, unsigned long refreshFrames);
  // Draws the map around the player (else the camera) for a sun along `sunDir`; nothing without a
  // sun (`sunColor` black). `renderScale`: the frame's, which picks the far meshes.
  void Render(const Scene& scene, const GameObject& camera, const Vec3& sunDir, const Vec3& sunColor, float renderScale,
              ItemDrawer& drawer, const std::vector<RenderItem>& items);
  const Mat4& lightViewProj() const { return lightViewProj_; }
  GLuint map() const { return map_; }

 private:
  GLuint program_ = 0, fbo_ = 0, map_ = 0;
  GLint viewProj_ = -1;
  bool supported_ = true;
  Mat4 lightViewProj_{1};
  bool ranThisFrame_ = false;  // the pass was considered this frame
  bool drawn_ = false;         // and drew a sun's shadows
  unsigned long frame_ = 0;    // the frame the map was last drawn in
};

}  // namespace ll
