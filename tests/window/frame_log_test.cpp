// The frame log (--frame-log FILE): a line for each frame the game put on screen, as counted at
// SDL's buffer swap from outside the game, with its interval and the render scale it was drawn
// at; a file that cannot be written stops the game before it starts, with a message on standard
// error and nothing else.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/run_program.h"

namespace ll {
namespace {

std::string Base(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("ll_frame_log_" + name + "_" + std::to_string(::getpid())))
      .string();
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(FrameLog, HoldsOneLinePerPresentedFrameWithItsIntervalAndScale) {
  // The presents are counted from outside the game, at SDL's buffer swap (bench/present_log.cpp),
  // in the window's own loop and in a script played in a window (as the demo is).
  const std::string base = Base("lines");
  std::ofstream(base + ".script") << "scene 1\nframes 20\nset int carsel 2\nscene 1\nframes 10\n";
  struct Case {
    const char* what;
    std::vector<std::string> mode;
    int frames;  // the presents the mode asks for, where it says
  };
  const Case cases[] = {
      {"the window's loop", {"--scene", "1", "--screenshot", base + ".png", "--frames", "12"}, 12},
      {"a script in a window", {"--script", base + ".script", "--screenshot", base + ".png"}, -1},
  };
  for (const Case& c : cases) {
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    std::vector<std::string> command = {"/usr/bin/env",
                                        std::string("LD_PRELOAD=") + LL_PRESENT_LOG_LIBRARY,
                                        "LL_PRESENT_LOG=" + base + ".presents",
                                        "ASAN_OPTIONS=" + asan + ":verify_asan_link_order=0",
                                        LL_BINARY,
                                        "--frame-log",
                                        base + ".log"};
    command.insert(command.end(), c.mode.begin(), c.mode.end());
    int status = testing_support::RunProgram(command, base + ".out", base + ".err");
    ASSERT_TRUE(WIFEXITED(status)) << c.what;
    ASSERT_EQ(WEXITSTATUS(status), 0) << c.what << ": " << ReadAll(base + ".err");

    const std::vector<std::string> presents = Lines(base + ".presents"), lines = Lines(base + ".log");
    ASSERT_GT(presents.size(), 0u) << c.what << ": no present was counted";
    EXPECT_EQ(lines.size(), presents.size()) << c.what;
    if (c.frames > 0) {
      EXPECT_EQ(lines.size(), size_t(c.frames)) << c.what;
    }
    for (const std::string& line : lines) {
      std::istringstream fields(line);
      double intervalMs = -1;
      int scalePercent = -1;
      std::string rest;
      ASSERT_TRUE(fields >> intervalMs >> scalePercent) << c.what << ": \"" << line << "\"";
      EXPECT_FALSE(fields >> rest) << "\"" << line << "\" has more than two fields";
      EXPECT_GT(intervalMs, 0) << line;
      EXPECT_LT(intervalMs, 60000) << line;
      EXPECT_GE(scalePercent, 50) << line;
      EXPECT_LE(scalePercent, 100) << line;
    }
  }
  for (const char* ext : {".png", ".log", ".presents", ".script", ".out", ".err"}) std::filesystem::remove(base + ext);
}

TEST(FrameLog, AFileThatCannotBeWrittenStopsTheGameWithAMessageOnStandardError) {
  const std::string base = Base("unwritable");
  std::filesystem::create_directories(base + ".dir");
  std::ofstream(base + ".script") << "frames 1\n";
  struct Case {
    const char* what;
    std::string log;
    std::vector<std::string> mode;
  };
  const Case cases[] = {
      {"a folder, in a window", base + ".dir", {"--scene", "1", "--screenshot", base + ".png", "--frames", "2"}},
      {"in a missing folder, headless", base + ".dir/missing/frames.log", {"--script", base + ".script"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> command = {LL_BINARY, "--frame-log", c.log};
    command.insert(command.end(), c.mode.begin(), c.mode.end());
    int status = testing_support::RunProgram(command, base + ".out", base + ".err");
    ASSERT_TRUE(WIFEXITED(status)) << c.what;
    EXPECT_EQ(WEXITSTATUS(status), 2) << c.what;
    const std::string err = ReadAll(base + ".err");
    EXPECT_NE(err.find("--frame-log"), std::string::npos) << c.what << ": " << err;
    EXPECT_NE(err.find(c.log), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(ReadAll(base + ".out"), "") << c.what << ": the game started or logged";
    EXPECT_FALSE(std::filesystem::exists(base + ".png")) << c.what;
  }
  std::filesystem::remove_all(base + ".dir");
  for (const char* ext : {".script", ".out", ".err"}) std::filesystem::remove(base + ext);
}

}  // namespace
}  // namespace ll
