// The frame log (`--frame-log FILE`): one line per frame put on screen, with the time since the
// frame before it and the render scale it was drawn at, so the game itself can be measured while a
// person or a test drives it. A line reads "16.684 70": milliseconds, then percent.
#pragma once

#include <cstdio>
#include <string>

namespace ll {

class FrameLog {
 public:
  FrameLog() = default;
  ~FrameLog();
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;

  // Creates or empties the file; returns why it cannot be written, or "".
  std::string Open(const std::string& path);
  // One presented frame: its interval in milliseconds and the render scale in percent. Each line
  // reaches the file at once, so a run that is stopped keeps every frame it showed.
  void Add(double intervalMs, int scalePercent);

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace ll
