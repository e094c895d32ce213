// The autopilot on the player's vehicle in the real driving scene: the city of scenes/, the
// chosen vehicle placed at the start, Bullet physics, trigger volumes and the job board.
#include "platform/navigation/autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/vehicle/vehicle_controller.h"
#include "tests/world/driving_scene_fixture.h"

namespace ll {
namespace {

constexpr float kRoads[] = {-120, -60, 0, 60, 120};  // the city's road centre lines (docs/city-layout.md)
constexpr float kRoadHalf = 5;

float OffRoad(const Vec3& p) {
  float best = 1e9f;
  for (float c : kRoads) best = std::min({best, std::fabs(p.x - c), std::fabs(p.z - c)});
  return best;
}

class AutopilotTest : public DrivingSceneTest {
 protected:
  void SetUp() override {
    DrivingSceneTest::SetUp();
    controller_ = vehicle_->GetComponent<VehicleController>();
    ASSERT_NE(controller_, nullptr);
    pilot_ = static_cast<Autopilot*>(vehicle_->AddComponent(engine_->registry().Create("Autopilot")));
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
  Run(2);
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
  Run(0.5f);
  EXPECT_FLOAT_EQ(controller_->throttleInput, 0.6f);
  EXPECT_FLOAT_EQ(controller_->steerInput, -0.3f);
  EXPECT_GT(controller_->speedKmh, 1);
}

}  // namespace
}  // namespace ll
