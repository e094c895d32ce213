// Writing the frame log.
#include "app/frame_log.h"

#include <cerrno>
#include <cstring>

namespace ll {

FrameLog::~FrameLog() {
  if (file_) std::fclose(file_);
}

std::string FrameLog::Open(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) return "--frame-log " + path + ": cannot write the file (" + std::strerror(errno) + ")";
  // The old file is closed only once the new one is open, so a failed Open leaves the log as it
  // was.
  if (file_) std::fclose(file_);
  file_ = file;
  std::setvbuf(file_, nullptr, _IOLBF, 256);
  return "";
}

void FrameLog::Add(double intervalMs, int scalePercent) {
  // Does nothing until Open succeeds, so callers need not check for --frame-log.
  if (file_) std::fprintf(file_, "%.3f %d\n", intervalMs, scalePercent);
}

}  // namespace ll
