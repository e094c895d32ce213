/*
 * Flattens the scene into a list of draw items, rebuilt on each Gather, so references into the
 * list last only until the next one. A renderer takes one of three paths: a figure becomes one
 * item per posed part, a fixed mesh one item, and a dynamic mesh with indices one item with its
 * own box. The bounding sphere always comes from the box, not from the model matrix.
 */
#include "platform/window/gl/scene_items.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/render/frustum.h"
#include "platform/window/gl/mesh_slots.h"

namespace ll {

namespace {

RenderItem ItemOf(const MeshRenderer& r, const Mat4& model, const Mat4& box, int mesh, const Material* material) {
  RenderItem item;
  item.model = model;
  item.box = box;
  item.mesh = mesh;
  BoundingSphere(box, item.centre, item.radius);
  item.material = material;
  item.castsShadow = r.shadowMode == 1;
  item.layer = r.layer;
  item.opacity = std::clamp(r.opacity, 0.0f, 1.0f);
  return item;
}

}  // namespace

void SceneItems::GatherFigure(const MeshRenderer& r, const Mat4& model, const MeshSlots& meshes) {
  // Each part is an item like any other, so people are drawn in the same batches as the city.
  PoseFigure(*r.figure, figureParts_);
  for (const FigurePart& part : figureParts_) {
    // The part's matrix doubles as its box, so its mesh is taken to fit the unit cube.
    const Mat4 partModel = model * part.local;
    items_.push_back(ItemOf(r, partModel, partModel, meshes.Figure(part.mesh), part.material));
  }
}

void SceneItems::Gather(const Scene& scene, MeshSlots& meshes) {
  items_.clear();
  for (auto& o : scene.objects()) {
    if (!o->renderer || !o->renderer->visible || !o->activeInHierarchy()) continue;
    const MeshRenderer& r = *o->renderer;
    // Scale applies first, then the offset, so size does not stretch the offset: with size 2 and
    // offset 1 in y, a point at 0.5 lands at 2 before the object's own transform.
    const Mat4 model = o->LocalToWorld() * glm::translate(Mat4(1), r.offset) * glm::scale(Mat4(1), r.size);
    if (r.figure) {
      GatherFigure(r, model, meshes);
    } else if (!r.dynamic) {
      items_.push_back(ItemOf(r, model, model, meshes.Primitive(r.mesh), r.material));
    } else if (!r.dynamic->data.indices.empty()) {
      // Its own vertices: the box that bounds them, in place of the unit cube.
      const int slot = meshes.Dynamic(r.dynamic);
      if (slot < 0) continue;
      // The floor keeps a flat mesh's box from collapsing into a singular matrix: low (0, 0, 0)
      // and high (4, 0, 2) give an extent of (4, 0.01, 2) centred on (2, 0, 1).
      const Vec3 extent = glm::max(r.dynamic->high - r.dynamic->low, Vec3(0.01f));
      const Mat4 box =
          model * glm::translate(Mat4(1), (r.dynamic->low + r.dynamic->high) * 0.5f) * glm::scale(Mat4(1), extent);
      items_.push_back(ItemOf(r, model, box, slot, r.material));
    }
  }
}

}  // namespace ll
