// Spins a marker about its own z axis by a fixed step every rendered frame.
#pragma once

#include "platform/core/component.h"

namespace ll {

class Registry;

class Rotate : public Component {
 public:
  // Per frame, not per second: the markers spin with the frame rate, as they always have.
  static constexpr float kDegreesPerFrame = 2;

  void Update() override;

  static void Register(Registry& registry);
};

}  // namespace ll
