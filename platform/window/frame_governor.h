// The frame-time governor: from the measured work time of each frame it picks what the renderer
// may spend on the next ones, to hold a frame within 16.7 ms. It lowers the render scale first,
// in steps of 5 % down to 70 %, then the costs the graphics level leaves open (multisampling, how
// often the sun's shadow map is redrawn, how often the mirror and map pictures are), and only
// then the scale again, down to 50 %: a sharper picture for the same work. It never
// touches the quality level or what the scene shows. A change waits for the frames after it to
// show its effect; it goes down when the frames run over the budget and back up only when they
// run well under it, so it settles instead of swinging between two steps.
#pragma once

#include <array>
#include <cstddef>

#include "platform/core/render_parts.h"

namespace ll {

// What the renderer may spend on a frame, within its quality level.
struct RenderBudget {
  float scale = 1;                         // of the 3D pictures against the window (and the mirror and map)
  bool multisampling = true;               // where the quality level has it
  unsigned long shadowRefreshFrames = 2;   // the sun's shadow map is redrawn every this many frames
  unsigned long pictureRefreshFrames = 2;  // the mirror and the map, each
};

class FrameGovernor {
 public:
  static constexpr float kBudgetMs = 16.7f;    // 60 frames a second
  static constexpr float kRaiseBelow = 0.75f;  // a step up only below this share of the budget
  static constexpr int kScaleSteps = 10;       // 100 % to 50 % by 5 %
  static constexpr int kSharpSteps = 6;        // of them, those down to 70 %, before the other cuts
  static constexpr int kLowestStep = kScaleSteps + 3;
  static constexpr size_t kWindow = 15;       // frames measured before a step down
  static constexpr size_t kRaiseWindow = 45;  // and before a step up
  // A step that ran over the budget is not tried again for this many frames.
  static constexpr int kHoldFrames = 600;

  // Takes the work time of one frame in milliseconds.
  void AddFrame(float ms);
  // Back to full scale and full costs, forgetting what was measured.
  void Reset();
  // The frame time to hold (tests hold a looser one than 60 frames a second, so that a busy test
  // machine's frames still count as fast).
  void SetBudget(float ms) { budgetMs_ = ms; }

  // 0 spends all the quality level allows; each step spends less (kLowestStep the least).
  int step() const { return step_; }
  RenderBudget budget() const { return BudgetOfStep(step_); }
  static RenderBudget BudgetOfStep(int step);

 private:
  void MoveTo(int step);
  float MedianOfLast(size_t n) const;

  float budgetMs_ = kBudgetMs;
  int step_ = 0;
  int tooSlowStep_ = -1;  // the last step that ran over, held off for holdFrames_
  int holdFrames_ = 0;
  std::array<float, kRaiseWindow> recent_{};  // a ring of the frames since the last step
  size_t count_ = 0;                          // frames measured since the last step
};

}  // namespace ll
