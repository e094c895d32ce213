// The scene's visible renderers of one frame as items to draw: each with its model matrix, its
// bounds and its mesh slot; a person's parts posed as items of their own.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/render/figure.h"

namespace ll {

class MeshSlots;
class Scene;
struct Material;
struct MeshRenderer;

struct RenderItem {
  Mat4 model;
  Vec3 centre;
  float radius;
  int mesh;
  const Material* material;
  bool castsShadow;
  Mat4 box;  // draws the unit cube around the mesh: for bounds and lamp reach
  int layer;
  float opacity = 1;  // the renderer's own, times the material's alpha
};

class SceneItems {
 public:
  // Gathers the scene's items afresh; dynamic meshes are uploaded into `meshes` on the way.
  void Gather(const Scene& scene, MeshSlots& meshes);
  const std::vector<RenderItem>& items() const { return items_; }

 private:
  void GatherFigure(const MeshRenderer& renderer, const Mat4& model, const MeshSlots& meshes);

  std::vector<RenderItem> items_;
  FigureParts figureParts_;  // kept between figures, so a frame allocates nothing for them
};

}  // namespace ll
