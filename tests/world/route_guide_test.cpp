// The way there in the real driving scene: the dump's route and the guidance line follow the
// target from the job board to job 4's patient, the hospital and the board again, along the
// city's roads, and turn to a fuel station when the tank runs low.
#include "game/driving/route_guide.h"

#include <regex>

#include "platform/console/state_dump.h"
#include "platform/navigation/road_node.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/world/driving_scene_fixture.h"

namespace ll {
namespace {

constexpr float kRoadHalf = 5;  // half the asphalt's width

class RouteGuideTest : public DrivingSceneTest {
 protected:
  // Checks the dumped route against the target at `path` and returns the guidance line.
  std::string ExpectRouteTo(const std::string& path) {
    nlohmann::json route = DumpState(*engine_)["route"];
    EXPECT_TRUE(route.is_object()) << route.dump();
    if (!route.is_object()) return "";
    EXPECT_EQ(route["target"], path);
    std::vector<Vec3> points;
    for (auto& p : route["points"]) points.push_back(Vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>()));
    EXPECT_GE(points.size(), 2u);
    if (points.size() < 2) return "";
    EXPECT_LT(FlatDistance(points.front(), vehicle_->position()), 0.01f);
    EXPECT_LT(FlatDistance(points.back(), Object(path).position()), 0.01f);
    float length = 0;
    for (size_t i = 1; i < points.size(); ++i) length += FlatDistance(points[i - 1], points[i]);
    EXPECT_NEAR(route["length"].get<float>(), length, 0.01f);
    EXPECT_GE(length, FlatDistance(points.front(), points.back()));
    // Between leaving the start and turning off for the goal, the way keeps to the roads.
    RoadGraph roads = BuildRoadGraph(scene());
    for (size_t i = 1; i + 1 < points.size(); ++i)
      EXPECT_LT(roads.NearestOnEdge(points[i]).distance, kRoadHalf) << "point " << i << " of the way to " << path;
    return Object("Canvas/GuideText").ui->text;
  }
  // The metres a guidance line gives, or -1.
  static int Metres(const std::string& line) {
    std::smatch m;
    return std::regex_search(line, m, std::regex(", (\\d+) m$")) ? std::stoi(m[1]) : -1;
  }
};

TEST_F(RouteGuideTest, FollowsTheTargetThroughAJobAlongTheRoads) {
  std::string line = ExpectRouteTo("JobBoard");
  EXPECT_EQ(line.rfind("Job board, ", 0), 0u) << line;

  ASSERT_TRUE(engine_->CallOperation(Object("Missions"), "GetMission4"));
  Run(0.05f);
  line = ExpectRouteTo("Mission4Obj/Pickup");
  EXPECT_EQ(line.rfind("Patient waiting at the School, ", 0), 0u) << line;
  const int before = Metres(line);
  EXPECT_GT(before, 0);

  // Driving the first stretch of the way: the distance shown comes down, with no new plan.
  const int plans = scene().FindFirstOfType<RouteGuide>()->plans;
  nlohmann::json route = DumpState(*engine_)["route"];
  Vec3 ahead(route["points"][1][0].get<float>(), 0, route["points"][1][2].get<float>());
  vehicle_->SetPosition(ahead);
  Run(0.05f);
  EXPECT_LT(Metres(ExpectRouteTo("Mission4Obj/Pickup")), before);
  EXPECT_EQ(scene().FindFirstOfType<RouteGuide>()->plans, plans);

  ASSERT_TRUE(engine_->CallOperation(Object("Mission4Obj/Pickup"), "PickPatientMission1"));
  Run(0.05f);
  line = ExpectRouteTo("DropPatient");
  EXPECT_EQ(line.rfind("Patient on board: to the Hospital, ", 0), 0u) << line;

  ASSERT_TRUE(engine_->CallOperation(Object("Missions"), "FinishMission1"));
  Run(0.05f);
  ExpectRouteTo("JobBoard");

  // Low on fuel, the way leads to a fuel station first.
  VehicleController* tank = vehicle_->GetComponent<VehicleController>();
  ASSERT_NE(tank, nullptr);
  tank->fuel = 0.1f * tank->fuelCapacity;
  Run(0.05f);
  nlohmann::json dumped = DumpState(*engine_)["route"];
  ASSERT_TRUE(dumped.is_object());
  line = ExpectRouteTo(dumped["target"].get<std::string>());
  EXPECT_EQ(Object(dumped["target"].get<std::string>()).name.rfind("FuelStation", 0), 0u);
  EXPECT_EQ(line.rfind("Low on fuel: fuel station, ", 0), 0u) << line;

  // Nothing to drive to: no route, no line.
  tank->fuel = tank->fuelCapacity;
  Object("JobBoard").SetActive(false);
  Run(0.05f);
  EXPECT_TRUE(DumpState(*engine_)["route"].is_null());
  EXPECT_FALSE(Object("Canvas/GuideText").activeSelf());
}

}  // namespace
}  // namespace ll
