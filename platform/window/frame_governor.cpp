// The governor's steps and its rule for moving between them.
#include "platform/window/frame_governor.h"

#include <algorithm>
#include <cmath>

namespace ll {

RenderBudget FrameGovernor::BudgetOfStep(int step) {
  step = std::clamp(step, 0, kLowestStep);
  // 100 % down to the sharp scale; there the costs the level leaves open (multisampling, then the
  // shadow map's refresh, then the pictures'); then on down to the lowest scale.
  constexpr int kCuts = kLowestStep - kScaleSteps;
  const int scaleSteps = step <= kSharpSteps ? step : std::max(kSharpSteps, step - kCuts);
  RenderBudget b;
  b.scale = float(kMaxRenderScale - 5 * scaleSteps) / 100.0f;
  b.multisampling = step <= kSharpSteps;
  if (step >= kSharpSteps + 2) b.shadowRefreshFrames = 4;
  if (step >= kSharpSteps + 3) b.pictureRefreshFrames = 4;
  return b;
}

void FrameGovernor::Reset() {
  MoveTo(0);
  tooSlowStep_ = -1;
  holdFrames_ = 0;
}

void FrameGovernor::MoveTo(int step) {
  step_ = std::clamp(step, 0, kLowestStep);
  count_ = 0;  // what was measured belongs to the old step
}

float FrameGovernor::MedianOfLast(size_t n) const {
  std::array<float, kRaiseWindow> last{};
  for (size_t i = 0; i < n; ++i) last[i] = recent_[(count_ - 1 - i) % kRaiseWindow];
  std::nth_element(last.begin(), last.begin() + n / 2, last.begin() + n);
  return last[n / 2];
}

void FrameGovernor::AddFrame(float ms) {
  recent_[count_ % kRaiseWindow] = ms;
  ++count_;
  if (holdFrames_ > 0 && --holdFrames_ == 0) tooSlowStep_ = -1;
  // The median: a single slow frame (a scene load, the machine busy for a moment) moves nothing.
  if (count_ >= kWindow && step_ < kLowestStep) {
    float median = MedianOfLast(kWindow);
    if (median > budgetMs_) {
      // Far over, a bigger step: the pixel count falls with the square of the scale.
      int steps = std::clamp(int(std::ceil((median / budgetMs_ - 1) * 10)), 1, 3);
      tooSlowStep_ = step_;
      holdFrames_ = kHoldFrames;
      MoveTo(step_ + steps);
      return;
    }
  }
  // Up one step at a time, and not into a step that has just run over unless the room is ample
  // (the load that made it slow has gone).
  if (count_ < kRaiseWindow || step_ == 0) return;
  float median = MedianOfLast(kRaiseWindow);
  bool held = step_ - 1 <= tooSlowStep_ && median > budgetMs_ / 2;
  if (median < budgetMs_ * kRaiseBelow && !held) MoveTo(step_ - 1);
}

}  // namespace ll
