// The autopilot on the player's vehicle in the real driving scene: the city of scenes/, the
// chosen vehicle placed at the start, Bullet physics, trigger volumes and the job board.
#include "platform/navigation/autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/register_game_types.h"
#include "platform/catalog/platform_types.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_controller.h"

namespace ll {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kRoads[] = {-120, -60, 0, 60, 120};  // the city's road centre lines (docs/city-layout.md)
constexpr float kRoadHalf = 5;

float OffRoad(const Vec3& p) {
  float best = 1e9f;
  for (float c : kRoads) best = std::min({best, std::fabs(p.x - c), std::fabs(p.z - c)});
  return best;
}

class AutopilotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineOptions options;
    options.dataDir = LL_DATA_DIR;
    options.seed = 1;
    options.echoLog = false;
    engine_ = std::make_unique<Engine>(options, [](Registry& r) {
      RegisterPlatformTypes(r);
      RegisterGameTypes(r);
    });
    engine_->store().SetInt("carsel", 1);
    ASSERT_TRUE(engine_->LoadSceneNow(1)) << engine_->log().lines().back().text;
    for (int i = 0; i < 30; ++i) engine_->Frame(kFrame);
    vehicle_ = engine_->scene()->FindWithTag("Player");
    ASSERT_NE(vehicle_, nullptr);
    controller_ = vehicle_->GetComponent<VehicleController>();
    ASSERT_NE(controller_, nullptr);
    auto made = engine_->registry().Create("Autopilot");
    pilot_ = static_cast<Autopilot*>(vehicle_->AddComponent(std::move(made)));
  }

  GameObject& Object(const std::string& path) {
    GameObject* o = engine_->scene()->FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }

  struct Trip {
    bool arrived = false;
    float seconds = 0;
    float biggestStep = 0;  // metres moved in one frame
    float worstOffRoad = 0;
  };
  // Drives to `goal`, watching every frame that the vehicle only ever moves as a car can.
  Trip DriveTo(GameObject& goal, float limit) {
    Trip trip;
    pilot_->target = ObjectRef(goal.shared_from_this());
    Vec3 start = vehicle_->position(), last = start;
    do {
      engine_->Frame(kFrame);
      trip.seconds += kFrame;
      Vec3 p = vehicle_->position();
      trip.biggestStep = std::max(trip.biggestStep, FlatDistance(p, last));
      if (FlatDistance(p, start) > 25 && FlatDistance(p, goal.position()) > 25)
        trip.worstOffRoad = std::max(trip.worstOffRoad, OffRoad(p));
      last = p;
    } while (trip.seconds < limit && !(pilot_->arrived && controller_->speedKmh < 1));
    trip.arrived = pilot_->arrived;
    return trip;
  }

  std::unique_ptr<Engine> engine_;
  GameObject* vehicle_ = nullptr;
  VehicleController* controller_ = nullptr;
  Autopilot* pilot_ = nullptr;
};

TEST_F(AutopilotTest, DrivesTheCityRoadsIntoTheTriggerAndHoldsThere) {
  Trip toBoard = DriveTo(Object("JobBoard"), 60);
  ASSERT_TRUE(toBoard.arrived);
  EXPECT_TRUE(Object("Canvas/MissionsPanel1").activeInHierarchy());  // the board's trigger saw the vehicle
  // Across town to a crossing on the ring road in the north.
  Trip toFactory = DriveTo(Object("RoadGraph/Node_60_120"), 90);
  ASSERT_TRUE(toFactory.arrived);
  EXPECT_LT(toFactory.worstOffRoad, kRoadHalf);
  EXPECT_LT(std::max(toBoard.biggestStep, toFactory.biggestStep), 60 / 3.6f * kFrame * 1.5f);  // no jumps
  // Arrived, it stays put with the handbrake on.
  for (int i = 0; i < 120; ++i) engine_->Frame(kFrame);
  EXPECT_LT(controller_->speedKmh, 0.5f);
  EXPECT_EQ(controller_->handbrakeInput, 1);
  EXPECT_LT(FlatDistance(vehicle_->position(), Object("RoadGraph/Node_60_120").position()), 2 * 2.0f);
}

TEST_F(AutopilotTest, WithoutATargetLeavesTheInputsToOthers) {
  ASSERT_TRUE(DriveTo(Object("JobBoard"), 60).arrived);
  pilot_->Stop();
  EXPECT_FALSE(pilot_->arrived);
  controller_->throttleInput = 0.6f;
  controller_->steerInput = -0.3f;
  controller_->handbrakeInput = 0;
  for (int i = 0; i < 30; ++i) engine_->Frame(kFrame);
  EXPECT_FLOAT_EQ(controller_->throttleInput, 0.6f);
  EXPECT_FLOAT_EQ(controller_->steerInput, -0.3f);
  EXPECT_GT(controller_->speedKmh, 1);
}

}  // namespace
}  // namespace ll
