// The walking character on Bullet: it walks, turns, stays upright on the ground, is stopped by
// walls, and leaves the world while it drives.
#include "platform/character/player_character.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/character/character_scene_fixture.h"

namespace ll {
namespace {

TEST_F(CharacterSceneTest, WalksForwardAtItsSpeedOnTheGround) {
  Load();
  Place({0, 0, 0}, 0);
  Run(0.5f);
  walker().moveInput = 1;
  Run(2);
  const Vec3 p = Object("Walker").position();
  EXPECT_NEAR(p.z, 2 * PlayerCharacter::kDefaultWalkSpeed, 0.4f);
  EXPECT_NEAR(p.x, 0, 0.05f);
  EXPECT_NEAR(p.y, 0, 0.05f) << "the feet should rest on the ground";
  // Upright: the capsule never tips, whatever it bumps into.
  EXPECT_NEAR((Object("Walker").rotation() * Vec3(0, 1, 0)).y, 1, 1e-4);
  walker().moveInput = 0;
  Run(0.5f);
  const Vec3 q = Object("Walker").position();
  Run(1);
  EXPECT_NEAR(glm::distance(q, Object("Walker").position()), 0, 0.02f) << "no input, no drift";
}

TEST_F(CharacterSceneTest, TurnsAndWalksWhereItFaces) {
  Load();
  Place({0, 0, 0}, 0);
  walker().turnInput = 1;
  Run(90.0f / PlayerCharacter::kDefaultTurnSpeed);
  walker().turnInput = 0;
  EXPECT_NEAR(Object("Walker").euler().heading, 90, 3);
  walker().moveInput = 1;
  Run(1);
  EXPECT_GT(Object("Walker").position().x, 3);
  EXPECT_NEAR(Object("Walker").position().z, 0, 0.3f);
}

TEST_F(CharacterSceneTest, WallStopsTheWalk) {
  Load();
  Place({-15, 0, 0}, -90);  // facing -x, the wall's face is at x = -19.5
  walker().moveInput = 1;
  Run(4);
  const float x = Object("Walker").position().x;
  EXPECT_GT(x, -19.5f);
  EXPECT_LT(x, -18.9f);
}

TEST_F(CharacterSceneTest, KeyboardWalksAndLetsGo) {
  Load();
  Place({0, 0, 0}, 0);
  engine_->input().SetKey("W", true);
  Run(1);
  EXPECT_FLOAT_EQ(walker().moveInput, 1);
  EXPECT_GT(Object("Walker").position().z, 2);
  engine_->input().SetKey("W", false);
  Run(kFrame);
  EXPECT_FLOAT_EQ(walker().moveInput, 0);
  // With no key held a script's input stands.
  walker().moveInput = -1;
  Run(kFrame);
  EXPECT_FLOAT_EQ(walker().moveInput, -1);
}

TEST_F(CharacterSceneTest, DrivingCharacterLeavesTheWorld) {
  Load();
  Place({10, 0, -4}, 0);
  Run(0.2f);
  ASSERT_TRUE(walker().GetIn(seat()));
  Run(0.2f);
  // Its capsule no longer stands where it was: a ray there passes through.
  EXPECT_FALSE(engine_->physics().Raycast({10, 1, -6}, {0, 0, 1}, 1.5f).has_value());
  ASSERT_TRUE(walker().GetOut());
  Run(0.2f);
  const Vec3 p = Object("Walker").position();
  EXPECT_TRUE(engine_->physics().Raycast(p + Vec3(0, 1, -3), {0, 0, 1}, 3).has_value());
}

}  // namespace
}  // namespace ll
