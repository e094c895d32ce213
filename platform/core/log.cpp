// The game's log.
#include "platform/core/log.h"

#include <cstdio>

namespace ll {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string text) {
  // Printing comes before the next line, which moves the text away.
  if (echo_) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
  lines_.push_back({level, std::move(text)});
  ++total_;
}

void Log::Trim(size_t keep) {
  // With five lines and keep = 2, the oldest three go. The size test stops the end iterator from
  // falling before the beginning.
  if (lines_.size() > keep) lines_.erase(lines_.begin(), lines_.end() - static_cast<long>(keep));
}

}  // namespace ll
