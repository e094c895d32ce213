/*
 * Keeps a window-sized picture of the interface pieces that stay the same and composes it with the
 * changing ones. Prepare must come first each frame: it sizes the picture, asks the plan which
 * boxes are stale, redraws those and rebuilds the quads of the covered boxes. The renderer may
 * then blend the picture in itself; Draw lays it over only if that did not happen, then draws the
 * live pieces on top.
 */
#include "platform/window/interface_layer.h"

#include <imgui_impl_opengl3.h>

#include <algorithm>

#include "platform/window/gl/gl_program.h"
#include "platform/window/interface_pieces.h"

namespace ll {

namespace {

// The part of `box` inside a window of that size.
PixelBox Within(const PixelBox& box, int width, int height) {
  // Clamping both corners, not the size, trims a box from either side: x -1 with width 11 becomes
  // 0 with width 10, and a box wholly outside gets a width or height of 0, which Redraw skips.
  const int x0 = std::clamp(box.x, 0, width), y0 = std::clamp(box.y, 0, height);
  const int x1 = std::clamp(box.x + box.width, 0, width), y1 = std::clamp(box.y + box.height, 0, height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// Needs the context current. The checks for 0 also keep it from calling the gl:: entry points when
// Init never ran, as they are null until fetched.
InterfaceLayer::~InterfaceLayer() {
  if (fbo_) gl::DeleteFramebuffers(1, &fbo_);
  if (picture_) glDeleteTextures(1, &picture_);
  if (program_) gl::DeleteProgram(program_);
  if (vao_) gl::DeleteVertexArrays(1, &vao_);
  if (vbo_) gl::DeleteBuffers(1, &vbo_);
}

std::string InterfaceLayer::Init(bool es, Log* log) {
  program_ = CompileProgram(ShaderProgramKind::Overlay, 0, es, log);
  if (!program_) return "the shaders did not build (see the log)";
  gl::UseProgram(program_);
  gl::Uniform1i(gl::GetUniformLocation(program_, "uPicture"), 0);
  gl::UseProgram(0);
  gl::GenVertexArrays(1, &vao_);
  gl::GenBuffers(1, &vbo_);
  // The vertex array remembers which buffer attribute 0 reads, so Redraw can refill vbo_ later
  // without describing it again: two floats a vertex, tightly packed.
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  gl::BindVertexArray(0);
  return "";
}

void InterfaceLayer::Resize(int width, int height) {
  if (picture_ && width == width_ && height == height_) return;
  if (fbo_) gl::DeleteFramebuffers(1, &fbo_);
  if (picture_) glDeleteTextures(1, &picture_);
  width_ = width, height_ = height;
  glGenTextures(1, &picture_);
  glBindTexture(GL_TEXTURE_2D, picture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  gl::GenFramebuffers(1, &fbo_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  plan_.Reset();
}

void InterfaceLayer::Prepare(const InterfacePieces& pieces, const ImDrawData& frame) {
  const int width = int(frame.DisplaySize.x * frame.FramebufferScale.x);
  const int height = int(frame.DisplaySize.y * frame.FramebufferScale.y);
  prepared_ = width > 0 && height > 0;
  if (!prepared_) return;
  Resize(width, height);
  plan_.Plan(width, height, pieces.described());
  if (!plan_.redraw().empty()) Redraw(pieces, frame);
}

void InterfaceLayer::Draw(const InterfacePieces& pieces, const ImDrawData& frame, bool laid) {
  if (!prepared_) return;
  // Laying the picture twice would thicken its translucent parts: half cover would become three
  // quarters.
  if (!laid && !plan_.cover().empty()) LayOver();
  DrawLive(pieces, frame);
}

void InterfaceLayer::Redraw(const InterfacePieces& pieces, const ImDrawData& frame) {
  const std::vector<LayerPiece>& described = pieces.described();
  const ImVec2 scale = frame.FramebufferScale, origin = frame.DisplayPos;
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  for (const PixelBox& redraw : plan_.redraw()) {
    const PixelBox box = Within(redraw, width_, height_);
    if (box.width <= 0 || box.height <= 0) continue;
    glEnable(GL_SCISSOR_TEST);
    // Boxes count y from the top and GL from the bottom: in a window 720 high, a box at y 100 and
    // 50 high starts at 720 - 100 - 50 = 570.
    glScissor(box.x, height_ - box.y - box.height, box.width, box.height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // The still pieces that meet the box, each clipped to it.
    const ImVec4 within(origin.x + float(box.x) / scale.x, origin.y + float(box.y) / scale.y,
                        origin.x + float(box.x + box.width) / scale.x, origin.y + float(box.y + box.height) / scale.y);
    lists_.clear();
    clips_.clear();
    for (size_t i = 0; i < described.size(); ++i) {
      if (!plan_.still()[i] || !BoxesMeet(described[i].bounds, box)) continue;
      ImDrawList* list = pieces.list(i);
      for (ImDrawCmd& c : list->CmdBuffer) {
        // The list's own clip is set aside because the same list may meet the next box too:
        // narrowed to x 0 to 100 and then to 200 to 300, it would be left with nothing.
        clips_.push_back(c.ClipRect);
        c.ClipRect = ImVec4(std::max(c.ClipRect.x, within.x), std::max(c.ClipRect.y, within.y),
                            std::min(c.ClipRect.z, within.z), std::min(c.ClipRect.w, within.w));
      }
      lists_.push_back(list);
    }
    DrawLists(frame);
    size_t n = 0;
    for (ImDrawList* list : lists_)
      for (ImDrawCmd& c : list->CmdBuffer) c.ClipRect = clips_[n++];
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  // The boxes it covers have changed with it.
  corners_.clear();
  for (const PixelBox& b : plan_.cover()) {
    // Pixels become clip coordinates, with y turned over: in a window 200 wide, x 50 with width
    // 100 gives -0.5 to 0.5. Each box adds two triangles, 12 floats.
    const float x0 = 2.0f * float(b.x) / float(width_) - 1, x1 = 2.0f * float(b.x + b.width) / float(width_) - 1;
    const float y0 = 1 - 2.0f * float(b.y) / float(height_), y1 = 1 - 2.0f * float(b.y + b.height) / float(height_);
    corners_.insert(corners_.end(), {x0, y0, x1, y0, x0, y1, x1, y0, x1, y1, x0, y1});
  }
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(corners_.size() * sizeof(float)), corners_.data(), GL_STATIC_DRAW);
  gl::BindBuffer(GL_ARRAY_BUFFER, 0);
}

void InterfaceLayer::LayOver() {
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  // The kept picture's colours are already weighted by their cover, as drawing over clear black
  // leaves them.
  glEnable(GL_BLEND);
  // White at half cover is kept as 0.5 with alpha 0.5; over a background of 0.2 that gives 0.5 +
  // 0.2 * 0.5 = 0.6. Weighting by alpha again would darken it to 0.35.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl::UseProgram(program_);
  gl::ActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture_);
  gl::BindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(corners_.size() / 2));
  gl::BindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  gl::UseProgram(0);
  glDisable(GL_BLEND);
}

void InterfaceLayer::DrawLive(const InterfacePieces& pieces, const ImDrawData& frame) {
  lists_.clear();
  const std::vector<LayerPiece>& described = pieces.described();
  for (size_t i = 0; i < described.size(); ++i)
    if (!plan_.still()[i] && described[i].bounds.width > 0 && described[i].bounds.height > 0)
      lists_.push_back(pieces.list(i));
  DrawLists(frame);
}

void InterfaceLayer::DrawLists(const ImDrawData& frame) {
  if (lists_.empty()) return;
  ImDrawData data;
  data.Valid = true;
  data.CmdLists = lists_.data();
  data.CmdListsCount = int(lists_.size());
  for (const ImDrawList* list : lists_)
    data.TotalVtxCount += list->VtxBuffer.Size, data.TotalIdxCount += list->IdxBuffer.Size;
  // The window's own position, size and scale, even when drawing into the picture, so a point
  // lands on the same pixel in both.
  data.DisplayPos = frame.DisplayPos;
  data.DisplaySize = frame.DisplaySize;
  data.FramebufferScale = frame.FramebufferScale;
  ImGui_ImplOpenGL3_RenderDrawData(&data);
}

}  // namespace ll
