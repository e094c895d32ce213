// A picture the renderer draws into: a framebuffer with its colour (a texture, multisampled for a
// multisampled screen picture, or a renderbuffer where multisampled textures are missing) and
// depth, and for a multisampled one the plain picture it resolves into.
#pragma once

#include "platform/window/gl_api.h"

namespace ll {

struct RenderTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0, samples = 0;
  bool isTexture = true;
  GLuint resolveFbo = 0, resolveColor = 0;  // multisampled screen pictures resolve here
  unsigned long drawnFrame = 0;
  unsigned long refreshFrames = 1;  // how long its last picture stands

  // Makes it that size and kind (a no-op when it is already), keeping the frame it was drawn in.
  void Resize(int width, int height, int samples, bool isTexture);
  // Frees its GL objects and forgets it.
  void Free();
};

}  // namespace ll
