// The fleet as scene data: the game's six vehicles read from its fleet table, a bad row refused at
// load with the file, the row and the field named, and a vehicle in a scene without a fleet left
// standing with a warning instead of driving on numbers nobody gave.
#include "platform/vehicle/vehicle_fleet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "platform/vehicle/vehicle_controller.h"
#include "tests/common/game_data.h"
#include "tests/common/scratch_scene.h"

namespace ll {
namespace {

// The loop counts rows from 0, while GameFleetVehicle further down takes showroom slots counted
// from 1.
TEST(GameFleetTest, SixDistinctVehiclesWithFullTanksOnGripHandling) {
  const std::vector<VehicleTuning>& fleet = GameFleet();
  // An ASSERT, because the slot lookups at the end need all six rows to be there.
  ASSERT_EQ(fleet.size(), 6u) << "one vehicle for each of the showroom's slots";
  for (size_t a = 0; a < fleet.size(); ++a) {
    SCOPED_TRACE(fleet[a].name);
    EXPECT_EQ(fleet[a].handlingPreset, HandlingPreset::Grip);
    // Compared with a default-made HandlingScale, so a row that scales any part of its handling
    // fails here.
    EXPECT_EQ(fleet[a].handling, HandlingScale{});
    EXPECT_EQ(fleet[a].startFuel, fleet[a].fuelCapacity) << "a new vehicle comes with a full tank";
    EXPECT_LT(fleet[a].centerOfMassOffset.y, 0);
    // Looking only at earlier rows meets each pair once: row 0 has nothing to compare, row 5 has
    // five, 15 pairs in all.
    for (size_t b = 0; b < a; ++b) {
      EXPECT_NE(fleet[a].name, fleet[b].name);
      EXPECT_NE(fleet[a].mass, fleet[b].mass);
    }
  }
  EXPECT_EQ(GameFleetVehicle(1).name, "Ambulance");
  EXPECT_EQ(GameFleetVehicle(5).drive, DriveWheels::Front);
  EXPECT_EQ(GameFleetVehicle(6).drive, DriveWheels::All);
}

// A scratch data folder whose scene "test.json" holds `tables` and `objects` as given.
class FleetSceneTest : public ::testing::Test {
 protected:
  // The result is kept in loaded_ rather than asserted, since some tests want the load to fail.
  // engine_ is fetched again each time because one test loads many scenes in turn.
  void Load(const Json& tables, const Json& objects = Json::array()) {
    loaded_ = scratch_.Load(tables, objects, RegisterVehiclePackage);
    engine_ = &scratch_.engine();
  }
  void TearDown() override { scratch_.Reset(); }
  // The game's van as its fleet file writes it.
  static Json VanRow() {
    // Read from the game's own data folder, not the scratch one. Index 1 is slot 2, and every call
    // parses the file afresh, so a caller may change its row freely.
    std::ifstream in(std::filesystem::path(LL_DATA_DIR) / "common/fleet.json");
    return Json::parse(in)["tables"]["fleet"][1];
  }

  ScratchScene scratch_;
  // Borrowed from scratch_, and null until the first Load.
  Engine* engine_ = nullptr;
  bool loaded_ = false;
};

TEST_F(FleetSceneTest, SlotsCountFromOneInRowOrder) {
  Json second = VanRow();
  second["name"] = "Second van";
  // The same van twice, differing only in name, so the name alone tells which row a slot returned.
  Load({{"fleet", {VanRow(), second}}});
  ASSERT_TRUE(loaded_);
  const Scene& scene = *engine_->scene();
  ASSERT_NE(FleetVehicle(scene, 2), nullptr);
  EXPECT_EQ(FleetVehicle(scene, 2)->name, "Second van");
  // Slot 1 here holds the game's slot 2, so the whole tuning is compared across two separate
  // loads.
  EXPECT_EQ(*FleetVehicle(scene, 1), GameFleetVehicle(2)) << "a row reads back as the game's own";
  // Both sides of the range 1 to 2. The smallest int is among them because taking one off it to
  // get an index would overflow.
  for (const int slot : {0, -1, 3, std::numeric_limits<int>::min()})
    EXPECT_EQ(FleetVehicle(scene, slot), nullptr) << slot;
}

TEST_F(FleetSceneTest, BadRowStopsTheLoadNamingFileRowAndField) {
  const struct {
    const char* what;
    // Damages one thing in an otherwise good row, so the refusal can only come from that change.
    std::function<void(Json&)> spoil;
    const char* mentions;
  } cases[] = {
      {"missing field", [](Json& r) { r.erase("mass"); }, "every vehicle gives its \"mass\""},
      {"unknown field", [](Json& r) { r["colour"] = "red"; }, "unknown key \"colour\""},
      {"text for a number", [](Json& r) { r["mass"] = "heavy"; }, "\"mass\": expected a number"},
      {"weightless", [](Json& r) { r["mass"] = 0; }, "\"mass\": expected a number above 0"},
      {"share above one", [](Json& r) { r["rollInfluence"] = 1.5; }, "\"rollInfluence\": expected 0 to 1"},
      {"steering past square", [](Json& r) { r["maxSteerDeg"] = 95; }, "\"maxSteerDeg\": expected an angle"},
      {"no name", [](Json& r) { r["name"] = ""; }, "\"name\": expected a text"},
      {"unknown drive", [](Json& r) { r["drive"] = "sideways"; }, "\"drive\": expected \"front\", \"rear\" or \"all\""},
      {"flat body", [](Json& r) { r["halfExtents"][1] = -1; }, "\"halfExtents[1]\": expected a number above 0"},
      {"wheel left out", [](Json& r) { r["wheelMounts"].erase("rearRight"); }, "\"wheelMounts.rearRight\""},
      {"no gears", [](Json& r) { r["gearRatios"] = Json::array(); }, "\"gearRatios\": expected a list"},
      {"curve going back", [](Json& r) { r["torqueCurve"][1]["rpm"] = 500; },
       "\"torqueCurve[1].rpm\": the curve's rpm rises"},
      {"key radius of nothing", [](Json& r) { r["keyTurnRadius"][0]["radius"] = 0; },
       "\"keyTurnRadius[0].radius\": expected a number above 0"},
      {"key swing without speeds",
       [](Json& r) {
         // The braces make a list holding one point, {"seconds": 0.3}, which is why the message
         // names entry [0].
         r["keySteerSeconds"] = {{{"seconds", 0.3}}};
       },
       "\"keySteerSeconds[0]\": expected {\"kmh\", \"seconds\"}"},
      {"idling at the limiter", [](Json& r) { r["idleRpm"] = r["maxRpm"]; }, "\"idleRpm\""},
      {"overfull tank", [](Json& r) { r["startFuel"] = 500; }, "\"startFuel\": more than the \"fuelCapacity\""},
      // Finite and above zero is not enough: each of these sent the vehicle, and what it touched, to NaN.
      {"mass of a star", [](Json& r) { r["mass"] = 3e38; }, "\"mass\": expected a number above 0, at most 100000"},
      {"torque of a star", [](Json& r) { r["torqueCurve"][0]["torque"] = 3e38; },
       "\"torqueCurve[0].torque\": expected 0 to 100000"},
      {"wheel of a hair", [](Json& r) { r["wheelRadius"] = 1e-30; }, "\"wheelRadius\": expected 0.05 to 3"},
      {"gear past all reason", [](Json& r) { r["gearRatios"][0] = 1e30; },
       "\"gearRatios[0]\": expected a number above 0, at most 50"},
      {"number past a float", [](Json& r) { r["brakeForce"] = 1e300; },
       "\"brakeForce\": expected a number above 0, at most 1e+06"},
      {"body past the town", [](Json& r) { r["wheelMounts"]["frontLeft"][2] = 1e9; },
       "\"wheelMounts.frontLeft[2]\": expected -20 to 20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Json bad = VanRow();
    c.spoil(bad);
    // The bad row stands behind a good one, so the message has to count rows, from one, to say
    // "row 2".
    Load({{"fleet", {VanRow(), bad}}});
    EXPECT_FALSE(loaded_);
    // The refusal must be the last line logged. This is a reference into the engine's log, so it
    // is used before the TearDown below.
    const std::string& line = engine_->log().lines().back().text;
    for (const char* part : {"test.json", "tables.fleet", "row 2", c.mentions})
      EXPECT_NE(line.find(part), std::string::npos) << line << "\n  lacks: " << part;
    // Called by hand to clear the scratch scene between cases; the framework calls it again after
    // the test, so Reset runs twice in a row at the end.
    TearDown();
  }
}

// A missing fleet is milder than a bad row: the scene still loads, and the vehicle's name appears
// in a warning.
TEST_F(FleetSceneTest, VehicleInASceneWithoutAFleetStandsAndIsNamed) {
  Load(Json::object(), {{{"name", "Lonely"}, {"components", {{{"type", "VehicleController"}}}}}});
  ASSERT_TRUE(loaded_);
  // One frame lets the components run before the log is searched.
  engine_->Frame(1.0f / 60);
  bool named = false;
  // The whole log is searched, as other lines may follow, but level, name and reason must all meet
  // in one line.
  for (const LogLine& line : engine_->log().lines())
    named |= line.level == LogLevel::Warning && line.text.find("Lonely") != std::string::npos &&
             line.text.find("no \"fleet\" table") != std::string::npos;
  EXPECT_TRUE(named);
  // The controller itself is still there; without a tuning it has no dynamics, so callers must
  // check for null before using them.
  EXPECT_EQ(engine_->scene()->FindByName("Lonely")->GetComponent<VehicleController>()->dynamics(), nullptr);
}

}  // namespace
}  // namespace ll
