// citygen as a designer runs it: a description it cannot make a city of is refused with exit 2
// and a line naming the file, the line and what is wrong, and the scene folder is exactly as it
// was (no file replaced, none half-written, nothing left beside them); a good one writes every
// file and leaves nothing else.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/run_program.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kOutputs[] = {"driving/city_roads.json", "driving/city_buildings.json",
                                    "driving/city_roadgraph.json", "driving/city_traffic.json", "textures/zebra.png"};

// The small town's roads by name.
constexpr const char* kNames =
    "name avenue -60 West Road\nname avenue 0 Mid Road\nname avenue 60 East Road\n"
    "name street -60 South Street\nname street 0 Main Street\nname street 60 North Street\n";

// A small town that citygen makes: two blocks each way, one kiosk.
std::string Town(const std::string& roads = "avenues -60 0 60\nstreets -60 0 60\n",
                 const std::string& edge = "edge 100\n",
                 const std::string& objects = "Park group\n  Kiosk box 0 1 0 4 2 4 Kiosk euler=0,90,0\n") {
  return roads + edge + kNames + "signal 0 0 6\nplace Shop 13 30 90 job\nobjects\n" + objects;
}

// Objects nested `levels` deep.
std::string DeepNesting(int levels) {
  std::string deep = "Top group\n";
  for (int level = 1; level < levels; ++level)
    deep += std::string(2 * size_t(level), ' ') + "L" + std::to_string(level) + " group\n";
  return deep;
}

// An avenue every 30 metres, `count` of them.
std::string ManyAvenues(int count) {
  std::string roads = "avenues";
  for (int i = 0; i < count; ++i) roads += " " + std::to_string(i * 30);
  return roads;
}

// Every file and folder under `root`, with what each file holds.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> seen;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      seen[name] = text.str();
    } else {
      seen[name] = entry.is_directory() ? "(folder)" : "(other)";
    }
  }
  return seen;
}

class CitygenTest : public ::testing::Test {
 public:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("ll_citygen_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "scene" / "driving");
    fs::create_directories(root_ / "scene" / "textures");
    for (const char* out : kOutputs) std::ofstream(root_ / "scene" / out) << "the city as it was\n";
  }
  void TearDown() override { fs::remove_all(root_); }

  struct Run {
    int exitCode;
    std::string err;
  };
  Run Citygen(const std::string& description) {
    const std::string errPath = (root_ / "err").string();
    int status = ll::testing_support::RunProgram({LL_CITYGEN, description, (root_ / "scene" / "driving").string()},
                                                 (root_ / "out").string(), errPath);
    std::ifstream in(errPath);
    std::stringstream err;
    err << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err.str()};
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (root_ / name).string();
    std::ofstream(path) << text;
    return path;
  }

  // A description that cannot be made into a city: what it is, how to make it (its path), and
  // what citygen's error line must say.
  struct Refusal {
    const char* what;
    std::function<std::string(CitygenTest&)> description;
    std::string mention;
  };
  // Each case on a fresh folder: citygen exits 2 with the line, and the scene folder is as it was.
  void ExpectRefused(const std::vector<Refusal>& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      TearDown();
      SetUp();
      const std::string description = c.description(*this);
      const auto before = Snapshot(root_ / "scene");
      Run run = Citygen(description);
      EXPECT_EQ(run.exitCode, 2) << run.err;
      EXPECT_NE(run.err.find(c.mention), std::string::npos) << run.err << "\n  lacks: " << c.mention;
      EXPECT_EQ(Snapshot(root_ / "scene"), before) << "the scene folder changed";
    }
  }

  fs::path root_;
};

// Roads and the town's edge: numbers, reach, how many and the room they leave.
TEST_F(CitygenTest, RoadsAndEdgesItCannotLayOutAreRefused) {
  ExpectRefused({
      {"an infinite road",
       [](CitygenTest& t) { return t.Write("d.desc", Town("avenues -120 -60 0 60 inf\nstreets -60 0 60\n")); },
       "d.desc:1: road 'inf' is not a number"},
      {"a road past the town's reach",
       [](CitygenTest& t) { return t.Write("d.desc", Town("avenues -60 0 1e12\nstreets -60 0 60\n")); },
       "d.desc:1: road '1e12' is out of range (-5000 to 5000)"},
      {"a 300 by 300 grid",
       [](CitygenTest& t) { return t.Write("d.desc", Town(ManyAvenues(300) + "\nstreets -60 0 60\n")); },
       "d.desc:1: avenues: at most 32 roads"},
      {"roads with no block between them",
       [](CitygenTest& t) { return t.Write("d.desc", Town("avenues -60 0 10\nstreets -60 0 60\n")); },
       "d.desc:1: avenues 0 and 10 leave no block between them"},
      {"an edge that is not a number",
       [](CitygenTest& t) { return t.Write("d.desc", Town("avenues -60 0 60\nstreets -60 0 60\n", "edge nan\n")); },
       "d.desc:3: edge 'nan' is not a number"},
      {"a negative edge",
       [](CitygenTest& t) { return t.Write("d.desc", Town("avenues -60 0 60\nstreets -60 0 60\n", "edge -150\n")); },
       "d.desc:3: edge '-150' is out of range"},
      {"an edge inside the roads",
       [](CitygenTest& t) { return t.Write("d.desc", Town("avenues -60 0 60\nstreets -60 0 60\n", "edge 65\n")); },
       "d.desc:3: edge 65 leaves no room for the outer sidewalk and lawn"},
      {"a signal out of time",
       [](CitygenTest& t) {
         return t.Write("d.desc", "avenues -60 0 60\nstreets -60 0 60\nsignal 0 0 1e300\nobjects\n");
       },
       "d.desc:3: offset in seconds '1e300' is out of range"},
  });
}

// Objects: how deep they nest, their sizes and their turns.
TEST_F(CitygenTest, ObjectsItCannotBuildAreRefused) {
  ExpectRefused({
      {"300 levels of indent",
       [](CitygenTest& t) {
         return t.Write("d.desc", Town("avenues -60 0 60\nstreets -60 0 60\n", "edge 100\n", DeepNesting(300)));
       },
       "objects nest at most 16 levels deep"},
      {"a piece of a trillion metres",
       [](CitygenTest& t) {
         return t.Write("d.desc",
                        Town("avenues -60 0 60\nstreets -60 0 60\n", "edge 100\n", "Kiosk box 0 1 0 4 1e12 4 Kiosk\n"));
       },
       "d.desc:13: size '1e12' is out of range (above 0, at most 1000)"},
      {"a tower of no height",
       [](CitygenTest& t) {
         return t.Write("d.desc", Town("avenues -60 0 60\nstreets -60 0 60\n", "edge 100\n",
                                       "Office tower 30 30 20 -5 20 Glass\n"));
       },
       "d.desc:13: size '-5' is out of range"},
      {"a turn that is not a number",
       [](CitygenTest& t) {
         return t.Write("d.desc", Town("avenues -60 0 60\nstreets -60 0 60\n", "edge 100\n",
                                       "Kiosk box 0 1 0 4 2 4 Kiosk euler=0,nan,0\n"));
       },
       "d.desc:13: euler '0,nan,0' takes three numbers"},
  });
}

// Every road has one name of its own, made of plain words.
TEST_F(CitygenTest, RoadNamesThatDoNotFitAreRefused) {
  ExpectRefused({
      {"a road without a name",
       [](CitygenTest& t) {
         return t.Write("d.desc", "avenues -60 0 60\nstreets -60 0 60\nname avenue -60 West Road\nobjects\n");
       },
       "d.desc: avenue 0 has no name (give it one with 'name avenue 0 NAME')"},
      {"a name for a road that is not there",
       [](CitygenTest& t) {
         return t.Write("d.desc", "avenues -60 0 60\nstreets -60 0 60\nname street 30 Elm Road\n");
       },
       "d.desc:3: no street at 30 among the streets above"},
      {"one name for two roads",
       [](CitygenTest& t) {
         return t.Write("d.desc",
                        "avenues -60 0 60\nstreets -60 0 60\nname avenue 0 Elm Road\nname street 0 Elm Road\n");
       },
       "d.desc:4: 'Elm Road' names another road already"},
      {"a name of signs",
       [](CitygenTest& t) {
         return t.Write("d.desc", "avenues -60 0 60\nstreets -60 0 60\nname avenue 0 Elm {Road}\n");
       },
       "d.desc:3: name 'Elm {Road}' holds '{'"},
  });
}

// A description is a regular file of at most 4 MiB.
TEST_F(CitygenTest, DescriptionsItCannotReadAreRefused) {
  ExpectRefused({
      {"a description that is a pipe",
       [](CitygenTest& t) {
         const std::string path = (t.root_ / "pipe.desc").string();
         mkfifo(path.c_str(), 0600);
         return path;
       },
       "pipe.desc: is not a regular file"},
      {"a description that never ends", [](CitygenTest&) { return std::string("/dev/zero"); },
       "/dev/zero: is not a regular file"},
      {"a description past 4 MiB",
       [](CitygenTest& t) { return t.Write("d.desc", Town() + std::string(5u << 20, '#')); },
       "d.desc: is longer than the 4 MiB a description may be"},
  });
}

// One output that cannot be written leaves the others as they were too.
TEST_F(CitygenTest, OutputsThatCannotBeWrittenLeaveEveryFileAsItWas) {
  ExpectRefused({
      {"a second output that cannot be written",
       [](CitygenTest& t) {
         fs::remove(t.root_ / "scene/driving/city_buildings.json");
         fs::create_directory(t.root_ / "scene/driving/city_buildings.json");
         return t.Write("d.desc", Town());
       },
       "city_buildings.json: is not a regular file, and is left as it is"},
      {"a last output whose folder is gone",
       [](CitygenTest& t) {
         fs::remove_all(t.root_ / "scene/textures");
         return t.Write("d.desc", Town());
       },
       "zebra.png: cannot be written"},
  });
}

TEST_F(CitygenTest, AGoodDescriptionWritesEveryFileAndLeavesNothingElse) {
  Run run = Citygen(Write("d.desc", Town()));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto after = Snapshot(root_ / "scene");
  EXPECT_EQ(after.size(), std::size(kOutputs) + 2) << "the five files and their two folders";
  for (const char* out : kOutputs) {
    ASSERT_TRUE(after.count(out)) << out;
    EXPECT_NE(after.at(out), "the city as it was\n") << out;
  }
}

}  // namespace
