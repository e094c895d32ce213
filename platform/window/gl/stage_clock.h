// The benchmark's split of a frame into stages: while on, each stage waits for the rasteriser to
// finish and adds its wall time and the processor time the process spent on it (the rasteriser's
// threads included), in milliseconds, under its name. Off in play: the waits cost the overlap.
#pragma once

#include <chrono>
#include <map>
#include <string>

namespace ll {

class StageClock {
 public:
  void Enable(bool on) { on_ = on; }
  // A frame starts: the first stage's time runs from here.
  void Start();
  // The time since the last stage ended belongs to `stage`.
  void Done(const std::string& stage);
  const std::map<std::string, double>& wallMs() const { return wallMs_; }
  const std::map<std::string, double>& cpuMs() const { return cpuMs_; }

 private:
  bool on_ = false;
  std::map<std::string, double> wallMs_, cpuMs_;
  std::chrono::steady_clock::time_point start_;
  double cpuStart_ = 0;
};

}  // namespace ll
