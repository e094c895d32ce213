// The demo as a player would watch it: the game binary plays scenes/demo.script headless on a
// fresh store, the autopilot driving every metre among the town's traffic, and must finish its
// patient job and its cargo delivery within five minutes of game time without touching anyone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/common/run_program.h"

namespace {

constexpr double kGameTimeLimit = 300;  // five minutes of game time for the whole demo

struct PlayResult {
  int status = -1;
  std::string output;
};

PlayResult Play(const std::string& script) {
  auto dir = std::filesystem::temp_directory_path() / ("lifeline_demo_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string outPath = (dir / "output.txt").string();
  PlayResult run;
  run.status = ll::testing_support::RunProgram(
      {LL_BINARY, "--headless", "--seed", "1", "--store", (dir / "progress.db").string(), "--script", script}, outPath,
      outPath);
  std::ifstream out(outPath);
  run.output.assign(std::istreambuf_iterator<char>(out), {});
  std::filesystem::remove_all(dir);
  return run;
}

TEST(DemoTest, DeliversAPatientAndACargoWithinFiveMinutesOfGameTime) {
  PlayResult run = Play(std::string(LL_DATA_DIR) + "/demo.script");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(" 0 failed"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Patient delivered"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Cargo delivered"), std::string::npos) << run.output;

  // Every leg is driven by the autopilot, none is skipped by moving the vehicle.
  std::regex leg(R"(drive \S+ to \S+: arrived in [0-9.]+ s \(game time ([0-9.]+) s\))");
  int legs = 0;
  double gameTime = 0;
  for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), leg); it != std::sregex_iterator(); ++it) {
    ++legs;
    gameTime = std::stod((*it)[1].str());
  }
  EXPECT_GE(legs, 5) << run.output;
  EXPECT_GT(gameTime, 0);
  EXPECT_LT(gameTime, kGameTimeLimit) << run.output;
  // The town's traffic was about all the way, and the ambulance never touched a car or a person.
  EXPECT_NE(run.output.find("Traffic.collisions = 0\n"), std::string::npos) << run.output;
}

// A run repeats for a seed: the autopilot among the town's traffic, then the whole state, twice.
TEST(DemoTest, ARunWithTrafficRepeatsForASeed) {
  auto file = std::filesystem::temp_directory_path() / ("lifeline_repeat_" + std::to_string(::getpid()) + ".script");
  std::ofstream(file) << "set int carsel 1\nscene 1\ndrive #Player to JobBoard 60\nwait 5\ndump\n";
  PlayResult first = Play(file.string()), second = Play(file.string());
  std::filesystem::remove(file);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("\"tag\": \"Traffic\""), std::string::npos);
  EXPECT_EQ(first.output, second.output);
}

// The console's drive command: a failed expectation when the vehicle is not there in time, a
// script error for a malformed line or an unknown place.
TEST(DriveCommandTest, FailsWhenTheVehicleIsNotThereInTime) {
  struct Case {
    const char* what;
    const char* drive;
    int status;
    const char* says;
  } cases[] = {
      {"in time", "drive #Player to JobBoard 60", 0, "drive #Player to JobBoard: arrived in "},
      {"too far for the limit", "drive #Player to UnloadWest 5", 1, "expected #Player at UnloadWest within 5.0 s"},
      {"no limit word", "drive #Player JobBoard", 2, "usage: drive REF to REF2 [SECONDS]"},
      {"nowhere", "drive #Player to Nowhere", 2, "unknown REF \"Nowhere\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto file = std::filesystem::temp_directory_path() / ("lifeline_drive_" + std::to_string(::getpid()) + ".script");
    std::ofstream(file) << "set int carsel 1\nscene 1\nframes 30\n" << c.drive << "\n";
    PlayResult run = Play(file.string());
    std::filesystem::remove(file);
    EXPECT_EQ(WEXITSTATUS(run.status), c.status) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
}

// No teleports: the demo never places the vehicle by hand.
TEST(DemoTest, MovesTheVehicleOnlyByDriving) {
  std::ifstream in(std::string(LL_DATA_DIR) + "/demo.script");
  ASSERT_TRUE(in);
  std::string line;
  int drives = 0;
  while (std::getline(in, line)) {
    EXPECT_NE(line.rfind("move ", 0), 0u) << line;
    EXPECT_NE(line.rfind("spawn ", 0), 0u) << line;
    drives += line.rfind("drive ", 0) == 0;
  }
  EXPECT_GE(drives, 5);
}

}  // namespace
