// The rear-view mirror.
#include "game/driving/mirror_the_cam.h"

#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

void MirrorTheCam::Awake() {
  if (gameObject()->camera) camera = ObjectRef(gameObject()->shared_from_this());
}

void MirrorTheCam::OnPreCull() {
  GameObject* node = camera.get();
  if (!node || !node->camera) return;
  Camera& cam = *node->camera;
  // Fresh matrices every render, so the mirror is applied once and never piles up.
  cam.ResetWorldToCamera(node->position(), node->rotation());
  cam.ResetProjection();
  float s = flipHorizontal ? -1.0f : 1.0f;
  // On the right: camera-space x is negated before projecting.
  cam.SetProjection(cam.projection * glm::scale(Mat4(1), Vec3(s, 1, 1)));
}

// A mirrored projection reverses the winding of every triangle on screen.
void MirrorTheCam::OnPreRender() { engine().SetInvertCulling(flipHorizontal); }

void MirrorTheCam::OnPostRender() { engine().SetInvertCulling(false); }

void MirrorTheCam::Register(Registry& registry) {
  registry.Add<MirrorTheCam>("MirrorTheCam")
      .Field("camera", &MirrorTheCam::camera)
      .Field("flipHorizontal", &MirrorTheCam::flipHorizontal);
}

}  // namespace ll
