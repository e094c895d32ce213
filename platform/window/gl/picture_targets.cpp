#include "platform/window/gl/picture_targets.h"

#include <algorithm>

namespace ll {

namespace {

// Picture sizes in pixels at full render scale, by name; other pictures get kDefaultPicture and
// are drawn every frame. The mirror and the map are redrawn every other frame (every fourth when
// the frame is over its budget), on different frames, so a frame pays for one of them: at 60
// frames a second the eye does not see them a frame behind.
struct PictureSize {
  const char* name;
  int width, height;
  unsigned long phase;
};
// The city map takes the minimap's turns: the minimap is off while the map is open.
constexpr PictureSize kPictures[] = {{"mirror", 512, 160, 0}, {"minimap", 320, 320, 1}, {"citymap", 740, 488, 1}};
constexpr int kDefaultPicture = 512;

const PictureSize* PictureFor(const std::string& target) {
  for (const auto& p : kPictures)
    if (target == p.name) return &p;
  return nullptr;
}

}  // namespace

PictureTargets::~PictureTargets() {
  for (auto& [name, t] : targets_) t.Free();
}

Vec2 PictureTargets::SizeOf(const std::string& name) const {
  if (name == "screen") return {float(windowWidth_), float(windowHeight_)};
  const PictureSize* p = PictureFor(name);
  return p ? Vec2(float(p->width), float(p->height)) : Vec2(float(kDefaultPicture));
}

RenderTarget& PictureTargets::For(const std::string& name, const QualitySettings& quality, bool multisampledTextures) {
  if (name == "screen" && quality.samples == 0 && quality.resolutionScale == 1.0f) {
    // Nothing to resolve or scale: the cameras draw straight into the window.
    if (auto it = targets_.find(name); it != targets_.end()) it->second.Free(), targets_.erase(it);
    window_.width = windowWidth_, window_.height = windowHeight_;
    return window_;
  }
  RenderTarget& t = targets_[name];
  if (name == "screen") {
    int w = std::max(1, int(float(windowWidth_) * quality.resolutionScale));
    int h = std::max(1, int(float(windowHeight_) * quality.resolutionScale));
    t.Resize(w, h, quality.samples, quality.samples == 0 || multisampledTextures);
    return t;
  }
  // The mirror and the map follow the render scale too; other pictures keep their size.
  Vec2 size = SizeOf(name) * (PictureFor(name) ? quality.resolutionScale : 1.0f);
  t.Resize(std::max(1, int(size.x)), std::max(1, int(size.y)), 0, true);
  return t;
}

bool PictureTargets::Stands(const std::string& name, unsigned long frame, unsigned long refresh) const {
  const PictureSize* p = PictureFor(name);
  if (!p) return false;
  auto it = targets_.find(name);
  return it != targets_.end() && it->second.drawnFrame != frame && frame - it->second.drawnFrame < refresh &&
         (frame + p->phase) % refresh != 0;
}

unsigned long PictureTargets::RefreshOf(const std::string& name, unsigned long pictureRefreshFrames) {
  return PictureFor(name) ? pictureRefreshFrames : 1;
}

unsigned PictureTargets::Texture(const std::string& name, unsigned long frame) const {
  auto it = targets_.find(name);
  if (it == targets_.end() || name == "screen" || it->second.drawnFrame == 0) return 0;
  // A picture no camera has drawn lately is gone (its camera was switched off).
  if (frame - it->second.drawnFrame >= it->second.refreshFrames) return 0;
  return it->second.color;
}

const RenderTarget* PictureTargets::Screen(unsigned long frame) const {
  auto it = targets_.find("screen");
  return it == targets_.end() || it->second.drawnFrame != frame ? nullptr : &it->second;
}

}  // namespace ll
