// What each quality level costs: 0 for slow devices, 2 the full picture.
#pragma once

namespace ll {

struct QualitySettings {
  bool shadows;
  int samples;            // multisampling of the screen picture (0: none)
  float resolutionScale;  // of the screen picture against the window
};
QualitySettings QualityFor(int level);

}  // namespace ll
