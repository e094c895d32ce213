// Puts the frame's screen picture into the window: its samples averaged (or resolved by a blit
// where multisampled textures are missing), scaled up to the window when it was drawn smaller,
// and only where the interface will not cover it with something opaque.
#pragma once

#include <string>
#include <vector>

#include "platform/render/uncovered_boxes.h"
#include "platform/window/gl_api.h"

namespace ll {

class Log;
struct RenderTarget;

class PresentPass {
 public:
  PresentPass() = default;
  PresentPass(const PresentPass&) = delete;
  PresentPass& operator=(const PresentPass&) = delete;
  ~PresentPass();

  std::string Init(bool es, Log* log);
  // Whether a multisampled picture can be a texture here (desktop OpenGL).
  bool multisampledTextures() const { return programs_[1] != 0; }
  // Fills the `width` by `height` window from `screen` (null: no camera drew it, only the
  // interface shows), leaving the `covered` boxes as they are. With `overlay` (a window-sized
  // picture, its colours weighted by their cover) and its `overlayBoxes`, lays it over the screen
  // picture in those boxes on the way where the picture goes through a plain pass; returns whether
  // it did (else the overlay is still to be laid).
  bool Present(const RenderTarget* screen, int width, int height, const std::vector<PixelBox>& covered,
               GLuint overlay = 0, const std::vector<PixelBox>* overlayBoxes = nullptr);

 private:
  // Draws `texture` (of that kind) over the framebuffer `fbo` of that size with the program in
  // use (into the window: only outside `covered_`), and leaves the window's framebuffer bound.
  void DrawPicture(GLenum kind, GLuint texture, GLuint fbo, int width, int height);
  // Draws a plain `picture` into the window with `program` where nothing covers it, and with
  // `overlaid` (the same with the overlay laid over) in the overlay's boxes.
  void DrawOverlaid(GLuint picture, GLuint program, GLuint overlaid, int width, int height);
  void DrawBoxes(const std::vector<PixelBox>& boxes, int height);
  // Where multisampled textures are missing (GLES 3.0): resolves the renderbuffer picture by a
  // blit, straight into the window when it has the window's size (then true), else into its plain
  // picture (false).
  bool ResolveByBlit(const RenderTarget& t, bool sameSize);

  GLuint programs_[2] = {0, 0};  // plain and multisampled screen pictures (0: not here)
  GLint samples_ = -1;
  GLuint upscale_ = 0;  // a smaller screen picture to the window's size, edges kept sharp
  GLint upscaleSize_ = -1;
  GLuint overlaid_[2] = {0, 0};  // the plain and the upscaling pass with an overlay laid over
  GLint overlaidSize_ = -1;
  GLuint overlay_ = 0;
  const std::vector<PixelBox>* overlayBoxes_ = nullptr;
  std::vector<PixelBox> cutOut_, under_;  // this frame's boxes, kept between frames
  GLuint emptyVao_ = 0;
  bool directResolve_ = true;  // a multisampled screen picture may resolve straight into the window
  int windowWidth_ = 0, windowHeight_ = 0;
  const std::vector<PixelBox>* covered_ = nullptr;
  std::vector<PixelBox> uncovered_;  // kept between frames
};

}  // namespace ll
