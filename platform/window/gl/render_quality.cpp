#include "platform/window/gl/render_quality.h"

namespace ll {

QualitySettings QualityFor(int level) {
  // On a software rasteriser each sample costs nearly a pixel, so the top level takes two, not four.
  if (level <= 0) return {false, 0, 0.75f};
  if (level == 1) return {false, 0, 1.0f};
  return {true, 2, 1.0f};
}

}  // namespace ll
