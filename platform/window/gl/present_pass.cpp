#include "platform/window/gl/present_pass.h"

#include <algorithm>

#include "platform/window/gl/gl_program.h"
#include "platform/window/gl/render_target.h"

namespace ll {

PresentPass::~PresentPass() {
  for (GLuint p : {programs_[0], programs_[1], upscale_, overlaid_[0], overlaid_[1]})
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
  overlaid_[0] = CompileProgram(ShaderProgramKind::PresentOverlaid, 0, es, log);
  overlaid_[1] = CompileProgram(ShaderProgramKind::UpscaleOverlaid, 0, es, log);
  if (!programs_[0] || !upscale_ || !overlaid_[0] || !overlaid_[1]) return "the shaders did not build (see the log)";
  for (GLuint program : {programs_[0], programs_[1], upscale_, overlaid_[0], overlaid_[1]})
    if (program) {
      gl::UseProgram(program);
      gl::Uniform1i(gl::GetUniformLocation(program, "uPicture"), 0);
      gl::Uniform1i(gl::GetUniformLocation(program, "uInterface"), 1);
    }
  upscaleSize_ = gl::GetUniformLocation(upscale_, "uSize");
  overlaidSize_ = gl::GetUniformLocation(overlaid_[1], "uSize");
  samples_ = programs_[1] ? gl::GetUniformLocation(programs_[1], "uSamples") : -1;
  gl::UseProgram(0);
  gl::GenVertexArrays(1, &emptyVao_);
  return "";
}

bool PresentPass::Present(const RenderTarget* screen, int width, int height, const std::vector<PixelBox>& covered,
                          GLuint overlay, const std::vector<PixelBox>* overlayBoxes) {
  windowWidth_ = width, windowHeight_ = height, covered_ = &covered;
  overlay_ = overlayBoxes && !overlayBoxes->empty() ? overlay : 0, overlayBoxes_ = overlayBoxes;
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  if (!screen) {
    glClearColor(0.05f, 0.05f, 0.08f, 1);  // no camera on screen: only the interface shows
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return false;
  }
  const RenderTarget& t = *screen;
  bool sameSize = t.width == width && t.height == height;
  if (t.isTexture && t.samples > 0 && sameSize) {
    // Each window pixel averages its own samples: one pass.
    gl::UseProgram(programs_[1]);
    gl::Uniform1i(samples_, t.samples);
    DrawPicture(GL_TEXTURE_2D_MULTISAMPLE, t.color, 0, width, height);
    return false;
  }
  GLuint picture = t.color;
  if (t.samples > 0) {
    // Resolved at the picture's own size first, then scaled to the window.
    if (t.isTexture) {
      gl::UseProgram(programs_[1]);
      gl::Uniform1i(samples_, t.samples);
      DrawPicture(GL_TEXTURE_2D_MULTISAMPLE, t.color, t.resolveFbo, t.width, t.height);
    } else if (ResolveByBlit(t, sameSize)) {
      return false;
    }
    picture = t.resolveColor;
  }
  if (sameSize) {
    gl::UseProgram(programs_[0]);
  } else {
    for (GLuint program : {upscale_, overlaid_[1]}) {
      gl::UseProgram(program);
      gl::Uniform2f(program == upscale_ ? upscaleSize_ : overlaidSize_, float(t.width), float(t.height));
    }
    gl::UseProgram(upscale_);
  }
  if (!overlay_) {
    DrawPicture(GL_TEXTURE_2D, picture, 0, width, height);
    return false;
  }
  DrawOverlaid(picture, sameSize ? programs_[0] : upscale_, overlaid_[sameSize ? 0 : 1], width, height);
  return true;
}

void PresentPass::DrawOverlaid(GLuint picture, GLuint program, GLuint overlaid, int width, int height) {
  // Where nothing covers the window and the overlay does not reach, the plain pass; where the
  // overlay reaches (and nothing opaque covers), the pass with it laid over.
  cutOut_ = *covered_;
  cutOut_.insert(cutOut_.end(), overlayBoxes_->begin(), overlayBoxes_->end());
  UncoveredBoxes(width, height, cutOut_, uncovered_);
  UncoveredBoxes(width, height, *covered_, cutOut_);
  under_.clear();
  for (const PixelBox& a : cutOut_)
    for (const PixelBox& b : *overlayBoxes_) {
      const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
      const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
      if (x1 > x0 && y1 > y0) under_.push_back({x0, y0, x1 - x0, y1 - y0});
    }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  gl::ActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, overlay_);
  gl::ActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture);
  gl::BindVertexArray(emptyVao_);
  glEnable(GL_SCISSOR_TEST);
  // Past the limit of boxes the cut-out is the whole window: the overlaid pass then draws over the
  // plain one, which it may, both writing without blending.
  gl::UseProgram(program);
  DrawBoxes(uncovered_, height);
  gl::UseProgram(overlaid);
  DrawBoxes(under_, height);
  glDisable(GL_SCISSOR_TEST);
  gl::BindVertexArray(0);
  gl::ActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  gl::ActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  gl::UseProgram(0);
}

void PresentPass::DrawBoxes(const std::vector<PixelBox>& boxes, int height) {
  for (const PixelBox& b : boxes) {
    glScissor(b.x, height - b.y - b.height, b.width, b.height);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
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
    DrawBoxes(uncovered_, height);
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
