// The render-scale choice of the options: automatic (the renderer holds the frame time itself) or
// a fixed share of the window's pixels for the 3D pictures. Only a choice the player makes is
// stored ("renderscale"); a first drive stays automatic and writes nothing.
#pragma once

#include "platform/core/component.h"

namespace ll {

class Registry;

class RenderScaleOption : public Component {
 public:
  static constexpr int kStoredAutomatic = 1;  // "renderscale" for a player who chose automatic

  // Applies the stored choice; with none (or a value that is no choice) the scale is automatic.
  void Start() override;
  // The player's choices: automatic, or a fixed scale of 50 to 100 percent (other values do
  // nothing).
  void RenderScaleAuto();
  void SetRenderScale(int percent);

  // The engine's render scale for a stored "renderscale" value (0: automatic).
  static int ScaleOfStored(int stored);

  static void Register(Registry& registry);
};

}  // namespace ll
