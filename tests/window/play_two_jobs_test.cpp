// Two jobs from a fresh store, played as a person plays at the keyboard: a look at the screen and
// a decision no more often than every quarter of a second, keys only held or let go, the way
// found by the route line and the screen's text alone, nothing moved by hand. Job 4, the school
// beside the board, then job 8 in the north-east, whose way there and on to the hospital turns at
// three junctions and more (or the office tower in the east, when the board shows its first panel
// again); both are paid.
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "tests/window/person_driver.h"
#include "tests/window/player_fixture.h"

namespace ll {

namespace {

constexpr int kFramesPerGlance = 5;  // of 1/20 s: a quarter of a second of game time between two decisions
constexpr float kTurnDeg = 45;       // a bend of the line sharper than this
constexpr float kBlock = 60;         // the city's junctions lie on a 60 m grid
constexpr float kAtJunction = 8;     // metres from a junction's centre that count as in it

// The junction turns of a shown way: bends of the line in a junction, one a junction.
int JunctionTurns(const std::vector<Vec3>& points) {
  std::set<std::pair<long, long>> turned;
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    Vec3 in = points[i] - points[i - 1], out = points[i + 1] - points[i];
    in.y = out.y = 0;
    if (glm::length(in) < 1 || glm::length(out) < 1) continue;
    const float bend =
        glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(in), glm::normalize(out)), -1.0f, 1.0f)));
    const long gx = std::lround(points[i].x / kBlock), gz = std::lround(points[i].z / kBlock);
    const bool inJunction = std::hypot(points[i].x - gx * kBlock, points[i].z - gz * kBlock) < kAtJunction;
    if (bend > kTurnDeg && inJunction) turned.insert({gx, gz});
  }
  return int(turned.size());
}

}  // namespace

class PlayTwoJobsTest : public PlayerTest {
 protected:
  bool DriveUntil(float seconds, const std::function<bool(const Glance&)>& arrived, bool standing = true) {
    return PlayerTest::DriveUntil(seconds, arrived, standing, [&](const Glance& g) {
      return driver_.Keys(g.route, g.position, g.forward, g.speedKmh);
    });
  }
  struct Offer {
    int job, reward;
  };
  // To the board, the first of `offers` that its panel shows taken, the patient picked up, the
  // hospital: paid. The junction turns of the way there and on to the hospital add to `turns`.
  void PlayJob(const std::vector<Offer>& offers, int* turns) {
    const int cash = engine_->store().GetInt("Cash");
    auto offered = [&]() -> const Offer* {
      for (const Offer& o : offers)
        if (Shown("JobButton" + std::to_string(o.job))) return &o;
      return nullptr;
    };
    ASSERT_TRUE(DriveUntil(150, [&](const Glance&) { return offered() != nullptr; })) << "to the board";
    Step(kFramesPerGlance);
    const Offer* taken = offered();
    ASSERT_TRUE(taken) << "the board's panel closed again";
    const int job = taken->job, reward = taken->reward;
    ASSERT_NO_FATAL_FAILURE(QuickClickOn("JobButton" + std::to_string(job)));
    Step(kFramesPerGlance);
    ASSERT_EQ(engine_->store().GetInt("mission"), job);
    *turns = JunctionTurns(Look(*engine_).route.points);
    ASSERT_TRUE(DriveUntil(240, [&](const Glance&) { return Shown("PickPatientBut").has_value(); }))
        << "to job " << job;
    Step(kFramesPerGlance);
    ASSERT_NO_FATAL_FAILURE(QuickClickOn("PickPatientBut"));
    Step(kFramesPerGlance);
    *turns += JunctionTurns(Look(*engine_).route.points);
    ASSERT_TRUE(DriveUntil(
        240, [&](const Glance& g) { return g.cash >= cash + reward; }, false))
        << "to the hospital";
    EXPECT_EQ(engine_->store().GetInt("Cash"), cash + reward);
    // The finish panel: closed as a player would, so the board's panel can show next time.
    Step(2 * kFramesPerGlance);
    if (AdShowing()) {
      ASSERT_NO_FATAL_FAILURE(CloseAd());
    }
    const std::string close = "CloseFinish" + std::to_string(job);
    if (Shown(close)) {
      ASSERT_NO_FATAL_FAILURE(QuickClickOn(close));
    }
    Step(kFramesPerGlance);
  }

  PersonDriver driver_;
};

TEST_F(PlayTwoJobsTest, JobFourAndAJobAcrossTownArePaidAtTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(StartFirstDrive());
  framesPerGlance_ = kFramesPerGlance;
  int turns = 0;
  ASSERT_NO_FATAL_FAILURE(PlayJob({{4, 170}}, &turns));
  const int afterFirst = engine_->store().GetInt("Cash");
  EXPECT_EQ(afterFirst, 170);
  // The panels take turns from visit to visit: the factory on the second, the office tower on the
  // first, both across town.
  turns = 0;
  ASSERT_NO_FATAL_FAILURE(PlayJob({{8, 130}, {3, 150}}, &turns));
  EXPECT_GE(turns, 3) << "the second job's way turns at fewer than three junctions";
  EXPECT_GT(engine_->store().GetInt("Cash"), afterFirst);
}

}  // namespace ll
