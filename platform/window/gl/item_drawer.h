// Draws a frame's gathered items through one view: those the view can see, instanced, one draw
// per batch of mesh, texture and lit program, in an order that lets hidden pixels fail the depth
// test before they are shaded.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/render_parts.h"
#include "platform/window/gl_api.h"

namespace ll {

class LitPrograms;
class MeshSlots;
class SceneLighting;
class TextureCache;
struct RenderItem;

struct DrawPass {
  bool shadow = false;                  // the sun's depth pass, with its program bound
  int litFeatures = 0;                  // otherwise each batch takes these lit features (the shadow lookup only
                                        // within the map's square) plus its texture and lamps
  unsigned layers = 1u << kWorldLayer;  // the renderers' layers drawn
  float renderScale = 1;                // of the picture drawn into: a smaller one takes far meshes nearer
  Mat4 lightViewProj{1};                // the shadow map's view, for a shadowed pass
};

class ItemDrawer {
 public:
  ItemDrawer(const MeshSlots& meshes, const LitPrograms& programs, TextureCache& textures,
             const SceneLighting& lighting)
      : meshes_(meshes), programs_(programs), textures_(textures), lighting_(lighting) {}
  ItemDrawer(const ItemDrawer&) = delete;
  ItemDrawer& operator=(const ItemDrawer&) = delete;
  ~ItemDrawer();

  void Init();
  // Draws the items `viewProj` can see, from `eye`, nearest first, far round things with their
  // far meshes.
  void Draw(const std::vector<RenderItem>& items, const Mat4& viewProj, const Vec3& eye, const DrawPass& pass);
  // Puts `floats` instance floats at the start of the instance buffer, and leaves it bound.
  void UploadInstances(const float* data, size_t floats);
  GLuint instanceBuffer() const { return instanceVbo_; }

  void ResetCounts() { drawCalls_ = drawnObjects_ = drawnTriangles_ = 0; }
  int drawCalls() const { return drawCalls_; }
  int drawnObjects() const { return drawnObjects_; }
  int drawnTriangles() const { return drawnTriangles_; }

 private:
  struct DrawEntry {  // one item a pass draws
    uint64_t key;
    float order;  // within a batch (see kLampsBit)
    size_t item;
  };
  // The items the pass draws, sorted into batches.
  void CollectVisible(const std::vector<RenderItem>& items, const Mat4& viewProj, const Vec3& eye,
                      const DrawPass& pass);
  uint64_t KeyOf(const RenderItem& item, const DrawPass& pass, float centreDistance);
  void FillInstances(const std::vector<RenderItem>& items);
  void DrawBatches(const DrawPass& pass);

  const MeshSlots& meshes_;
  const LitPrograms& programs_;
  TextureCache& textures_;
  const SceneLighting& lighting_;
  GLuint instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  std::vector<DrawEntry> visible_;  // kept between passes, so a frame allocates nothing for it
  std::vector<float> instanceData_;
  int drawCalls_ = 0, drawnObjects_ = 0, drawnTriangles_ = 0;
};

}  // namespace ll
