// A console script played in a window with --screenshot: the picture of the scene the script set up,
// in the window's default size and in one --window asks for.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/common/run_program.h"

namespace ll {
namespace {

// Runs the built program once per window size as a separate process, sharing one script, and
// judges it by its exit status and the PNG it leaves behind. The old picture is removed before
// each run, so the second case cannot pass on the first one's file.
TEST(ScriptScreenshot, WritesThePictureOfTheSceneTheScriptSetUpAtTheWindowsSize) {
  struct Case {
    std::vector<std::string> windowFlags;
    int width, height;
  };
  const Case cases[] = {{{}, 1280, 720}, {{"--window", "800x600"}, 800, 600}};
  std::string base = (std::filesystem::temp_directory_path() / ("ll_script_shot_" + std::to_string(::getpid()))).string();
  // The temporary stream closes at the end of this statement, so the script is fully on disk
  // before the program reads it.
  std::ofstream(base + ".script") << "set int carsel 1\nscene 1\nexpect scene 1\nframes 10\n";
  for (const Case& c : cases) {
    std::filesystem::remove(base + ".png");
    std::vector<std::string> command = {LL_BINARY, "--script", base + ".script", "--screenshot", base + ".png"};
    command.insert(command.end(), c.windowFlags.begin(), c.windowFlags.end());
    int status = testing_support::RunProgram(command, base + ".out", base + ".err");
    // The exit code below has a meaning only when the process ended by itself, not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.width << "x" << c.height;

    int w = 0, h = 0, channels = 0;
    // The final 3 forces RGB output whatever the file holds, which the i * 3 indexing below relies
    // on.
    unsigned char* pixels = stbi_load((base + ".png").c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no picture written at " << c.width << "x" << c.height;
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    std::set<int> colours;
    // Neither width is a multiple of 97, so the sampled columns shift from row to row; 1280x720
    // gives 9502 samples.
    for (int i = 0; i < w * h; i += 97)
      colours.insert(pixels[i * 3] << 16 | pixels[i * 3 + 1] << 8 | pixels[i * 3 + 2]);
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 50u) << "the picture is nearly uniform";
  }
  for (const char* ext : {".script", ".png", ".out", ".err"}) std::filesystem::remove(base + ext);
}

}  // namespace
}  // namespace ll
