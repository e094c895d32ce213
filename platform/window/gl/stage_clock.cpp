/*
 * Each Done charges the wall and processor time since the previous mark to its stage's running
 * total, then becomes the next mark.
 */
#include "platform/window/gl/stage_clock.h"

#include "platform/core/process_time.h"
#include "platform/window/gl_api.h"

namespace ll {

void StageClock::Start() {
  if (on_) start_ = std::chrono::steady_clock::now(), cpuStart_ = ProcessCpuMs();
}

void StageClock::Done(const std::string& stage) {
  if (!on_) return;
  // Without this wait, queued drawing would be charged to a later stage.
  glFinish();
  auto now = std::chrono::steady_clock::now();
  wallMs_[stage] += std::chrono::duration<double, std::milli>(now - start_).count();
  start_ = now;
  double cpu = ProcessCpuMs();
  cpuMs_[stage] += cpu - cpuStart_;
  cpuStart_ = cpu;
}

}  // namespace ll
