// The frame-rate display: the smoothed frame time and frame rate in the top-left corner, in dark
// blue, 2 % of the screen high. It follows unscaled time, so a pause does not change it.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ll {

class Registry;

class FPSDisplay : public Component {
 public:
  static constexpr int kTargetFrameRate = 60;
  // Each frame moves the smoothed time this share of the way to the last frame's time.
  static constexpr float kSmoothing = 0.1f;
  // Label height and font size as a percentage of the screen height.
  static constexpr int kHeightPercent = 2;
  static constexpr Color kTextColor{0.0f, 0.0f, 0.5f, 1.0f};

  // The smoothed frame time in seconds.
  float deltaTime = 0;

  void Start() override;
  void Update() override;
  void OnGUI(Gui& gui) override;

  // "16.7 ms (60 fps)" for a smoothed frame time of 1/60 s.
  static std::string Label(float deltaTime);

  static void Register(Registry& registry);
};

}  // namespace ll
