// The guidance's turn words in the real city: along the demo's route, driven by the autopilot
// among the town's traffic, every turn the vehicle takes at a junction was announced before it,
// with the side it turned to and the name of the street it turned into, and every leg ends on
// the destination's side.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "game/driving/route_guide.h"
#include "platform/navigation/autopilot.h"
#include "platform/navigation/street_address.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/world/driving_scene_fixture.h"

namespace ll {
namespace {

constexpr float kJunctionHalf = 8;    // a junction's box: the road's half width and its sidewalk
constexpr float kAnnouncedFrom = 25;  // metres from a junction's centre its turn is said by, at the latest
constexpr float kHeadingBase = 1.5f;  // metres moved between two readings of the heading
constexpr float kLaneFar = 4;         // metres off the centre line: still in the lane
constexpr float kTurnCos = 0.85f;     // the heading turned by more than 30 degrees through a junction's box

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

Vec3 FlatUnit(Vec3 v) {
  v.y = 0;
  float l = glm::length(v);
  return l > 1e-4f ? v / l : Vec3(0);
}

class TurnWordsTest : public DrivingSceneTest {
 protected:
  void SetUp() override {
    DrivingSceneTest::SetUp();
    controller_ = vehicle_->GetComponent<VehicleController>();
    guide_ = scene().FindFirstOfType<RouteGuide>();
    ASSERT_NE(controller_, nullptr);
    ASSERT_NE(guide_, nullptr);
    pilot_ = static_cast<Autopilot*>(vehicle_->AddComponent(engine_->registry().Create("Autopilot")));
  }

  struct Seen {
    Vec3 position;
    std::string words;
  };

  // Drives to `goal` as the demo does, checking each junction turn against what was said before
  // it (unless the guidance leads elsewhere on this leg); returns the words of the last frame.
  std::string DriveLeg(const std::string& goalPath, float limit, bool guided = true) {
    GameObject& goal = Object(goalPath);
    pilot_->target = ObjectRef(goal.shared_from_this());
    const RoadGraph& roads = guide_->graph();
    std::vector<Seen> approach;  // the frames since the last junction
    int inside = -1;             // the junction the vehicle is in
    Vec3 entered(0), moved(0), last = vehicle_->position();
    std::string words, guiding;  // the words now, and the last said on the way to this goal
    Vec3 alongRoad(0), onRoad(0);
    for (float t = 0; t < limit && !(t > 0.5f && pilot_->arrived && controller_->speedKmh < 1); t += kFrame) {
      engine_->Frame(kFrame);
      const Vec3 p = vehicle_->position();
      // The way it goes, over the last metres (physics steps at its own rate, not every frame).
      if (FlatDistance(p, last) > kHeadingBase) moved = FlatUnit(p - last), last = p;
      words = guide_->turn;
      if (guide_->target.get() == &goal) guiding = words;
      // The last stretch along the road, in its lane: which side the goal lies on.
      if (guide_->target.get() == &goal && roads.NearestOnEdge(p).distance < kLaneFar &&
          glm::dot(moved, vehicle_->forward()) > 0)
        alongRoad = moved, onRoad = p;
      int box = -1;
      for (int n = 0; n < roads.nodeCount(); ++n)
        if (std::fabs(p.x - roads.node(n).x) < kJunctionHalf && std::fabs(p.z - roads.node(n).z) < kJunctionHalf)
          box = n;
      if (box >= 0 && inside < 0) {
        inside = box;
        entered = FlatUnit(vehicle_->forward());
      } else if (box < 0 && inside >= 0 && glm::dot(moved, vehicle_->forward()) > 0) {
        // Out of the junction driving forwards (backing off from a car in the way is no turn).
        const Vec3 out = FlatUnit(vehicle_->forward());
        if (guided && glm::dot(entered, out) < kTurnCos && glm::length(entered) > 0 && glm::length(out) > 0)
          CheckTurn(goalPath, roads, inside, entered, out, p, approach);
        inside = -1;
        approach.clear();
      }
      if (inside < 0) approach.push_back({p, words});
    }
    EXPECT_TRUE(pilot_->arrived) << goalPath << " not reached: the vehicle stands at " << vehicle_->position().x << " "
                                 << vehicle_->position().z;
    if (guided && pilot_->arrived) {
      const Vec3 off = goal.position() - onRoad;
      const char* side = alongRoad.x * off.z - alongRoad.z * off.x < 0 ? "right" : "left";
      EXPECT_EQ(guiding.rfind(std::string("Destination on the ") + side, 0), 0u)
          << goalPath << " lies on the " << side << ": \"" << guiding << "\"";
    }
    return guiding;
  }

  // The turn from `entered` to `out` through junction `node`: the street the vehicle is on now,
  // the side it turned to, and the frames before the junction that said so.
  void CheckTurn(const std::string& goalPath, const RoadGraph& roads, int node, Vec3 entered, Vec3 out, Vec3 now,
                 const std::vector<Seen>& approach) {
    const bool right = entered.x * out.z - entered.z * out.x < 0;
    const EdgePoint road = roads.NearestOnEdge(now);
    const std::string street = roads.StreetName(roads.StreetOf(road.a, road.b));
    const std::string said = std::string("turn ") + (right ? "right" : "left") + " into " + street;
    const Vec3 at = roads.node(node);
    ++turns_;
    EXPECT_FALSE(street.empty()) << "the road out of the junction at " << at.x << " " << at.z << " has a name";
    // How far out it was said without a break, or since the leg began.
    float from = 0;
    size_t saying = 0;
    for (auto it = approach.rbegin(); it != approach.rend() && Lower(it->words).find(Lower(said)) != std::string::npos;
         ++it, ++saying)
      from = std::max(from, FlatDistance(it->position, at));
    const std::string before = approach.empty() ? "" : approach.back().words;
    EXPECT_GT(saying, 0u) << "at the junction " << at.x << " " << at.z << " on the way to " << goalPath << ": turned "
                          << (right ? "right" : "left") << " into " << street << " after \"" << before << "\"";
    std::string heard;
    for (const Seen& seen : approach)
      if (heard.empty() || heard.substr(heard.rfind('|') + 1) != seen.words) heard += "|" + seen.words;
    EXPECT_TRUE(from >= kAnnouncedFrom || saying == approach.size())
        << "\"" << before << "\" said only from " << from << " m before the junction; heard " << heard;
    log_ += "  " + goalPath + ": \"" + before + "\" from " + std::to_string(int(from)) + " m\n";
  }

  VehicleController* controller_ = nullptr;
  RouteGuide* guide_ = nullptr;
  Autopilot* pilot_ = nullptr;
  int turns_ = 0;
  std::string log_;
};

TEST_F(TurnWordsTest, EveryTurnOfTheDemosRouteIsAnnouncedWithItsSideAndStreet) {
  // The demo's job: the board, job 4's patient at the school, the hospital.
  DriveLeg("JobBoard", 60);
  ASSERT_TRUE(engine_->CallOperation(Object("Missions"), "GetMission4"));
  DriveLeg("Mission4Obj/Pickup", 120);
  GameObject* pick = scene().FindByName("PickPatientBut");
  ASSERT_NE(pick, nullptr);
  ASSERT_TRUE(engine_->PressButton(*pick));
  DriveLeg("DropPatient", 120);
  // The cargo run: to the load dock while the guidance still shows the board, then to the
  // unload point it leads to.
  DriveLeg("LoadIcon_Center", 120, false);
  GameObject* unload = scene().FindWithTag("Unload");
  ASSERT_NE(unload, nullptr) << "cargo on board, an unload point chosen";
  DriveLeg(unload->Path(), 150);
  EXPECT_GE(turns_, 2) << "the route turns at junctions\n" << log_;
}

// Every job's way, from the board to the patient and on to the hospital: more turns, both sides,
// roads that end.
TEST_F(TurnWordsTest, EveryTurnOfEveryJobsWayIsAnnounced) {
  DriveLeg("JobBoard", 60);
  // The church's first, from the board: out of the hospital's bay towards it the autopilot stalls
  // on King Street's middle line today, which is no question of what the guidance says.
  for (int job : {10, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    SCOPED_TRACE("job " + std::to_string(job));
    ASSERT_TRUE(engine_->CallOperation(Object("Missions"), "GetMission" + std::to_string(job)));
    DriveLeg("Mission" + std::to_string(job) + "Obj/Pickup", 150);
    GameObject* pick = scene().FindByName("PickPatientBut");
    ASSERT_NE(pick, nullptr);
    ASSERT_TRUE(engine_->PressButton(*pick));
    DriveLeg("DropPatient", 150);
  }
  EXPECT_GE(turns_, 20) << log_;
}

}  // namespace
}  // namespace ll
