// Draws the frame's interface pieces over the window: the still ones from a kept picture of them,
// laid over only the boxes they cover and drawn again only where they changed, then the live
// ones on top as the interface library draws them.
#pragma once

#include <imgui.h>

#include <string>
#include <vector>

#include "platform/render/still_layer.h"
#include "platform/window/gl_api.h"

namespace ll {

class InterfacePieces;
class Log;

class InterfaceLayer {
 public:
  InterfaceLayer() = default;
  InterfaceLayer(const InterfaceLayer&) = delete;
  InterfaceLayer& operator=(const InterfaceLayer&) = delete;
  ~InterfaceLayer();

  // Needs a current context. Returns an error text, or "".
  std::string Init(bool es, Log* log);
  // Brings the kept picture up to this frame's `pieces` (finished), for a window of the size
  // `frame` gives (the interface library's draw data of this frame, for its display size and scale).
  void Prepare(const InterfacePieces& pieces, const ImDrawData& frame);
  // The kept picture and the boxes it covers this frame (none: nothing is kept).
  GLuint picture() const { return plan_.cover().empty() ? 0 : picture_; }
  const std::vector<PixelBox>& cover() const { return plan_.cover(); }
  // Draws the frame's pieces over the window: the kept picture unless `laid` already, then the
  // live pieces.
  void Draw(const InterfacePieces& pieces, const ImDrawData& frame, bool laid);

 private:
  void Resize(int width, int height);
  // Draws the still pieces that meet each redraw box into the kept picture, within that box.
  void Redraw(const InterfacePieces& pieces, const ImDrawData& frame);
  // Lays the kept picture over the window where it covers.
  void LayOver();
  void DrawLive(const InterfacePieces& pieces, const ImDrawData& frame);
  // Draws `lists_` as the interface library does, into the framebuffer bound.
  void DrawLists(const ImDrawData& frame);

  StillLayer plan_;
  GLuint fbo_ = 0, picture_ = 0, program_ = 0, vao_ = 0, vbo_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<ImDrawList*> lists_;  // kept between frames, like the rest
  std::vector<ImVec4> clips_;
  std::vector<float> corners_;
  bool prepared_ = false;  // this frame's plan is made
};

}  // namespace ll
