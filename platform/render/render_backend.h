// What the engine asks of a renderer: draw one camera's view of the scene. The headless
// backend draws nothing; the window backend draws with OpenGL.
#pragma once

namespace ll {

class Scene;
class GameObject;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Draws the scene through the camera on `camera` (matrices are already computed), with the
  // front faces swapped when `invertCulling` is on.
  virtual void RenderCamera(const Scene& scene, const GameObject& camera, bool invertCulling) = 0;
};

}  // namespace ll
