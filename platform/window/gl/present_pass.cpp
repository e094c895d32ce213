#include "platform/window/gl/present_pass.h"

#include "platform/window/gl/gl_program.h"
#include "platform/window/gl/render_target.h"

namespace ll {

PresentPass::~PresentPass() {
  for (GLuint p : {programs_[0], programs_[1], upscale_})
    if (p) gl::DeleteProgram(p);
  if (emptyVao_) gl::DeleteVertexArrays(1, &emptyVao_);
}

std::string PresentPass::Init(bool es, Log* log) {
  // Screen pictures reach the window through a full-window draw the rasteriser's threads share; a
  // context without multisampled textures (GLES 3.0) copies multisampled ones with a blit instead.
  programs_[0] = CompileProgram(ShaderProgramKind::Present, 0, es, log);
  if (!es && gl::TexImage2DMultisample)
    programs_[1] = CompileProgram(ShaderProgramKind::PresentMultisampled, 0, es, log);
  upscale_ = CompileProgram(ShaderProgramKind::Upscale, 0, es, log);
  if (!programs_[0] || !upscale_) return "the shaders did not build (see the log)";
  for (GLuint program : {programs_[0], programs_[1], upscale_})
    if (program) {
      gl::UseProgram(program);
      gl::Uniform1i(gl::GetUniformLocation(program, "uPicture"), 0);
    }
  upscaleSize_ = gl::GetUniformLocation(upscale_, "uSize");
  samples_ = programs_[1] ? gl::GetUniformLocation(programs_[1], "uSamples") : -1;
  gl::UseProgram(0);
  gl::GenVertexArrays(1, &emptyVao_);
  return "";
}

void PresentPass::Present(const RenderTarget* screen, int width, int height, const std::vector<PixelBox>& covered) {
  windowWidth_ = width, windowHeight_ = height, covered_ = &covered;
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  if (!screen) {
    glClearColor(0.05f, 0.05f, 0.08f, 1);  // no camera on screen: only the interface shows
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  const RenderTarget& t = *screen;
  bool sameSize = t.width == width && t.height == height;
  if (t.isTexture && t.samples > 0 && sameSize) {
    // Each window pixel averages its own samples: one pass.
    gl::UseProgram(programs_[1]);
    gl::Uniform1i(samples_, t.samples);
    DrawPicture(GL_TEXTURE_2D_MULTISAMPLE, t.color, 0, width, height);
    return;
  }
  GLuint picture = t.color;
  if (t.samples > 0) {
    // Resolved at the picture's own size first, then scaled to the window.
    if (t.isTexture) {
      gl::UseProgram(programs_[1]);
      gl::Uniform1i(samples_, t.samples);
      DrawPicture(GL_TEXTURE_2D_MULTISAMPLE, t.color, t.resolveFbo, t.width, t.height);
    } else if (ResolveByBlit(t, sameSize)) {
      return;
    }
    picture = t.resolveColor;
  }
  if (sameSize) {
    gl::UseProgram(programs_[0]);
  } else {
    gl::UseProgram(upscale_);
    gl::Uniform2f(upscaleSize_, float(t.width), float(t.height));
  }
  DrawPicture(GL_TEXTURE_2D, picture, 0, width, height);
}

bool PresentPass::ResolveByBlit(const RenderTarget& t, bool sameSize) {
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

void PresentPass::DrawPicture(GLenum kind, GLuint texture, GLuint fbo, int width, int height) {
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  gl::ActiveTexture(GL_TEXTURE0);
  glBindTexture(kind, texture);
  gl::BindVertexArray(emptyVao_);
  if (fbo == 0 && !covered_->empty()) {
    // Into the window: only where the interface will not cover it.
    UncoveredBoxes(width, height, *covered_, uncovered_);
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

}  // namespace ll
