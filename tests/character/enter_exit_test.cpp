// Getting in and out: the seat and its driver, the manager's wait timer, the get-in control in
// front of any collider, starting the drive seated, and the exit control's speed rule.
#include <gtest/gtest.h>

#include "platform/character/enter_exit_manager.h"
#include "tests/character/character_scene_fixture.h"

namespace ll {
namespace {

TEST_F(CharacterSceneTest, GetInControlShowsInFrontOfAnyCollider) {
  Load();
  Place({-18.5f, 0, 0}, -90);  // the wall 1 unit ahead; no vehicle in reach
  Run(0.1f);
  EXPECT_TRUE(Object("GetInVehBut").activeSelf());
  Place({0, 0, 0}, 180);  // open ground ahead
  Run(0.1f);
  EXPECT_FALSE(Object("GetInVehBut").activeSelf());
  Place({-17.8f, 0, 0}, -90);  // the wall 1.7 units ahead: out of the probe's 1.5
  Run(0.1f);
  EXPECT_FALSE(Object("GetInVehBut").activeSelf());
}

TEST_F(CharacterSceneTest, GetInAndOutFollowTheWaitTimer) {
  Load();
  Place({8.0f, 0, 0}, 90);  // facing the parked car's flank
  Run(0.1f);
  ASSERT_TRUE(Object("GetInVehBut").activeSelf());
  manager().waitTime = 0.5f;
  engine_->PressButton(Object("GetInVehBut"));
  EXPECT_FALSE(walker().driving()) << "an enter event within a second of the last one is ignored";

  manager().waitTime = EnterExitManager::kEventWait;
  engine_->PressButton(Object("GetInVehBut"));
  ASSERT_TRUE(walker().driving());
  EXPECT_EQ(seat().driver.get(), &Object("Walker"));
  EXPECT_FALSE(Object("Walker").activeSelf());
  EXPECT_TRUE(car().controllable);
  EXPECT_FLOAT_EQ(manager().waitTime, 0);

  engine_->PressButton(Object("GetOutVehBut"));
  EXPECT_TRUE(walker().driving()) << "the exit waits for the timer too";
  Run(1.05f);
  engine_->PressButton(Object("GetOutVehBut"));
  ASSERT_FALSE(walker().driving());
  EXPECT_EQ(seat().driver.get(), nullptr);
  EXPECT_TRUE(Object("Walker").activeSelf());
  EXPECT_FALSE(car().controllable);
  // Out beside the driver's door, on the ground, facing the way the vehicle faces.
  const Vec3 out = Object("Walker").position();
  EXPECT_NEAR(glm::distance(out, Object("Car").position() - Object("Car").right() * seat().exitDistance), 0, 0.05f);
}

TEST_F(CharacterSceneTest, EnterNeedsAVehicleAheadAndAFreeSeat) {
  Load();
  manager().waitTime = 10;
  Place({-18.5f, 0, 0}, -90);  // a wall is no vehicle
  Run(0.1f);
  manager().EnterVehicle();
  EXPECT_FALSE(walker().driving());

  Place({8.0f, 0, 0}, 90);
  Run(0.1f);
  auto stranger = scene().CreateObject("Stranger");
  seat().driver = ObjectRef(stranger->shared_from_this());
  manager().EnterVehicle();
  EXPECT_FALSE(walker().driving()) << "the seat is taken";
}

TEST_F(CharacterSceneTest, KeyTogglesBetweenWalkingAndDriving) {
  Load();
  Place({8.0f, 0, 0}, 90);
  manager().waitTime = 10;
  Run(0.1f);
  // A press lasts the frame in which the backend reports it.
  auto tap = [&] {
    engine_->onInput = [&] { engine_->input().SetKey(EnterExitManager::kDefaultEnterExitKey, true); };
    engine_->Frame(kFrame);
    engine_->onInput = [&] { engine_->input().SetKey(EnterExitManager::kDefaultEnterExitKey, false); };
    engine_->Frame(kFrame);
  };
  tap();
  EXPECT_TRUE(walker().driving());
  manager().waitTime = 10;
  tap();
  EXPECT_FALSE(walker().driving());
}

TEST_F(CharacterSceneTest, DriveStartsSeatedInThePlayersVehicle) {
  Load(1, "", true);
  Run(0.1f);
  EXPECT_TRUE(walker().driving());
  EXPECT_EQ(seat().driver.get(), &Object("Walker"));
  EXPECT_FALSE(Object("Walker").activeSelf());
}

TEST_F(CharacterSceneTest, VehicleArrivingLaterSeatsNobody) {
  Load(1, "", true);
  Run(0.1f);
  ASSERT_TRUE(walker().GetOut());
  GameObject* second = scene().Instantiate(Object("Car"), {20, 0, 20}, Quat(1, 0, 0, 0));
  Run(0.1f);
  EXPECT_FALSE(walker().driving());
  EXPECT_EQ(VehicleEnterExit::On(*second)->driver.get(), nullptr);
}

TEST_F(CharacterSceneTest, VehicleRemovedWithItsDriverLeavesThePlayerStanding) {
  Load(1, "", true);
  Run(0.1f);
  ASSERT_TRUE(walker().driving());
  const Vec3 at = Object("Car").position();
  scene().Destroy(&Object("Car"));
  Run(0.1f);
  EXPECT_FALSE(walker().driving());
  EXPECT_TRUE(Object("Walker").activeSelf());
  EXPECT_LT(glm::distance(Object("Walker").position(), at), VehicleEnterExit::kDefaultExitDistance + 0.1f);
}

TEST_F(CharacterSceneTest, WithoutStartSeatTheCharacterWalks) {
  Load(1, "", false);
  Run(0.1f);
  EXPECT_FALSE(walker().driving());
}

// The exit control: kept when the vehicle wakes in the driving scene, left alone for the first
// second, then shown at or below 5 km/h and hidden above, and hidden whatever the speed once the
// player walks. A frame of no time runs the rule on a speed set by hand (no physics step
// overwrites it).
TEST_F(CharacterSceneTest, ExitControlFollowsTheSpeedAfterOneSecond) {
  Load(1, "", true);
  GameObject& control = Object("GetOutVehBut");
  EXPECT_EQ(seat().exitControl.get(), &control);
  control.SetActive(false);
  car().speedKmh = 0;
  engine_->Frame(0);
  EXPECT_FALSE(control.activeSelf()) << "during the first second the control keeps its state";
  Run(1.0f);
  EXPECT_TRUE(seat().exitRuleOn);
  struct Case {
    float speed;
    bool shown;
  };
  for (Case c : {Case{0, true}, Case{5.0f, true}, Case{5.1f, false}, Case{4.9f, true}, Case{80, false}}) {
    car().speedKmh = c.speed;
    engine_->Frame(0);
    EXPECT_EQ(control.activeSelf(), c.shown) << "at " << c.speed << " km/h";
  }
  ASSERT_TRUE(walker().GetOut());
  car().speedKmh = 0;
  engine_->Frame(0);
  EXPECT_FALSE(control.activeSelf()) << "on foot only the get-in control shows";
}

TEST_F(CharacterSceneTest, ExitRuleStaysOffOutsideTheDrivingScene) {
  Load(0);
  Object("GetOutVehBut").SetActive(false);
  Run(1.5f);
  EXPECT_FALSE(seat().exitRuleOn);
  EXPECT_EQ(seat().exitControl.get(), nullptr);
  EXPECT_FALSE(Object("GetOutVehBut").activeSelf());
}

}  // namespace
}  // namespace ll
