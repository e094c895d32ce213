// The interface font: found through fontconfig by its family, and when it is not installed the
// game says so on standard error, naming the package, and plays on with the built-in font,
// writing nothing of it in its log.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/window/font_lookup.h"
#include "tests/common/run_program.h"

namespace ll {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const std::string& path) {
  std::stringstream s;
  s << std::ifstream(path).rdbuf();
  return s.str();
}

TEST(InterfaceFont, AFamilyIsFoundByNameAndAnotherFamilyIsNoStandIn) {
  const std::string bold = FindFontFile("DejaVu Sans", true);
  EXPECT_EQ(fs::path(bold).filename(), "DejaVuSans-Bold.ttf");
  EXPECT_TRUE(fs::exists(bold));
  EXPECT_EQ(fs::path(FindFontFile("DejaVu Sans", false)).filename(), "DejaVuSans.ttf");
  EXPECT_EQ(FindFontFile("No Such Family Of Fonts", true), "");
}

TEST(InterfaceFont, WithoutItTheGameSaysWhichPackageBringsItAndPlaysOn) {
  const std::string base = (fs::temp_directory_path() / ("ll_no_font_" + std::to_string(::getpid()))).string();
  // A fontconfig setup that knows no font at all.
  std::ofstream(base + ".conf") << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                   "<fontconfig><cachedir>"
                                << base << ".cache</cachedir></fontconfig>\n";
  std::ofstream(base + ".script") << "set int carsel 1\nscene 1\nexpect scene 1\nframes 10\ndump " << base << ".json\n";
  ASSERT_EQ(setenv("FONTCONFIG_FILE", (base + ".conf").c_str(), 1), 0);
  const int status = testing_support::RunProgram(
      {LL_BINARY, "--script", base + ".script", "--screenshot", base + ".png"}, base + ".out", base + ".err");
  unsetenv("FONTCONFIG_FILE");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << Slurp(base + ".err");
  EXPECT_TRUE(fs::exists(base + ".png"));

  const std::string said =
      "lifeline: the interface font DejaVu Sans is not installed (Debian package fonts-dejavu-core): the interface "
      "uses its built-in font\n";
  const std::string err = Slurp(base + ".err");
  EXPECT_NE(err.find(said), std::string::npos) << err;
  EXPECT_EQ(err.find(said), err.rfind(said)) << "said more than once: " << err;
  const nlohmann::json dump = nlohmann::json::parse(Slurp(base + ".json"));
  for (const auto& line : dump["log"])
    EXPECT_EQ(line["text"].get<std::string>().find("font"), std::string::npos) << line;

  fs::remove_all(base + ".cache");
  for (const char* ext : {".conf", ".script", ".png", ".out", ".err", ".json"}) fs::remove(base + ext);
}

}  // namespace
}  // namespace ll
