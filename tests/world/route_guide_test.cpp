// The way there in the real driving scene: the dump's route and the guidance line follow the
// target from the job board to job 4's patient, the hospital and the board again, along the
// city's roads, and turn to a fuel station when the tank runs low.
#include "game/driving/route_guide.h"

#include <cmath>
#include <regex>

#include "game/driving/city_map.h"
#include "game/driving/map_marks.h"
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
  for (const char* drawn : {"RouteLine", "RouteMapLine"}) {
    const MeshRenderer& r = *Object(drawn).renderer;
    EXPECT_TRUE(r.visible && r.dynamic && !r.dynamic->data.indices.empty()) << drawn;
  }
  const int before = Metres(line);
  EXPECT_GT(before, 0);

  // Driving the first stretches of the way: the distance shown comes down, with no new plan.
  const int plans = scene().FindFirstOfType<RouteGuide>()->plans;
  nlohmann::json route = DumpState(*engine_)["route"];
  Vec3 ahead(0);
  float along = 0;
  for (size_t i = 1; i < route["points"].size() && along < 15; ++i) {
    Vec3 p(route["points"][i][0].get<float>(), 0, route["points"][i][2].get<float>());
    along += i > 1 ? FlatDistance(ahead, p) : FlatDistance(vehicle_->position(), p);
    ahead = p;
  }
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
  EXPECT_FALSE(Object("RouteLine").renderer->visible);
  EXPECT_FALSE(Object("RouteMapLine").renderer->visible);
}

// The minimap's marks: the player's arrow over the vehicle, its way; an arrow at the picture's
// edge towards a target beyond it, none for a target in the picture.
TEST_F(RouteGuideTest, TheMinimapPointsToATargetBeyondItsEdge) {
  GameObject& map = Object("MapCam");
  ASSERT_TRUE(map.camera && map.camera->orthographic);
  GameObject& player = Object("MapMarks/PlayerArrow");
  GameObject& edge = Object("MapMarks/EdgeArrow");
  vehicle_->SetEuler({0, 30, 0});
  Run(0.1f);
  EXPECT_LT(FlatDistance(player.position(), vehicle_->position()), 0.01f);
  EXPECT_NEAR(player.euler().heading, 30, 0.5f);
  EXPECT_FALSE(edge.activeSelf()) << "the job board stands in the picture";

  ASSERT_TRUE(engine_->CallOperation(Object("Missions"), "GetMission8"));  // the factory, far north-east
  Run(0.1f);
  const Vec3 target = Object("Mission8Obj/Pickup").position();
  ASSERT_TRUE(edge.activeSelf());
  // On the picture's edge, inset, along the way to the target, pointing at it.
  const float halfUp = map.camera->orthoSize - MapMarks::kEdgeInset;
  const float halfAcross = map.camera->orthoSize * map.camera->aspect - MapMarks::kEdgeInset;
  Vec3 fromCentre = edge.position() - map.position();
  float across = std::fabs(glm::dot(fromCentre, map.right())),
        up = std::fabs(glm::dot(fromCentre, map.rotation() * Vec3(0, 1, 0)));
  EXPECT_LE(across, halfAcross + 0.01f);
  EXPECT_LE(up, halfUp + 0.01f);
  EXPECT_TRUE(std::fabs(across - halfAcross) < 0.01f || std::fabs(up - halfUp) < 0.01f) << across << ", " << up;
  Vec3 toTarget = glm::normalize(Vec3(target.x - edge.position().x, 0, target.z - edge.position().z));
  EXPECT_GT(glm::dot(edge.forward(), toTarget), 0.999f);
}

// The city map opens and closes on M and on its button, framing every road of the city.
TEST_F(RouteGuideTest, TheCityMapOpensOnItsKeyAndButtonAndShowsTheWholeCity) {
  GameObject& cam = Object("CityMapCam");
  ASSERT_TRUE(cam.camera);
  EXPECT_FALSE(cam.camera->enabled);
  bool tap = false;
  engine_->onInput = [&] {
    engine_->input().SetKey(CityMap::kKey, tap);
    tap = false;
  };
  tap = true;
  Run(0.05f);
  EXPECT_TRUE(cam.camera->enabled);
  EXPECT_EQ(Object("Canvas/MapButton").ui->text, CityMap::kCloseText);
  RoadGraph roads = BuildRoadGraph(scene());
  for (int i = 0; i < roads.nodeCount(); ++i) {
    Vec3 d = roads.node(i) - cam.position();
    EXPECT_LT(std::fabs(d.z), cam.camera->orthoSize) << "node " << i;
    EXPECT_LT(std::fabs(d.x), cam.camera->orthoSize * cam.camera->aspect) << "node " << i;
  }
  ASSERT_TRUE(engine_->PressButton(Object("Canvas/MapButton")));
  Run(0.05f);
  EXPECT_FALSE(cam.camera->enabled);
  EXPECT_EQ(Object("Canvas/MapButton").ui->text, CityMap::kOpenText);
}

}  // namespace
}  // namespace ll
