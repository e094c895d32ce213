// The options' vehicle swap in the real driving scene: the new vehicle stands upright with the
// old one's heading (or the camera's, when the old one stood at the origin), and the driver is
// seated in it again.
#include "game/driving/drive_demo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/register_game_types.h"
#include "platform/character/enter_exit_manager.h"
#include "platform/character/player_character.h"
#include "platform/character/vehicle_enter_exit.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "tests/common/test_engine.h"

namespace ll {
namespace {

constexpr float kFrame = 1.0f / 60;

// How far apart two headings are, in degrees (0..180).
float HeadingGap(float a, float b) { return 180 - std::fabs(WrapDegrees(a - b) - 180); }

class DriveDemoSwapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = StartTestEngine({.dataDir = LL_DATA_DIR, .types = RegisterAllTypes});
    engine_->store().SetInt("carsel", 1);
    // The whole fleet bought: the options swap only to vehicles the player owns.
    for (int slot = 2; slot <= 6; ++slot) engine_->store().SetInt("locked" + std::to_string(slot), 1);
    ASSERT_TRUE(engine_->LoadSceneNow(1));
    for (int i = 0; i < 30; ++i) engine_->Frame(kFrame);
    manager_ = VehicleSceneManager::Of(*engine_->scene());
    options_ = engine_->scene()->FindFirstOfType<DriveDemo>();
    ASSERT_TRUE(manager_ && options_ && manager_->ActivePlayerVehicle());
  }
  GameObject& vehicle() { return *manager_->ActivePlayerVehicle(); }

  std::unique_ptr<Engine> engine_;
  VehicleSceneManager* manager_ = nullptr;
  DriveDemo* options_ = nullptr;
};

TEST_F(DriveDemoSwapTest, NewVehicleStandsUprightWithTheOldHeading) {
  struct Case {
    Euler tilted;
    int index;
  };
  for (Case c : {Case{{0, 70, 0}, 2}, Case{{12, 200, -8}, 4}, Case{{-20, 315, 15}, 0}}) {
    GameObject& old = vehicle();
    old.SetPosition({5, 0, -30});
    old.SetEuler(c.tilted);
    options_->SelectVehicle(c.index);
    options_->Spawn();
    GameObject& now = vehicle();
    EXPECT_NE(&now, &old);
    EXPECT_TRUE(old.destroyed());
    EXPECT_NEAR(glm::distance(now.position(), Vec3(5, 0, -30)), 0, 1e-4);
    const Vec3 up = now.rotation() * Vec3(0, 1, 0);
    EXPECT_NEAR(up.y, 1, 1e-5) << "the swap keeps no pitch or roll";
    const Euler e = now.euler();
    EXPECT_LT(HeadingGap(e.heading, c.tilted.heading), 3) << "heading " << c.tilted.heading;
    // The driver taken out of the old vehicle is in the new one's seat.
    VehicleEnterExit* seat = VehicleEnterExit::On(now);
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->driver.get(), EnterExitManager::Of(*engine_->scene())->playerCharacter.get());
    engine_->Frame(kFrame);
  }
}

TEST_F(DriveDemoSwapTest, AtTheOriginTheCameraGivesThePose) {
  GameObject* camera = engine_->scene()->CreateObject("SwapCamera");
  camera->SetPosition({-12, 3, 40});
  camera->SetEuler({20, 135, 0});
  manager_->activePlayerCamera = ObjectRef(camera->shared_from_this());
  vehicle().SetPosition({0, 0, 0});
  options_->Spawn();
  EXPECT_NEAR(glm::distance(vehicle().position(), Vec3(-12, 3, 40)), 0, 1e-4);
  EXPECT_NEAR((vehicle().rotation() * Vec3(0, 1, 0)).y, 1, 1e-5);
  EXPECT_LT(HeadingGap(vehicle().euler().heading, 135), 3);

  // Just off the origin the vehicle's own pose stands.
  vehicle().SetPosition({0, 0, 1e-4f});
  options_->Spawn();
  EXPECT_NEAR(glm::distance(vehicle().position(), Vec3(0, 0, 1e-4f)), 0, 1e-6);
}

}  // namespace
}  // namespace ll
