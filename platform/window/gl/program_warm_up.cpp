/*
 * Makes one tiny instanced draw per call, stepping through every lit program, picture kind and
 * blend state, then frees both pictures and returns at once from later calls. The counter done_
 * alone picks the combination. A drawing call ends with blending off and with no program, no
 * vertex array and framebuffer 0 bound, but leaves the depth test on.
 */
#include "platform/window/gl/program_warm_up.h"

#include "platform/window/gl/item_drawer.h"
#include "platform/window/gl/lit_programs.h"
#include "platform/window/gl/mesh_slots.h"

namespace ll {

namespace {

// Each lit program into a plain and a multisampled picture, solid and see-through.
constexpr int kWarmDraws = kLitVariants * 2 * 2;

}  // namespace

ProgramWarmUp::~ProgramWarmUp() {
  // A zero fbo means the picture was never sized or is already freed, so nothing is deleted twice.
  if (plain_.fbo) plain_.Free();
  if (multisampled_.fbo) multisampled_.Free();
}

void ProgramWarmUp::Next(const LitPrograms& programs, const MeshSlots& meshes, ItemDrawer& drawer,
                         bool withMultisampledTextures, int samples) {
  if (done_ >= kWarmDraws) return;
  const int i = done_++;
  // The program changes fastest, then the picture, then blending. If kLitVariants were 8, draw 19
  // would take program 3 (19 % 8), the plain picture (19 / 8 = 2, even) and blending (19 / 16 =
  // 1).
  const int features = i % kLitVariants;
  const bool multisampled = (i / kLitVariants) % 2 == 1, blended = i / (kLitVariants * 2) == 1;
  RenderTarget& t = multisampled ? multisampled_ : plain_;
  t.Resize(4, 4, multisampled && withMultisampledTextures ? samples : 0, withMultisampledTextures);
  // The counter has already moved on, so 1 marks the first call.
  if (done_ == 1) {  // one instance to draw: the identity, white
    const float one[kInstanceFloats] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 1};
    drawer.UploadInstances(one, kInstanceFloats);
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glViewport(0, 0, t.width, t.height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  if (blended) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  gl::UseProgram(programs[features]);
  const MeshSlot& mesh = meshes[0];
  gl::BindVertexArray(mesh.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, drawer.instanceBuffer());
  // Each pointer captures the buffer bound at that moment, so the bind comes first; the last
  // attribute starts 80 bytes in.
  for (GLuint a = 0; a < 6; ++a)
    gl::VertexAttribPointer(kFirstInstanceAttribute + a, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                            (void*)(a * 4 * sizeof(float)));
  gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, 1);
  gl::BindVertexArray(0);
  glDisable(GL_BLEND);
  gl::UseProgram(0);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (done_ == kWarmDraws) plain_.Free(), multisampled_.Free();
}

}  // namespace ll
