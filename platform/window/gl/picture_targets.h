// The pictures the cameras draw into, by name: "screen" (the window's picture, drawn straight into
// the window when it needs neither resolving nor scaling), the mirror and the maps (drawn in turns,
// their last picture standing in between), and any other name a scene gives a camera.
#pragma once

#include <map>
#include <string>

#include "platform/core/math.h"
#include "platform/window/gl/render_quality.h"
#include "platform/window/gl/render_target.h"

namespace ll {

class PictureTargets {
 public:
  PictureTargets() = default;
  PictureTargets(const PictureTargets&) = delete;
  PictureTargets& operator=(const PictureTargets&) = delete;
  ~PictureTargets();

  // This frame's window size in pixels.
  void SetWindow(int width, int height) { windowWidth_ = width, windowHeight_ = height; }
  // The target a camera aimed at `name` draws into this frame, at these settings; a multisampled
  // screen picture is a texture where `multisampledTextures` (else a renderbuffer).
  RenderTarget& For(const std::string& name, const QualitySettings& quality, bool multisampledTextures);
  // The size a camera's target has at full render scale.
  Vec2 SizeOf(const std::string& name) const;
  // Whether a camera aimed at `name` keeps last turn's picture this frame: not its turn, and that
  // picture is still fresh (`refreshFrames`: how often the pictures are redrawn).
  bool Stands(const std::string& name, unsigned long frame, unsigned long refreshFrames) const;
  // How many frames a picture drawn now stands.
  static unsigned long RefreshOf(const std::string& name, unsigned long pictureRefreshFrames);
  // A picture's texture when a camera drew into it lately, else 0 (never the screen's).
  unsigned Texture(const std::string& name, unsigned long frame) const;
  // The screen's picture when a camera drew it this frame and it is not the window itself.
  const RenderTarget* Screen(unsigned long frame) const;
  // Whether the cameras drew into the window itself this frame.
  bool DrewIntoWindow(unsigned long frame) const { return window_.drawnFrame == frame; }

 private:
  std::map<std::string, RenderTarget> targets_;
  RenderTarget window_{0, 0, 0, 0, 0, 0, false};  // the window's own framebuffer
  int windowWidth_ = 1280, windowHeight_ = 720;
};

}  // namespace ll
