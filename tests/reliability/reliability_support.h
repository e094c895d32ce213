// Shared pieces of the reliability tests: scratch folders, a headless engine over the real scenes,
// and console snippets run against it.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/register_game_types.h"
#include "platform/console/console.h"
#include "platform/console/script.h"
#include "platform/engine/engine.h"
#include "tests/common/temp_dir.h"
#include "tests/common/test_engine.h"

namespace ll::reliability {

namespace fs = std::filesystem;

// A fresh folder for each test, named after this suite.
class TempDir : public testing_support::TempDir {
 public:
  TempDir() : testing_support::TempDir("ll-reliability") {}
};

// A headless engine over the game's own scene data; an empty store path keeps progress in memory.
inline std::unique_ptr<Engine> MakeEngine(const std::string& storePath, unsigned seed = 1) {
  auto engine =
      StartTestEngine({.dataDir = LL_DATA_DIR, .types = RegisterAllTypes, .seed = seed, .storePath = storePath});
  engine->log().SetEcho(false);
  return engine;
}

// Runs console lines against `engine`; returns "" when every line ran and every expectation
// held, else the console's own report.
inline std::string RunLines(Engine& engine, const std::string& lines) {
  std::ostringstream out, err;
  Console console(engine, out, err);
  ParsedScript script = ParseScript(lines, console.verbs());
  if (!script.error.empty()) return "script: " + script.error;
  int rc = console.Run(script.commands);
  return rc == 0 ? std::string() : out.str() + err.str();
}

// Files in `dir` whose name starts with `prefix`.
inline std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path().string());
  return found;
}

// Error lines of the engine's log, one per line, for failure messages.
inline std::string ErrorLines(const Log& log) {
  std::string text;
  for (const auto& l : log.lines())
    if (l.level == LogLevel::Error) text += l.text + "\n";
  return text;
}

}  // namespace ll::reliability
