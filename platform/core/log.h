// The game's log: information, warning and error lines, kept for the run and echoed to stderr.
#pragma once

#include <string>
#include <vector>

namespace ll {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// "info", "warning" or "error".
const char* LogLevelName(LogLevel level);

class Log {
 public:
  // Appends a line and, when echo is on, prints it as "[level] text" on stderr.
  void Write(LogLevel level, std::string text);
  void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
  void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
  void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }
  // Every line written since the log was made (or last cleared), oldest first.
  const std::vector<LogLine>& lines() const { return lines_; }
  void SetEcho(bool echo) { echo_ = echo; }
  // Keeps memory flat in long runs: forgets all but the newest `keep` lines.
  void Trim(size_t keep);
  // Count of lines ever written, including trimmed ones.
  size_t total() const { return total_; }

 private:
  std::vector<LogLine> lines_;
  size_t total_ = 0;
  bool echo_ = true;
};

}  // namespace ll
