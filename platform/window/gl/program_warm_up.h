// A software rasteriser builds a program's code for a kind of picture on its first draw there,
// and that frame stalls: one such first draw a frame into tiny pictures of each kind, until each
// lit program has been drawn in each, moves the stalls out of the first seconds of driving.
#pragma once

#include "platform/window/gl/render_target.h"

namespace ll {

class ItemDrawer;
class LitPrograms;
class MeshSlots;

class ProgramWarmUp {
 public:
  ProgramWarmUp() = default;
  ProgramWarmUp(const ProgramWarmUp&) = delete;
  ProgramWarmUp& operator=(const ProgramWarmUp&) = delete;
  ~ProgramWarmUp();

  // The next warm-up draw, if any is left; multisampled pictures only `withMultisampledTextures`
  // of `samples` samples.
  void Next(const LitPrograms& programs, const MeshSlots& meshes, ItemDrawer& drawer, bool withMultisampledTextures,
            int samples);

 private:
  int done_ = 0;  // warm-up draws made
  RenderTarget plain_, multisampled_;
};

}  // namespace ll
