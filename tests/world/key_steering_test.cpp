// Steering with the keys alone, in the city, for every vehicle of the fleet; the drives go only
// through the console's `key` verbs, as a script or a player would, and the tests only watch where
// the vehicle goes.
// - Corners a person can take: up the right lane of the middle avenue toward the junction at the
//   city's centre, holding 20, 30 or 40 km/h with taps of the throttle key, and round the corner with
//   the steering key held from the turn-in point, the speed still held with the throttle. For every hold in the window
//   docs/how-to-play.md gives (sampled every 0.05 s) no wheel goes over a kerb, and the vehicle leaves the junction
//   wholly inside the crossing street's lanes, pointing along the street.
// - A lane change at 50 km/h from a short tap.
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

#include "platform/console/console.h"
#include "platform/console/script.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/world/driving_scene_fixture.h"

namespace ll {
namespace {

// The junction of the middle avenue (x 0) and the middle street (z 0), approached from the south.
constexpr float kRoadHalf = 5;      // a road's carriageway either side of its centre line
constexpr float kLaneCentre = 2.5;  // the right lane's centre off the centre line
constexpr float kApproachStartZ = -70;
constexpr float kPi = 3.14159265f;
constexpr float kSampleSeconds = 0.05f;
constexpr float kLeaveSeconds = 4;          // the junction left this long after the key is let go
constexpr float kWatchAfterSeconds = 0.5f;  // kerbs watched a little past leaving it
constexpr float kHeadingToleranceDeg = 25;  // pointing along the crossing street

struct Corner {
  float kmh;
  bool right;
  // Where the steering key goes down: the rear axle this far north of the junction's middle (the
  // stop line is 7.5 m before it; at 20 km/h the front then reaches the zebra's far edge, at 30
  // about the stop line).
  float turnInRearZ;
  // The holds of the window, as docs/how-to-play.md gives them.
  float holdFrom, holdTo;
};
constexpr Corner kCorners[] = {
    {20, true, -9, 1.6f, 2.4f},
    {20, false, -9, 1.6f, 2.4f},
    {30, true, -12.5f, 1.9f, 2.8f},
    {30, false, -13.5f, 1.9f, 2.8f},
    // As fast as the throttle key held from rest for 2.5 s takes the vehicle: a shorter window,
    // the turn begun before the stop line.
    {40, true, -12, 1.5f, 2.0f},
    {40, false, -15, 1.3f, 2.0f},
};
// At town speed (20 and 30 km/h) the window is at least this wide.
constexpr float kTownSpeedKmh = 30;
constexpr float kTownWindowSeconds = 0.8f;
class KeySteeringTest : public DrivingSceneTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    engine_ = StartTestEngine({.dataDir = LL_DATA_DIR, .types = RegisterAllTypes});
    engine_->store().SetInt("carsel", GetParam());
    ASSERT_TRUE(engine_->LoadSceneNow(1));
    Run(0.5f);
    vehicle_ = scene().FindWithTag("Player");
    ASSERT_NE(vehicle_, nullptr);
    controller_ = vehicle_->GetComponent<VehicleController>();
    ASSERT_NE(controller_, nullptr);
    Do("traffic off");
  }

  // Runs console lines, as a script would.
  void Do(const std::string& text) {
    std::ostringstream out, err;
    Console console(*engine_, out, err);
    const ParsedScript script = ParseScript(text, console.verbs());
    ASSERT_TRUE(script.error.empty()) << script.error;
    ASSERT_EQ(console.Run(script.commands), 0) << out.str() << err.str();
  }
  void Frame() { Do("frames 1"); }

  const VehicleTuning& tuning() const { return controller_->dynamics()->tuning(); }
  // A point of the body's footprint: dx, dz -1 or 1 for its corners.
  Vec3 BodyCorner(float dx, float dz) const {
    const Vec3 half = tuning().halfExtents;
    return vehicle_->position() + vehicle_->rotation() * Vec3(dx * half.x, 0, dz * half.z);
  }
  // Degrees clockwise from north (+z), as the nose points.
  float HeadingDeg() const {
    const Vec3 nose = vehicle_->rotation() * Vec3(0, 0, 1);
    return std::atan2(nose.x, nose.z) * 180 / kPi;
  }
  // Between where the nose points and where the vehicle goes, degrees: a skid's angle.
  float SlipDeg() const {
    const btVector3 v = controller_->dynamics()->chassis().body().getLinearVelocity();
    const Vec3 nose = vehicle_->rotation() * Vec3(0, 0, 1);
    const float along = float(v.x()) * nose.x + float(v.z()) * nose.z;
    const float across = float(v.x()) * nose.z - float(v.z()) * nose.x;
    return std::fabs(std::atan2(across, along)) * 180 / kPi;
  }
  bool AnyWheelOnASidewalk() const {
    for (int w = 0; w < kWheelCount; ++w) {
      const Vec3 at = controller_->dynamics()->chassis().wheelPose(w).position;
      if (std::fabs(at.x) > kRoadHalf && std::fabs(at.z) > kRoadHalf) return true;
    }
    return false;
  }

  // On along the avenue, the throttle key held below `kmh` and let go
  // above it, while `until` says no; the throttle key is left as `throttle` says.
  void Cruise(float kmh, const std::function<bool()>& until, bool& throttle) {
    for (int i = 0; i < 60 * 30 && !until(); ++i) {
      const bool want = controller_->speedKmh < kmh;
      if (want != throttle) Do(want ? "key down W" : "key up W");
      throttle = want;
      Frame();
    }
  }
  void PlaceOnTheAvenue(float z, float x = kLaneCentre) {
    Do("move #Player " + std::to_string(x) + " 0 " + std::to_string(z) + "\nturn #Player 0 0 0\nframes 10");
  }

  // One drive of the corner with the steering key held `hold` seconds; what went wrong, or "".
  std::string Drive(const Corner& c, float hold) {
    PlaceOnTheAvenue(kApproachStartZ);
    bool throttle = false;
    const float rearAxle = tuning().wheelMounts[kRearLeft].z;
    Cruise(
        c.kmh, [&] { return vehicle_->position().z + rearAxle >= c.turnInRearZ; }, throttle);

    // Round the corner at the same speed, the throttle still tapped, watching the wheels.
    const std::string key = c.right ? "D" : "A";
    bool kerb = false;
    const auto watchFor = [&](int frames, const std::function<bool()>& done) {
      Cruise(
          c.kmh,
          [&] {
            kerb = kerb || AnyWheelOnASidewalk();
            return done() || frames-- <= 0;
          },
          throttle);
    };
    Do("key down " + key);
    watchFor(int(std::ceil(hold * Console::kFramesPerSecond - 1e-4)), [] { return false; });
    Do("key up " + key);
    const float side = c.right ? 1 : -1;
    const auto pastTheJunction = [&] {
      for (float dx : {-1.0f, 1.0f})
        for (float dz : {-1.0f, 1.0f})
          if (!(side * BodyCorner(dx, dz).x > kRoadHalf)) return false;
      return true;
    };
    watchFor(int(kLeaveSeconds * Console::kFramesPerSecond), pastTheJunction);
    const bool left = pastTheJunction();
    watchFor(int(kWatchAfterSeconds * Console::kFramesPerSecond), [] { return false; });
    if (throttle) Do("key up W");

    const Vec3 p = vehicle_->position();
    const float heading = HeadingDeg();
    char where[96];
    std::snprintf(where, sizeof where, " (at x %.1f z %.1f, heading %.0f)", p.x, p.z, heading);
    if (kerb) return std::string("a wheel went over a kerb") + where;
    if (!left) return std::string("still in the junction") + where;
    for (float dx : {-1.0f, 1.0f})
      for (float dz : {-1.0f, 1.0f})
        if (!(std::fabs(BodyCorner(dx, dz).z) < kRoadHalf)) return std::string("off the street's lanes") + where;
    if (std::fabs(std::remainder(heading - side * 90, 360.0f)) > kHeadingToleranceDeg)
      return std::string("not pointing along the street") + where;
    return "";
  }

  VehicleController* controller_ = nullptr;
};

TEST_P(KeySteeringTest, EveryHoldInTheWindowEndsInTheCrossingStreetsLanes) {
  for (const Corner& c : kCorners) {
    if (c.kmh <= kTownSpeedKmh) {
      ASSERT_GE(c.holdTo - c.holdFrom, kTownWindowSeconds - 1e-4f) << "a window at least 0.8 s wide";
    }
    const int samples = int(std::lround((c.holdTo - c.holdFrom) / kSampleSeconds));
    for (int i = 0; i <= samples; ++i) {
      const float hold = c.holdFrom + float(i) * kSampleSeconds;
      const std::string wrong = Drive(c, hold);
      EXPECT_EQ(wrong, "") << tuning().name << ", " << c.kmh << " km/h, " << (c.right ? "right" : "left")
                           << " turn, steering key held " << hold << " s";
    }
  }
}

// A lane change on the open road: at 50 km/h a 0.3 s tap of the steering key, the throttle
// tapped on to hold the speed, moves the vehicle over by about a lane (5 m) within 2 s and never
// turns it far or lets it skid. It moves back from the other lane into the right-hand one: the
// sidewalk beyond has its trees and posts.
TEST_P(KeySteeringTest, ATapAt50MovesOverAboutALaneAndNeverSpins) {
  PlaceOnTheAvenue(-140, -kLaneCentre);
  bool throttle = false;
  int cruised = 0;
  Cruise(
      50, [&] { return controller_->speedKmh >= 49.5f && ++cruised > 60; }, throttle);
  const Vec3 start = vehicle_->position();
  const float startHeading = HeadingDeg();
  float worstSlip = 0, worstTurn = 0;
  Do("key down D");
  int frames = 0;
  Cruise(
      50,
      [&] {
        if (frames == 18) Do("key up D");
        worstSlip = std::max(worstSlip, SlipDeg());
        worstTurn = std::max(worstTurn, std::fabs(std::remainder(HeadingDeg() - startHeading, 360.0f)));
        return ++frames > 120;
      },
      throttle);
  const float over = vehicle_->position().x - start.x;
  EXPECT_GT(over, 2.5f) << "moved over " << over << " m";
  EXPECT_LT(over, 6.5f) << "moved over " << over << " m";
  EXPECT_LT(worstTurn, 15) << "turned " << worstTurn << " degrees";
  EXPECT_LT(worstSlip, 5) << "skidded at " << worstSlip << " degrees";
  EXPECT_GT(controller_->speedKmh, 45);
}

INSTANTIATE_TEST_SUITE_P(Fleet, KeySteeringTest, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int>& info) { return "Slot" + std::to_string(info.param); });

}  // namespace
}  // namespace ll
