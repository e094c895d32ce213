// The job board's volume forgives: a vehicle driven into the board's bay at town speed and
// stopped there is inside when the panel opens and stays inside while the player chooses.
#include <gtest/gtest.h>

#include "platform/vehicle/vehicle_controller.h"
#include "tests/missions/driving_scene.h"

namespace ll {
namespace {

constexpr int kReactionFrames = 45;  // three quarters of a second from the panel to the brake

TEST(JobBoardTest, DrivingInAtTownSpeedAndStoppingKeepsThePanelOpen) {
  auto started = StartDrivingScene(1);
  Engine& engine = *started;
  auto* car = engine.scene()->FindFirstOfType<VehicleController>();
  ASSERT_NE(car, nullptr);
  GameObject* panel = engine.scene()->FindByPath("Canvas/MissionsPanel1");
  ASSERT_NE(panel, nullptr);

  // From the far lane of the avenue beside the board, straight east into the bay.
  car->gameObject()->SetPosition({-9, 1, 30});
  car->gameObject()->SetEuler({0, 90, 0});
  car->gameObject()->teleported = true;
  car->throttleInput = 1;
  float speedWhenShown = 0;
  for (int frame = 0; frame < 600 && !panel->activeInHierarchy(); ++frame) {
    engine.Frame(1.0f / 60);
    speedWhenShown = car->speedKmh;
  }
  ASSERT_TRUE(panel->activeInHierarchy()) << "the board never opened";
  EXPECT_GE(speedWhenShown, 20.0f) << "not driven in at town speed";
  car->throttleInput = 0;
  for (int frame = 0; frame < kReactionFrames; ++frame) engine.Frame(1.0f / 60);  // the player sees it
  car->brakeInput = 1;
  for (int frame = 0; frame < 300 && car->speedKmh > 0.5f; ++frame) engine.Frame(1.0f / 60);
  car->brakeInput = 0;
  car->handbrakeInput = 1;
  for (int frame = 0; frame < 180; ++frame) engine.Frame(1.0f / 60);  // three seconds to choose
  EXPECT_TRUE(panel->activeInHierarchy()) << "stopped at x = " << car->gameObject()->position().x << " from "
                                          << speedWhenShown << " km/h";
}

}  // namespace
}  // namespace ll
