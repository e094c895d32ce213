// A new player's first job, played in a window with synthetic input alone: quick clicks on Play,
// on the job board's button and on the pick button, and the keys W, S, A and D steered along the
// route the game draws, read from the game's dump as a player reads the line on the road. From
// the garage to the board, the patient and the hospital, where the job is paid.
#include "tests/window/player_fixture.h"

namespace ll {

namespace {

constexpr int kJob = 4;
constexpr int kJobReward = 170;

}  // namespace

class PlayAJobTest : public PlayerTest {
 protected:
  bool DriveUntil(float seconds, const std::function<bool(const Glance&)>& arrived, bool standing = true) {
    return PlayerTest::DriveUntil(seconds, arrived, standing, [&](const Glance& g) {
      return driver_.Keys(g.route, g.position, g.forward, g.speedKmh);
    });
  }
  RouteDriver driver_;
};

TEST_F(PlayAJobTest, FromTheGarageToAPaidJobWithClicksAndKeysAlone) {
  ASSERT_NO_FATAL_FAILURE(StartFirstDrive());

  // No job yet: the route leads to the job board, whose panel opens when the vehicle stops there.
  const std::string button = "JobButton" + std::to_string(kJob);
  ASSERT_TRUE(DriveUntil(60, [&](const Glance&) { return Shown(button).has_value(); }));
  Step(5);
  ASSERT_NO_FATAL_FAILURE(QuickClickOn(button));
  Step(5);
  EXPECT_EQ(engine_->store().GetInt("mission"), kJob);

  // The route now leads to the patient; the pick button shows in the pickup volume.
  ASSERT_TRUE(DriveUntil(90, [&](const Glance&) { return Shown("PickPatientBut").has_value(); }));
  Step(5);
  ASSERT_NO_FATAL_FAILURE(QuickClickOn("PickPatientBut"));
  Step(5);

  // And then to the hospital, where the job is paid.
  ASSERT_TRUE(DriveUntil(
      120, [&](const Glance& g) { return g.cash >= kJobReward; }, false));
  EXPECT_EQ(engine_->store().GetInt("Cash"), kJobReward);
}

}  // namespace ll
