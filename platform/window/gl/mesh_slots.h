// The meshes the renderer draws, each in buffers of its own set up for instanced drawing: the
// primitive meshes (near detail, then far) in a fixed order first, and the dynamic meshes (ribbons
// and the like) after them, uploaded again whenever their version moves on.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/render_parts.h"
#include "platform/render/figure.h"
#include "platform/window/gl_api.h"

namespace ll {

struct MeshData;

// Per-instance attributes follow the mesh's position, normal and uv.
inline constexpr GLuint kFirstInstanceAttribute = 3;
inline constexpr int kInstanceFloats = 24;  // model matrix, colour, emission

struct MeshSlot {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

class MeshSlots {
 public:
  MeshSlots() = default;
  MeshSlots(const MeshSlots&) = delete;
  MeshSlots& operator=(const MeshSlots&) = delete;
  ~MeshSlots();

  // Uploads the primitive meshes (needs a current context).
  void Build();
  const MeshSlot& operator[](int slot) const { return slots_[size_t(slot)]; }
  // The near slot of a primitive mesh by name (an unknown name: the first mesh).
  int Primitive(const std::string& name) const;
  int Figure(FigureMesh mesh) const { return figure_[size_t(mesh)]; }
  // Whether a slot holds a primitive mesh, which has a far counterpart farOffset() slots on.
  bool IsPrimitive(int slot) const { return size_t(slot) < primitiveSlots_; }
  int farOffset() const { return int(primitiveSlots_ / 2); }
  // The slot of a dynamic mesh, its buffers brought up to its version; -1 when none is free.
  int Dynamic(const std::shared_ptr<DynamicMesh>& mesh);

 private:
  struct DynamicUpload {
    std::weak_ptr<DynamicMesh> owner;
    unsigned version;
    int slot;
  };
  std::vector<MeshSlot> slots_;
  std::map<std::string, int> index_;
  size_t primitiveSlots_ = 0;
  std::vector<DynamicUpload> dynamic_;
  std::array<int, 3> figure_{};  // the slots of the figures' box, sphere and capsule
};

}  // namespace ll
