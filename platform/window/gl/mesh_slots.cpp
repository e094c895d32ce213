/*
 * Gives each mesh a vertex array with its own vertex and index buffers, and hands out slot numbers
 * that index one vector. Build fills the primitive slots first, and their count marks where
 * dynamic ones begin, so it has to run once, before any dynamic mesh is asked for. Dynamic meshes
 * are held weakly, and a slot whose mesh has died serves a later one.
 */
#include "platform/window/gl/mesh_slots.h"

#include <cstddef>

#include "platform/render/primitive_meshes.h"

namespace ll {

namespace {

void Upload(MeshSlot& m, const MeshData& data, GLenum usage) {
  gl::BindVertexArray(m.vao);  // the index buffer's binding belongs to it
  gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(), usage);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
                 usage);
  m.indexCount = GLsizei(data.indices.size());
}

MeshSlot MakeSlot(const MeshData& data, GLenum usage) {
  MeshSlot m;
  gl::GenVertexArrays(1, &m.vao);
  gl::GenBuffers(1, &m.vbo);
  gl::GenBuffers(1, &m.ibo);
  // Upload leaves the vertex array and vertex buffer bound, and the attribute calls below record
  // both.
  Upload(m, data, usage);
  const GLsizei stride = sizeof(MeshVertex);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, position));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, normal));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, uv));
  // Six vec4 attributes, 3 to 8, make up the 24 instance floats and advance once per instance.
  // Their pointers are set for each batch in ItemDrawer::DrawBatches, because a batch's data
  // starts at its own offset.
  for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + 6; ++a) {
    gl::EnableVertexAttribArray(a);
    gl::VertexAttribDivisor(a, 1);
  }
  gl::BindVertexArray(0);
  return m;
}

}  // namespace

MeshSlots::~MeshSlots() {
  for (auto& m : slots_) {
    gl::DeleteVertexArrays(1, &m.vao);
    gl::DeleteBuffers(1, &m.vbo);
    gl::DeleteBuffers(1, &m.ibo);
  }
}

void MeshSlots::Build() {
  // The near meshes in the names' order, then the far ones in the same order.
  for (MeshDetail detail : {MeshDetail::Near, MeshDetail::Far})
    for (const std::string& name : PrimitiveMeshNames()) {
      // Only near slots are indexed by name. With 5 names, near meshes take 0 to 4 and far ones 5
      // to 9, so farOffset() is 5.
      if (detail == MeshDetail::Near) index_[name] = int(slots_.size());
      slots_.push_back(MakeSlot(BuildPrimitiveMesh(name, detail), GL_STATIC_DRAW));
    }
  primitiveSlots_ = slots_.size();
  for (FigureMesh m : {FigureMesh::Box, FigureMesh::Sphere, FigureMesh::Capsule})
    figure_[size_t(m)] = Primitive(FigureMeshName(m));
  gl::BindVertexArray(0);
}

int MeshSlots::Primitive(const std::string& name) const {
  auto it = index_.find(name);
  return it == index_.end() ? 0 : it->second;
}

int MeshSlots::Dynamic(const std::shared_ptr<DynamicMesh>& mesh) {
  DynamicUpload* upload = nullptr;
  for (DynamicUpload& u : dynamic_)
    if (u.owner.lock() == mesh) upload = &u;
  if (!upload)
    for (DynamicUpload& u : dynamic_)
      if (u.owner.expired()) upload = &u, u.version = ~0u;  // a mesh gone: its slot is taken again
  if (!upload) {
    // The sort key holds a slot in 8 bits.
    if (slots_.size() >= 255) return -1;
    // Made empty: the version ~0u recorded next differs from the mesh's, so the upload below fills
    // it.
    slots_.push_back(MakeSlot(MeshData{}, GL_DYNAMIC_DRAW));
    dynamic_.push_back({mesh, ~0u, int(slots_.size()) - 1});
    upload = &dynamic_.back();
  }
  // A reused slot changes owner here, and its reset version brings in the new mesh's data.
  upload->owner = mesh;
  if (upload->version != mesh->version) {
    Upload(slots_[size_t(upload->slot)], mesh->data, GL_DYNAMIC_DRAW);
    gl::BindVertexArray(0);
    upload->version = mesh->version;
  }
  return upload->slot;
}

}  // namespace ll
