/*
 * Builds and frees a framebuffer with its colour and depth and, when multisampled, a second one to
 * resolve into. A change of size or sample count tears everything down and builds it again, so GL
 * names copied from the target go stale. A rebuild ends with framebuffer 0 bound, so the target
 * must be bound afterwards to draw into it.
 */
#include "platform/window/gl/render_target.h"

namespace ll {

namespace {

void ColorTexture(GLuint& tex, int width, int height) {
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps; with level 0 alone the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

void RenderTarget::Free() {
  if (fbo) gl::DeleteFramebuffers(1, &fbo);
  // The flag must still tell how the colour was made, which is why Resize sets the new kind only
  // after this has run.
  if (isTexture)
    glDeleteTextures(1, &color);
  else
    gl::DeleteRenderbuffers(1, &color);
  if (depth) gl::DeleteRenderbuffers(1, &depth);
  if (resolveFbo) gl::DeleteFramebuffers(1, &resolveFbo);
  if (resolveColor) glDeleteTextures(1, &resolveColor);
  *this = RenderTarget{};
}

void RenderTarget::Resize(int w, int h, int s, bool texture) {
  if (fbo && width == w && height == h && samples == s) return;
  // Free resets every field to its default, so the frame number is carried across by hand;
  // refreshFrames goes back to 1.
  unsigned long drawn = drawnFrame;
  Free();
  width = w, height = h, samples = s, isTexture = texture, drawnFrame = drawn;
  gl::GenFramebuffers(1, &fbo);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  if (isTexture && samples > 0) {
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, color);
    // The last argument fixes the sample positions, which GL requires when a multisampled texture
    // shares a framebuffer with a renderbuffer, as the depth is here.
    gl::TexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, width, height, GL_TRUE);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, color, 0);
  } else if (isTexture) {
    ColorTexture(color, width, height);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  } else {
    gl::GenRenderbuffers(1, &color);
    gl::BindRenderbuffer(GL_RENDERBUFFER, color);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  }
  gl::GenRenderbuffers(1, &depth);
  gl::BindRenderbuffer(GL_RENDERBUFFER, depth);
  // Depth takes the colour's sample count, since a framebuffer with differing counts is
  // incomplete; 0 gives ordinary single-sampled storage.
  gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  if (samples > 0) {
    // A multisampled picture is resolved into a plain one of the same size before it is scaled.
    gl::GenFramebuffers(1, &resolveFbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    ColorTexture(resolveColor, width, height);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor, 0);
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace ll
