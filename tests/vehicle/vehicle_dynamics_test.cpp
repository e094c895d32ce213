// Drives the fleet on a flat test ground in a real Bullet world: accelerating, braking, turning,
// reversing, fuel, handling presets, teleporting and holding a vehicle.
#include "platform/vehicle/vehicle_dynamics.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "tests/common/game_data.h"

namespace ll {
namespace {

// Drives VehicleDynamics directly in a small Bullet world, without a scene or components, and
// checks how the fleet's vehicles move. TestWorld holds the Bullet objects, the ground and the
// obstacles; Rig adds one vehicle, lets it settle and steps the two together. A test sets an input
// through Rig, which calls PreStep and then stepSimulation for each 20 ms step, and reads speed,
// pose, gear, rpm or fuel back from the vehicle between steps. The FleetTest cases repeat for each
// fleet slot, while the later ones pick the slots or tunings they need. Distances are in metres,
// speeds in km/h, and the nose points along +z at heading 0.
constexpr float kStep = 1.0f / 50;
constexpr float kPi = 3.14159265358979f;

// A world as the game builds it, with a big flat ground box whose top is at y = 0. Ten kilometres
// across, big enough that a careless ray cast lands well off it or misses it.
struct TestWorld {
  // A mass of 0 makes the body static in Bullet. The box is 2 m thick and its centre sits at y =
  // -1, which puts its top at y = 0.
  TestWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &groundShape);
    info.m_startWorldTransform.setOrigin(btVector3(0, -1, 0));
    ground = std::make_unique<btRigidBody>(info);
    world.addRigidBody(ground.get());
  }
  // The bodies are declared after the world, so they are destroyed before it. They have to be
  // taken out here, or the world would still hold pointers to freed bodies when its own destructor
  // walks its object list.
  ~TestWorld() {
    for (auto& o : obstacles) world.removeRigidBody(o.get());
    world.removeRigidBody(ground.get());
  }
  // A fixed obstacle (a kerb, a wall, a post) standing on the ground with its bottom's middle at x, z.
  void AddObstacle(btCollisionShape& shape, float height, float x, float z) {
    // Bullet keeps the shape's pointer without owning it, so the caller's shape has to outlive the
    // stepping.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape);
    // `height` has to be the shape's full height for the bottom to land on the ground: a kerb 0.15
    // m high gets its centre at y = 0.075.
    info.m_startWorldTransform.setOrigin(btVector3(x, height / 2, z));
    info.m_friction = 0.6f;  // as the scene's colliders have it
    obstacles.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(obstacles.back().get());
  }

  // The order of these members matters: the dispatcher takes the address of the configuration, and
  // the world takes the addresses of all four before it. Declared first, they are built before the
  // world and destroyed after it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Bullet boxes take half extents, so this is 10 km by 2 m by 10 km.
  btBoxShape groundShape{btVector3(5000, 1, 5000)};
  std::unique_ptr<btRigidBody> ground;
  std::vector<std::unique_ptr<btRigidBody>> obstacles;
};

// The box-centre height at which a vehicle's wheels just reach the ground at full extension.
float RestHeight(const VehicleTuning& tuning) {
  // Starting from 0 means that mounts above the box centre do not count. With a rest length of
  // 0.3, a radius of 0.35 and the lowest mount at -0.2, the result is 0.3 + 0.35 + 0.2 = 0.85 m.
  float lowestMount = 0;
  for (const Vec3& mount : tuning.wheelMounts) lowestMount = std::min(lowestMount, mount.y);
  return tuning.suspensionRestLength + tuning.wheelRadius - lowestMount;
}

// A positive angle about +y swings the nose from +z toward +x, so 90 degrees faces +x. HeadingDeg
// is the inverse: at 30 degrees the nose is (0.5, 0, 0.87) and atan2(x, z) gives 30 again, within
// -180 .. 180.
Quat Heading(float degrees) { return glm::angleAxis(degrees * kPi / 180, Vec3(0, 1, 0)); }
float HeadingDeg(const VehicleDynamics& v) {
  const Vec3 f = v.chassis().rotation() * Vec3(0, 0, 1);
  return std::atan2(f.x, f.z) * 180 / kPi;
}
// 1 when level, 0 on its side, negative upside down.
float Uprightness(const VehicleDynamics& v) { return (v.chassis().rotation() * Vec3(0, 1, 0)).y; }
// Brings a difference of headings into -180 .. 180, so crossing the seam does not count as a full
// turn: from 179 to -179 the raw difference is -358 and the result is 2.
float WrapDelta(float d) { return std::remainder(d, 360.0f); }

// A test world with one vehicle, dropped onto its wheels and left to settle.
struct Rig {
  explicit Rig(const VehicleTuning& tuning, float headingDeg = 0) {
    // The vehicle starts 5 cm above the height where its wheels would touch, so it drops onto its
    // suspension instead of starting inside the ground.
    vehicle = std::make_unique<VehicleDynamics>(world.world, tuning, Vec3(0, RestHeight(tuning) + 0.05f, 0),
                                                Heading(headingDeg));
    // 75 steps with everything released. The tests take their starting positions after this, so
    // the bounce of the drop does not enter their measurements.
    Run(1.5f, {});
  }
  void Step() {
    vehicle->PreStep(kStep);
    // With 0 as the maximum of substeps, Bullet advances once by exactly the length given and
    // keeps no remainder for later. One call is therefore one step, and PreStep has to be called
    // once before it with the same length.
    world.world.stepSimulation(kStep, 0);
  }
  // Holds the input for `seconds`, calling `each` after every step; stops early when it says so.
  void Run(float seconds, const DriveInput& input, const std::function<bool()>& each = {}) {
    // The input is set once and stays in force after Run returns, until the next SetInput.
    vehicle->SetInput(input);
    // Adding 0.5 rounds to the nearest step, so a quotient that comes out as 49.9999 still gives
    // 50 steps, and Run(kStep) gives exactly one.
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) {
      Step();
      if (each && !each()) return;
    }
  }
  // Full throttle until the vehicle does `kmh`; false if it never gets there.
  bool DriveUpTo(float kmh, float maxSeconds = 20) {
    bool reached = false;
    // The lambda stores the comparison in `reached` and returns its opposite, so the run ends on
    // the step that gets to the speed. Forward speed is signed, so rolling backwards does not
    // count.
    Run(maxSeconds, {.throttle = 1}, [&] { return !(reached = vehicle->chassis().forwardSpeedKmh() >= kmh); });
    return reached;
  }
  // Holds about `kmh` with the given steering for `seconds`.
  void Cruise(float kmh, float steer, float seconds, const std::function<void()>& each) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      // Full throttle below the target and none at or above it, decided anew before each step. The
      // brake is not used, so any excess speed is lost by coasting, and the speed swings slightly
      // about `kmh`.
      vehicle->SetInput({.throttle = vehicle->chassis().forwardSpeedKmh() < kmh ? 1.0f : 0.0f, .steer = steer});
      Step();
      each();
    }
  }

  TestWorld world;  // declared first: the vehicle goes before the world does
  std::unique_ptr<VehicleDynamics> vehicle;
};

const VehicleTuning& Slot(int slot) { return GameFleetVehicle(slot); }

// --- The fleet, one vehicle at a time -----------------------------------------------------------

class FleetTest : public testing::TestWithParam<int> {};

TEST_P(FleetTest, SettlesLevelOnAllFourWheels) {
  const VehicleTuning tuning = Slot(GetParam());
  Rig rig(tuning);
  rig.Run(1, {});
  const VehicleDynamics& v = *rig.vehicle;
  EXPECT_GT(Uprightness(v), 0.999f);
  EXPECT_LT(v.chassis().speedKmh(), 0.5f);
  EXPECT_GT(v.chassis().position().y - tuning.halfExtents.y, 0.15f) << "the body rests on its wheels, not the ground";
  for (int w = 0; w < kWheelCount; ++w) {
    SCOPED_TRACE(w);
    EXPECT_TRUE(v.chassis().wheelOnGround(w));
    const WheelPose pose = v.chassis().wheelPose(w);
    // On flat ground at y = 0, a wheel that just touches has its centre one radius up.
    EXPECT_NEAR(pose.position.y, tuning.wheelRadius, 0.03f) << "a drawn wheel touches the road";
    // The mount is turned and moved from vehicle axes into the world. Its height is left out of
    // the comparison because the suspension separates wheel and mount vertically.
    const Vec3 mount = v.chassis().position() + v.chassis().rotation() * tuning.wheelMounts[w];
    EXPECT_NEAR(pose.position.x, mount.x, 0.01f) << "a wheel hangs under its mount";
    EXPECT_NEAR(pose.position.z, mount.z, 0.01f);
    // Compares the axle with the body's side axis. Rolling does not move the axle, and the
    // absolute value accepts a wheel drawn mirrored; 0.999 allows about 2.6 degrees.
    EXPECT_GT(std::fabs(glm::dot(pose.rotation * Vec3(1, 0, 0), v.chassis().rotation() * Vec3(1, 0, 0))), 0.999f);
  }
}

TEST_P(FleetTest, FullThrottleFromRestIsQuickStraightAndUpright) {
  // Set off at an angle to the world axes, so a mix-up of world and vehicle axes shows.
  constexpr float kHeading = 30;
  Rig rig(Slot(GetParam()), kHeading);
  VehicleDynamics& v = *rig.vehicle;
  const Vec3 start = v.chassis().position();
  const Vec3 lane = Heading(kHeading) * Vec3(0, 0, 1);
  float timeTo30 = -1, worstDrift = 0, leastUpright = 1, maxRpm = 0;
  int topGear = 0, steps = 0;
  rig.Run(10, {.throttle = 1}, [&] {
    ++steps;
    // -1 stands for not reached yet, so the time is taken at the first step above 30 km/h and
    // later steps leave it alone.
    if (timeTo30 < 0 && v.chassis().speedKmh() > 30) timeTo30 = steps * kStep;
    const Vec3 moved = v.chassis().position() - start;
    // Takes the part along the lane off the movement and measures what is left. At 30 degrees the
    // lane is (0.5, 0.87); after moving (6, 9) the part along it is 10.8 m and the sideways drift
    // 0.7 m.
    worstDrift = std::max(worstDrift,
                          glm::length(glm::vec2(moved.x, moved.z) - glm::vec2(lane.x, lane.z) * glm::dot(moved, lane)));
    leastUpright = std::min(leastUpright, Uprightness(v));
    maxRpm = std::max(maxRpm, v.rpm());
    topGear = std::max(topGear, v.gear());
    return true;
  });
  EXPECT_GT(timeTo30, 0) << "never reached 30 km/h in 10 s";
  EXPECT_GT(v.chassis().forwardSpeedKmh(), 30);
  EXPECT_LT(worstDrift, 1.0f);
  EXPECT_GT(leastUpright, 0.95f);
  EXPECT_GE(topGear, 2) << "the automatic box never shifted up";
  EXPECT_LE(maxRpm, v.tuning().maxRpm);
  EXPECT_GT(glm::dot(v.chassis().position() - start, lane), 30) << "went forward along its nose";
}

TEST_P(FleetTest, FullBrakeFrom50StopsInAShortStraightLine) {
  Rig rig(Slot(GetParam()));
  VehicleDynamics& v = *rig.vehicle;
  ASSERT_TRUE(rig.DriveUpTo(50));
  const Vec3 start = v.chassis().position();
  bool stopped = false;
  float leastUpright = 1;
  rig.Run(8, {.brake = 1}, [&] {
    leastUpright = std::min(leastUpright, Uprightness(v));
    return !(stopped = v.chassis().speedKmh() < 1);
  });
  ASSERT_TRUE(stopped) << "still doing " << v.chassis().speedKmh() << " km/h after 8 s of full brake";
  const float distance = glm::length(v.chassis().position() - start);
  // 50 km/h stops in about 12 m at 0.8 g; far less means the brake teleports, far more is no brake.
  EXPECT_GT(distance, 6);
  // 50 km/h is 13.9 m/s, so stopping within 30 m takes a mean of at least 3.2 m/s^2, while the
  // lower limit of 6 m rules out a mean above about 16.
  EXPECT_LT(distance, 30);
  EXPECT_LT(std::fabs(v.chassis().position().x - start.x), 0.5f);
  EXPECT_GT(leastUpright, 0.95f);
}

TEST_P(FleetTest, StoppedEngineGivesNoDrive) {
  Rig rig(Slot(GetParam()));
  VehicleDynamics& v = *rig.vehicle;
  v.StopEngine();
  rig.Run(3, {.throttle = 1});
  EXPECT_LT(v.chassis().speedKmh(), 0.5f);
  EXPECT_EQ(v.gear(), 0);
  EXPECT_EQ(v.rpm(), 0);

  // Killed on the move, it only coasts down.
  v.StartEngine();
  ASSERT_TRUE(rig.DriveUpTo(40));
  v.StopEngine();
  float last = v.chassis().speedKmh();
  bool gained = false;
  rig.Run(3, {.throttle = 1}, [&] {
    // Compares each step with the one before, allowing 0.001 km/h for solver noise. Over the 150
    // steps that slack could add up to 0.15 km/h at most.
    gained = gained || v.chassis().speedKmh() > last + 1e-3f;
    last = v.chassis().speedKmh();
    return true;
  });
  EXPECT_FALSE(gained);
  EXPECT_LT(last, 40);
}

TEST_P(FleetTest, SteadyTurnAt40TurnsTheWayOfTheStickAndStaysUpright) {
  for (const float steer : {1.0f, 0.5f, -0.5f, -1.0f}) {
    SCOPED_TRACE(testing::Message() << "steer " << steer);
    // A new rig for each steer value, so that no speed, heading or wheel angle carries over from
    // the previous turn.
    Rig rig(Slot(GetParam()));
    VehicleDynamics& v = *rig.vehicle;
    ASSERT_TRUE(rig.DriveUpTo(40));
    float turned = 0, heading = HeadingDeg(v), leastUpright = 1;
    rig.Cruise(40, steer, 6, [&] {
      // Summing wrapped changes step by step keeps counting past a full circle, which the
      // difference between first and last heading could not do.
      turned += WrapDelta(HeadingDeg(v) - heading);
      heading = HeadingDeg(v);
      leastUpright = std::min(leastUpright, Uprightness(v));
    });
    // Positive steer turns right (toward +x), which raises the heading.
    EXPECT_GT(turned * steer, 60) << "turned " << turned << " degrees";
    EXPECT_GT(leastUpright, 0.9f);
    EXPECT_GT(v.chassis().speedKmh(), 20) << "the turn should not scrub off all speed";
  }
}

TEST_P(FleetTest, BrakePressedAtAStandstillReversesGentlyAndThrottleDrivesOnAgain) {
  Rig rig(Slot(GetParam()));
  VehicleDynamics& v = *rig.vehicle;
  const float startZ = v.chassis().position().z;
  float fastest = 0;
  rig.Run(1.5f, {.brake = 1}, [&] {
    // Reverse speeds are negative, so the fastest one is the minimum.
    fastest = std::min(fastest, v.chassis().forwardSpeedKmh());
    return true;
  });
  EXPECT_EQ(v.gear(), -1);
  EXPECT_LT(v.chassis().position().z, startZ - 0.3f);
  EXPECT_GE(fastest, -10) << "backing up starts gently";
  EXPECT_GT(v.rpm(), v.tuning().idleRpm);

  // Held on, reversing reaches its own top speed, well below forward speeds.
  rig.Run(12, {.brake = 1});
  // The speed has to settle in a band about the reverse limit: for a limit of 20 km/h, between -23
  // and -16.
  EXPECT_GT(v.chassis().forwardSpeedKmh(), -v.tuning().maxReverseKmh - 3);
  EXPECT_LT(v.chassis().forwardSpeedKmh(), -v.tuning().maxReverseKmh * 0.8f);

  // The throttle first brakes the reversing vehicle, then takes it forward.
  bool forward = false;
  rig.Run(6, {.throttle = 1}, [&] { return !(forward = v.chassis().forwardSpeedKmh() > 3); });
  EXPECT_TRUE(forward);
  EXPECT_GE(v.gear(), 1);
}

// What the brake does at a standstill depends on when it was pressed. A press that began while
// moving keeps holding after the stop; a press that begins at rest selects reverse. The test
// covers both in turn, with a release between them.
TEST_P(FleetTest, ABrakeThatStopsTheVehicleHoldsItForAsLongAsItStaysDown) {
  Rig rig(Slot(GetParam()));
  VehicleDynamics& v = *rig.vehicle;
  ASSERT_TRUE(rig.DriveUpTo(17));
  rig.Run(1, {.brake = 1});
  ASSERT_LT(v.chassis().speedKmh(), 1) << "a second of full brake should stop it from 17 km/h";
  const Vec3 stoppedAt = v.chassis().position();
  // Run sets the same brake value again without a release, and this has to count as the same
  // press.
  rig.Run(8, {.brake = 1});
  EXPECT_GE(v.gear(), 1) << "held on, the brake never turns into reverse";
  EXPECT_LT(glm::length(v.chassis().position() - stoppedAt), 0.2f);
  rig.Run(3, {});
  EXPECT_LT(glm::length(v.chassis().position() - stoppedAt), 0.2f) << "let go, the vehicle stays where it stopped";

  // Let up and pressed anew at the standstill, the brake reverses.
  rig.Run(1.5f, {.brake = 1});
  EXPECT_EQ(v.gear(), -1);
  EXPECT_LT(v.chassis().forwardSpeedKmh(), -1);

  // The throttle brakes the vehicle rolling backwards before it takes it forward, in reverse
  // gear or not.
  rig.Run(0.2f, {});
  // Ten steps after the brake is let go the vehicle is still rolling backwards, so this is
  // negative. It is the reference that the throttle must not push the speed noticeably below.
  const float rolling = v.chassis().forwardSpeedKmh();
  float least = rolling;
  bool forward = false;
  rig.Run(6, {.throttle = 1}, [&] {
    least = std::min(least, v.chassis().forwardSpeedKmh());
    return !(forward = v.chassis().forwardSpeedKmh() > 3);
  });
  EXPECT_TRUE(forward);
  EXPECT_GE(least, rolling - 0.5f) << "the throttle never pushed it faster backwards";
}

TEST_P(FleetTest, CoastingInGearSlowsTheVehicleToRest) {
  Rig rig(Slot(GetParam()));
  VehicleDynamics& v = *rig.vehicle;
  ASSERT_TRUE(rig.DriveUpTo(55));
  // Off the throttle: when it slows through 50, 40 and 30 km/h.
  std::vector<float> crossed;
  float time = 0;
  rig.Run(20, {}, [&] {
    time += kStep;
    // The threshold follows from how many crossings are recorded: 50 with none, 40 with one, 30
    // with two. At most one is added in a step, so two recorded times differ by at least one step
    // and the division below never has a zero divisor.
    if (v.chassis().forwardSpeedKmh() < 50 - 10 * float(crossed.size())) crossed.push_back(time);
    return crossed.size() < 3;
  });
  ASSERT_EQ(crossed.size(), 3u) << "still doing " << v.chassis().speedKmh() << " km/h after 20 s";
  for (size_t i = 1; i < crossed.size(); ++i) {
    // 10 km/h is 2.78 m/s; lost in 2.5 s, that is 1.11 m/s^2. The limits of 0.8 and 1.5 correspond
    // to 3.5 s and 1.9 s for each 10 km/h.
    const float rate = 10 / 3.6f / (crossed[i] - crossed[i - 1]);
    EXPECT_GT(rate, 0.8f) << "m/s^2 below " << 60 - 10 * int(i) << " km/h";
    EXPECT_LT(rate, 1.5f) << "m/s^2 below " << 60 - 10 * int(i) << " km/h";
  }

  // From 30 km/h on a level road it comes to rest within 15 s, without the brake.
  ASSERT_TRUE(rig.DriveUpTo(30));
  bool rested = false;
  rig.Run(15, {}, [&] { return !(rested = v.chassis().speedKmh() < 0.1f); });
  EXPECT_TRUE(rested) << "still doing " << v.chassis().speedKmh() << " km/h";
}

// --- Kerbs, walls and posts ------------------------------------------------------------------

TEST_P(FleetTest, ClimbsAKerbFromRest) {
  Rig rig(Slot(GetParam()));
  VehicleDynamics& v = *rig.vehicle;
  const VehicleTuning& t = v.tuning();
  // A 15 cm kerb across the way, its face 10 cm ahead of the front tyres.
  constexpr float kKerb = 0.15f, kDeep = 10;
  btBoxShape kerb(btVector3(10, kKerb / 2, kDeep / 2));
  // The vehicle stands at z = 0, so the tyre's front edge is at the mount's z plus the radius.
  // With a mount at 1.3 and a radius of 0.35 the kerb's face is at 1.75 and its centre, half the
  // depth further on, at 6.75.
  rig.world.AddObstacle(kerb, kKerb, 0, t.wheelMounts[kFrontLeft].z + t.wheelRadius + 0.1f + kDeep / 2);
  // A wheel counts as up when its centre is within 5 cm of standing on the kerb, which is 10 cm
  // higher than on the road.
  auto up = [&](int wheel) { return v.chassis().wheelPose(wheel).position.y > kKerb + t.wheelRadius - 0.05f; };
  float frontUp = -1, allUp = -1, time = 0;
  rig.Run(5, {.throttle = 1}, [&] {
    time += kStep;
    if (frontUp < 0 && up(kFrontLeft) && up(kFrontRight)) frontUp = time;
    if (allUp < 0 && up(kFrontLeft) && up(kFrontRight) && up(kRearLeft) && up(kRearRight)) allUp = time;
    return allUp < 0;
  });
  EXPECT_GT(frontUp, 0) << "the front wheels never got up";
  EXPECT_LT(frontUp, 2) << "seconds to get the front wheels up";
  EXPECT_GT(allUp, 0) << "the rear wheels never followed";
  EXPECT_GT(Uprightness(v), 0.95f);
}

TEST_P(FleetTest, ALedgeAboveTheBodysFloorLiftsTheNoseRatherThanHoldingIt) {
  Rig rig(Slot(GetParam()));
  VehicleDynamics& v = *rig.vehicle;
  const VehicleTuning& t = v.tuning();
  // A ledge 10 cm higher than the underside of the body at rest, 1 m ahead of the nose: the lower
  // front edge meets its corner, and being cut away, rides up onto it.
  const float floor = v.chassis().position().y - t.halfExtents.y;
  const float ledge = floor + 0.1f, deep = 10;
  btBoxShape step(btVector3(10, ledge / 2, deep / 2));
  rig.world.AddObstacle(step, ledge, 0, t.halfExtents.z + 1 + deep / 2);
  float frontUp = -1, time = 0;
  rig.Run(6, {.throttle = 1}, [&] {
    time += kStep;
    // The wheel's centre may be up to 10 cm short of standing on the ledge. The first step that
    // passes ends the run.
    if (v.chassis().wheelPose(kFrontLeft).position.y > ledge + t.wheelRadius - 0.1f) frontUp = time;
    return frontUp < 0;
  });
  EXPECT_GT(frontUp, 0) << "the front wheels never got up the ledge; speed " << v.chassis().speedKmh();
}

TEST_P(FleetTest, ThrottleAgainstAWallRevsTheEngineAndTheBrakeBacksAway) {
  Rig rig(Slot(GetParam()));
  VehicleDynamics& v = *rig.vehicle;
  const VehicleTuning& t = v.tuning();
  btBoxShape wall(btVector3(10, 2, 0.5f));
  // One 0.5 is the gap ahead of the nose and the other is half the wall's thickness, so the near
  // face stands half a metre away.
  rig.world.AddObstacle(wall, 4, 0, t.halfExtents.z + 0.5f + 0.5f);
  rig.Run(4, {.throttle = 1});
  EXPECT_LT(v.chassis().speedKmh(), 1) << "the wall holds it";
  // The limit is halfway from idle to launch speed: with an idle of 800 and a launch of 2000 the
  // engine has to pass 1400 rpm while the vehicle stands.
  EXPECT_GT(v.rpm(), (t.idleRpm + t.launchRpm) / 2) << "the clutch slips and the engine runs up";
  EXPECT_LE(v.rpm(), t.maxRpm);
  // The wall has already brought the vehicle to rest when the brake goes down, so this is a press
  // at a standstill and selects reverse.
  rig.Run(2, {.brake = 1});
  EXPECT_EQ(v.gear(), -1);
  EXPECT_LT(v.chassis().forwardSpeedKmh(), -1);
}

TEST_P(FleetTest, APostAheadOfACornerPushesTheNoseAsideAndTheVehicleGoesOnPastIt) {
  Rig rig(Slot(GetParam()));
  VehicleDynamics& v = *rig.vehicle;
  const VehicleTuning& t = v.tuning();
  // A 30 cm post (a lamp post, a young tree) 3 m ahead, in line with the bevel of the right front corner.
  constexpr float kRadius = 0.15f, kHeight = 4;
  // Bullet's capsule height leaves out the two round ends: 3.7 m of cylinder plus 2 * 0.15 m makes
  // the 4 m post.
  btCapsuleShape post(kRadius, kHeight - 2 * kRadius);
  // Half a bevel in from the side lines the post up with the middle of the cut corner: with a half
  // width of 0.9 and a bevel of 0.3 it stands at x = 0.75.
  const Vec3 at(t.halfExtents.x - t.hullBevel / 2, 0, t.halfExtents.z + 3);
  rig.world.AddObstacle(post, kHeight, at.x, at.z);
  // Creeping on at about 8 km/h, no steering.
  rig.Cruise(8, 0, 8, [] {});
  // Subtracting the half length gives the tail, so the whole vehicle has to be past the post's
  // centre. At 8 km/h the 8 s are enough for nearly 18 m.
  EXPECT_GT(v.chassis().position().z - t.halfExtents.z, at.z) << "stuck at the post";
  EXPECT_GT(Uprightness(v), 0.95f);
}

TEST_P(FleetTest, HandbrakeStopsTheVehicleFrom20WithinAFewMetresEitherWay) {
  for (const float kmh : {20.0f, -20.0f}) {
    SCOPED_TRACE(testing::Message() << kmh << " km/h");
    Rig rig(Slot(GetParam()));
    VehicleDynamics& v = *rig.vehicle;
    // Set rolling at the speed along its nose, throttle held as a careless driver would.
    v.chassis().body().setLinearVelocity(btVector3(0, 0, kmh / 3.6f));
    const Vec3 start = v.chassis().position();
    bool stopped = false;
    rig.Run(5, {.throttle = kmh > 0 ? 1.0f : 0.0f, .brake = kmh < 0 ? 1.0f : 0.0f, .handbrake = true},
            [&] { return !(stopped = v.chassis().speedKmh() < 1); });
    EXPECT_TRUE(stopped) << "still doing " << v.chassis().speedKmh() << " km/h";
    // 20 km/h is 5.6 m/s, so 6 m asks for a mean of about 2.6 m/s^2 from the handbrake.
    EXPECT_LT(glm::length(v.chassis().position() - start), 6);
    EXPECT_GT(Uprightness(v), 0.95f);
  }
}

TEST_P(FleetTest, BurnsFuelDownToEmptyAndThenCoasts) {
  Rig rig(Slot(GetParam()));
  VehicleDynamics& v = *rig.vehicle;
  v.fuel.level = 0.2f;  // a few seconds at full throttle
  float last = v.fuel.level;
  bool rose = false, negative = false;
  rig.Run(20, {.throttle = 1}, [&] {
    rose = rose || v.fuel.level > last;
    negative = negative || v.fuel.level < 0;
    last = v.fuel.level;
    return v.fuel.level > 0;
  });
  EXPECT_FALSE(rose);
  EXPECT_FALSE(negative);
  // An exact 0 is expected: the last step's burn may be more than what is left, and the level has
  // to stop at the bottom instead of passing it.
  ASSERT_EQ(v.fuel.level, 0) << "the tank never ran dry";
  EXPECT_FALSE(v.enginePowered());
  EXPECT_TRUE(v.engineRunning()) << "the ignition is the driver's; an empty tank only starves it";

  // Taken once the tank is empty, so speed gained on the last of the fuel is not held against the
  // coasting.
  float speed = v.chassis().speedKmh();
  bool gained = false;
  rig.Run(3, {.throttle = 1}, [&] {
    gained = gained || v.chassis().speedKmh() > speed + 1e-3f;
    speed = v.chassis().speedKmh();
    return true;
  });
  EXPECT_FALSE(gained);
  EXPECT_EQ(v.fuel.level, 0);
  EXPECT_EQ(v.rpm(), 0);
}

// Range leaves out its end, hence the + 1: a fleet of six gives slots 1 to 6. The slots follow the
// fleet's size, so a vehicle added to the fleet is tested too.
INSTANTIATE_TEST_SUITE_P(Slots, FleetTest, testing::Range(1, int(GameFleet().size()) + 1),
                         [](const testing::TestParamInfo<int>& info) { return "Slot" + std::to_string(info.param); });

// --- Engine -----------------------------------------------------------------------------------

TEST(EngineTorqueTest, ReadsTheCurveWithStraightLinesAndCutsAtTheLimiter) {
  VehicleTuning tuning;
  tuning.torqueCurve = {{1000, 200}, {2000, 300}, {4000, 100}};
  tuning.maxRpm = 5000;
  const struct {
    // Below the first point and above the last the torque holds that point's value. Between them
    // it is interpolated: 3000 rpm is halfway from 300 to 100, so 200. The cut applies at exactly
    // maxRpm, where it wins over the held 100.
    float rpm, torque;
  } cases[] = {{0, 200},    {1000, 200}, {1500, 250}, {2000, 300}, {3000, 200},
               {4000, 100}, {4500, 100}, {5000, 0},   {9000, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(EngineTorque(tuning, c.rpm), c.torque) << c.rpm << " rpm";
}

// --- Handling presets -------------------------------------------------------------------------

TEST(HandlingTest, UnknownPresetIsRefusedAndChangesNothing) {
  VehicleTuning tuning = Slot(1);
  // Starting from drift rather than the plain row means that a refusal which fell back to the
  // default preset would show as a change.
  ASSERT_TRUE(ApplyHandling(tuning, static_cast<int>(HandlingPreset::Drift)));
  const VehicleTuning before = tuning;
  for (const int preset : {-1, 3, 42}) {
    EXPECT_FALSE(ApplyHandling(tuning, preset)) << preset;
    EXPECT_EQ(tuning, before);
  }
  Rig rig(before);
  EXPECT_FALSE(rig.vehicle->SetHandling(3));
  EXPECT_EQ(rig.vehicle->tuning(), before);
}

TEST(HandlingTest, PresetsReplaceEachOtherRatherThanCompound) {
  const VehicleTuning original = Slot(2);
  VehicleTuning tuning = original;
  ASSERT_TRUE(ApplyHandling(tuning, 1));
  EXPECT_NE(tuning, original);
  EXPECT_LT(tuning.handling.rearGrip, tuning.handling.frontGrip) << "drift loosens the tail";
  const VehicleTuning driftOnce = tuning;
  ASSERT_TRUE(ApplyHandling(tuning, 1));
  // Equality here and after returning to preset 0 is exact. A preset that multiplied the current
  // values would fail the second application or leave rounding errors behind.
  EXPECT_EQ(tuning, driftOnce);
  ASSERT_TRUE(ApplyHandling(tuning, 2));
  ASSERT_TRUE(ApplyHandling(tuning, 0));
  EXPECT_EQ(tuning, original);
}

// Seconds from rest to 30 km/h at full throttle, with the given preset.
float TimeTo30(VehicleTuning tuning, int preset) {
  // The gtest ASSERT macros need a function returning void, so this helper and WorstSlipDeg use
  // EXPECT and carry on after a failure.
  EXPECT_TRUE(ApplyHandling(tuning, preset));
  Rig rig(tuning);
  int steps = 0;
  // The comma counts the step first, then the comparison decides whether to go on. A vehicle that
  // never gets to 30 km/h yields the full 15 s.
  rig.Run(15, {.throttle = 1}, [&] { return ++steps, rig.vehicle->chassis().speedKmh() < 30; });
  return steps * kStep;
}

TEST(HandlingTest, ArcadePullsHarderThanGrip) {
  const VehicleTuning tuning = Slot(2);
  EXPECT_LT(TimeTo30(tuning, 2), TimeTo30(tuning, 0) * 0.85f);
}

// The largest angle between nose and direction of travel during a hard, fast turn.
float WorstSlipDeg(VehicleDynamics& v, Rig& rig) {
  EXPECT_TRUE(rig.DriveUpTo(60));
  float worst = 0;
  rig.Run(3, {.throttle = 1, .steer = 1}, [&] {
    // Near a standstill both speeds are tiny and their ratio says nothing about sliding, so slow
    // steps are left out.
    if (v.chassis().speedKmh() > 10) {
      // Forward speed over total speed is the cosine of the slip angle: 52 of 60 km/h gives about
      // 30 degrees. The clamp is needed because rounding can push the ratio just past 1, where
      // acos returns NaN.
      const float slip =
          std::acos(std::clamp(v.chassis().forwardSpeedKmh() / v.chassis().speedKmh(), -1.0f, 1.0f)) * 180 / kPi;
      worst = std::max(worst, slip);
    }
    return true;
  });
  return worst;
}

TEST(HandlingTest, DriftLetsTheTailSlideFurtherThanGrip) {
  Rig grip(Slot(5));
  Rig drift(Slot(5));
  ASSERT_TRUE(drift.vehicle->SetHandling(1));
  const float gripSlip = WorstSlipDeg(*grip.vehicle, grip);
  const float driftSlip = WorstSlipDeg(*drift.vehicle, drift);
  EXPECT_GT(driftSlip, gripSlip * 1.5f) << "grip " << gripSlip << ", drift " << driftSlip;
  EXPECT_GT(Uprightness(*drift.vehicle), 0.9f);
}

// --- Steering ---------------------------------------------------------------------------------

TEST(SteeringTest, WheelsSwingAtALimitedRateToALockThatNarrowsWithSpeed) {
  const VehicleTuning tuning = Slot(2);
  Rig rig(tuning);
  VehicleDynamics& v = *rig.vehicle;
  // A single step, so the angle is seen while the wheels are still on their way to the lock.
  rig.Run(kStep, {.steer = 1});
  EXPECT_GT(v.steerAngleDeg(), 0);
  EXPECT_LT(v.steerAngleDeg(), tuning.maxSteerDeg * 0.5f) << "the wheels swing, they do not jump";
  rig.Run(1, {.steer = 1});
  EXPECT_NEAR(v.steerAngleDeg(), tuning.maxSteerDeg, 0.5f);
  rig.Run(1, {.steer = -0.5f});
  EXPECT_NEAR(v.steerAngleDeg(), -tuning.maxSteerDeg / 2, 0.5f);
  rig.Run(1, {.steer = 7});  // clamped to 1
  EXPECT_NEAR(v.steerAngleDeg(), tuning.maxSteerDeg, 0.5f);

  // The wheels drawn turn with the steering.
  const Vec3 wheelNose = v.chassis().wheelPose(kFrontLeft).rotation * Vec3(1, 0, 0);
  // The axle direction is compared because rolling leaves it unchanged, so the angle between it
  // and the body's side is the steering angle alone. acos gives no sign, so this checks the size
  // and not the side.
  const Vec3 bodySide = v.chassis().rotation() * Vec3(1, 0, 0);
  EXPECT_NEAR(std::acos(glm::dot(wheelNose, bodySide)) * 180 / kPi, tuning.maxSteerDeg, 1);

  ASSERT_TRUE(rig.DriveUpTo(80));
  rig.Run(0.5f, {.throttle = 1, .steer = 1});
  EXPECT_LT(v.steerAngleDeg(), tuning.maxSteerDeg * 0.7f);
  EXPECT_GT(v.steerAngleDeg(), 0);
}

// --- Inputs and fuel --------------------------------------------------------------------------

TEST(InputTest, ValuesAreClampedAndNotANumberIsReleased) {
  Rig rig(Slot(2));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    // Fields left out of an initializer take their defaults, so the empty `out` of the NaN case
    // stands for everything released. NaN compares false with any limit, so a plain clamp would
    // let it through.
    DriveInput in, out;
  } cases[] = {
      {{.throttle = 2, .brake = -1, .steer = -3}, {.throttle = 1, .brake = 0, .steer = -1}},
      {{.throttle = -0.5f, .brake = 5, .steer = 3, .handbrake = true},
       {.throttle = 0, .brake = 1, .steer = 1, .handbrake = true}},
      {{.throttle = nan, .brake = nan, .steer = nan}, {}},
      {{.throttle = 0.25f, .brake = 0.5f, .steer = -0.75f}, {.throttle = 0.25f, .brake = 0.5f, .steer = -0.75f}},
  };
  for (const auto& c : cases) {
    rig.vehicle->SetInput(c.in);
    const DriveInput& got = rig.vehicle->input();
    EXPECT_EQ(got.throttle, c.out.throttle);
    EXPECT_EQ(got.brake, c.out.brake);
    EXPECT_EQ(got.steer, c.out.steer);
    EXPECT_EQ(got.handbrake, c.out.handbrake);
  }
}

TEST(FuelTest, LevelIsBroughtIntoTheTankEveryStep) {
  Rig rig(Slot(1));
  VehicleDynamics& v = *rig.vehicle;
  const float capacity = v.fuel.capacity;
  // With consumption off, the burn of the step cannot lower the level, and the results can be
  // compared exactly.
  v.fuel.useFuelConsumption = false;
  const struct {
    float set, expected;
  } cases[] = {{1e9f, capacity},
               {capacity + 0.01f, capacity},
               {-5, 0},
               {std::numeric_limits<float>::quiet_NaN(), 0},
               {capacity / 2, capacity / 2}};
  for (const auto& c : cases) {
    v.fuel.level = c.set;
    rig.Step();
    EXPECT_EQ(v.fuel.level, c.expected) << "set " << c.set;
  }
  // The game's refuel: add a huge amount to whatever is left.
  v.fuel.level += 1e6f;
  rig.Step();
  EXPECT_EQ(v.fuel.level, capacity);
}

TEST(FuelTest, BurnGrowsWithThrottleAndStopsWithTheEngineOrTheSetting) {
  // Litres used over 5 s from a full tank.
  const auto burned = [](bool running, bool consumption, float throttle) {
    Rig rig(Slot(2));
    VehicleDynamics& v = *rig.vehicle;
    // The engine was already running while the rig settled, so the tank is filled afterwards to
    // keep that burn out of the result.
    v.fuel.level = v.fuel.capacity;
    v.fuel.useFuelConsumption = consumption;
    if (!running) v.StopEngine();
    rig.Run(5, {.throttle = throttle});
    return v.fuel.capacity - v.fuel.level;
  };
  const float idle = burned(true, true, 0);
  const float half = burned(true, true, 0.5f);
  const float full = burned(true, true, 1);
  EXPECT_GT(idle, 0) << "an idling engine burns some";
  EXPECT_GT(half, idle);
  EXPECT_GT(full, half);
  // At full throttle the tuning's consumption is litres per second: a rate of 0.05 burns 0.25 l in
  // the 5 s.
  EXPECT_NEAR(full, 5 * Slot(2).fuelConsumption, 0.01f);
  EXPECT_EQ(burned(false, true, 1), 0);
  EXPECT_EQ(burned(true, false, 1), 0);
}

// --- Placing and holding ----------------------------------------------------------------------

TEST(PlacementTest, TeleportPlacesTheVehicleAtRest) {
  Rig rig(Slot(3));
  VehicleDynamics& v = *rig.vehicle;
  ASSERT_TRUE(rig.DriveUpTo(50));
  // Leaves the vehicle fast, turning and with its wheels swung over, so the teleport has motion of
  // several kinds to clear.
  rig.Run(0.5f, {.throttle = 1, .steer = 1});
  const Vec3 target(120, RestHeight(v.tuning()) + 0.05f, -40);
  v.Teleport(target, Heading(90));
  EXPECT_EQ(v.chassis().speedKmh(), 0);
  EXPECT_NEAR(glm::length(v.chassis().position() - target), 0, 1e-4f);
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_NEAR(std::fabs(glm::dot(v.chassis().rotation(), Heading(90))), 1, 1e-5f);
  EXPECT_LE(v.gear(), 1) << "sets off in first gear";

  rig.Run(2, {});
  EXPECT_LT(v.chassis().speedKmh(), 0.5f);
  EXPECT_NEAR(v.chassis().position().x, target.x, 0.1f);
  EXPECT_NEAR(v.chassis().position().z, target.z, 0.1f);
  EXPECT_NEAR(WrapDelta(HeadingDeg(v) - 90), 0, 0.5f);
}

TEST(PlacementTest, HeldVehicleStaysPutInTheWorldAndDrivesAgainWhenLetGo) {
  Rig rig(Slot(4));
  VehicleDynamics& v = *rig.vehicle;
  btDiscreteDynamicsWorld& world = rig.world.world;
  const int objects = world.getNumCollisionObjects();

  v.SetKinematic(true);
  const Vec3 lifted(5, 6, 5);
  v.SetPose(lifted, Heading(45));
  rig.Run(2, {.throttle = 1});
  EXPECT_EQ(world.getNumCollisionObjects(), objects) << "a held vehicle is still in the world";
  EXPECT_NEAR(glm::length(v.chassis().position() - lifted), 0, 1e-4f) << "neither gravity nor the engine moves it";
  for (int w = 0; w < kWheelCount; ++w) EXPECT_FALSE(v.chassis().wheelOnGround(w));
  // The ray runs straight down through the held vehicle to below the ground and reports the
  // nearest hit. If the chassis were missing from the world, the hit would be the ground.
  btCollisionWorld::ClosestRayResultCallback ray(btVector3(5, 20, 5), btVector3(5, -1, 5));
  world.rayTest(btVector3(5, 20, 5), btVector3(5, -1, 5), ray);
  ASSERT_TRUE(ray.hasHit());
  EXPECT_NE(ray.m_collisionObject, rig.world.ground.get()) << "rays find the held chassis";

  // Carried sideways it pushes a loose crate out of its way.
  btBoxShape crateShape(btVector3(0.4f, 0.4f, 0.4f));
  btVector3 crateInertia;
  crateShape.calculateLocalInertia(20, crateInertia);
  btRigidBody::btRigidBodyConstructionInfo crateInfo(20, nullptr, &crateShape, crateInertia);
  // 3 m to the vehicle's right at heading 45, which is about (7.1, 2.9) on the ground. The crate's
  // half height of 0.4 is also its centre height, so it starts at rest.
  const Vec3 crateAt = lifted + Heading(45) * Vec3(3, 0, 0);
  crateInfo.m_startWorldTransform.setOrigin(btVector3(crateAt.x, 0.4f, crateAt.z));
  btRigidBody crate(crateInfo);
  // Keeps Bullet from putting the resting crate to sleep before the vehicle gets to it.
  crate.setActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(&crate);
  v.SetPose(Vec3(lifted.x, v.tuning().halfExtents.y + 0.3f, lifted.z), Heading(45));
  // The move down from 6 m gets a step of its own, so the sweep that follows is purely sideways.
  rig.Step();
  const Vec3 side = Heading(45) * Vec3(1, 0, 0);
  for (int i = 1; i <= 50; ++i) {
    // 50 steps of 0.1 m carry the chassis 5 m to its side in one second, past the place 3 m away
    // where the crate stood.
    v.SetPose(Vec3(lifted.x, v.tuning().halfExtents.y + 0.3f, lifted.z) + side * (0.1f * i), Heading(45));
    rig.Step();
  }
  const btVector3& c = crate.getWorldTransform().getOrigin();
  EXPECT_GT(glm::dot(Vec3(c.x(), 0, c.z()) - Vec3(crateAt.x, 0, crateAt.z), side), 1);
  // The crate is a local declared after the rig, so it is destroyed first and has to leave the
  // world before that.
  world.removeRigidBody(&crate);

  v.SetKinematic(false);
  EXPECT_FALSE(v.chassis().kinematic());
  rig.Run(2, {});
  EXPECT_GT(Uprightness(v), 0.99f);
  for (int w = 0; w < kWheelCount; ++w) EXPECT_TRUE(v.chassis().wheelOnGround(w));
  EXPECT_TRUE(rig.DriveUpTo(20, 10));
}

TEST(LifetimeTest, DestroyedVehiclesLeaveTheWorldAsTheyFoundIt) {
  TestWorld world;
  const int objects = world.world.getNumCollisionObjects();
  for (const int slot : {1, 5, 6}) {
    auto a = std::make_unique<VehicleDynamics>(world.world, Slot(slot), Vec3(0, 3, 0), Quat(1, 0, 0, 0));
    auto b = std::make_unique<VehicleDynamics>(world.world, Slot(slot), Vec3(10, 3, 0), Quat(1, 0, 0, 0));
    EXPECT_EQ(a->fuel.level, Slot(slot).startFuel);
    EXPECT_EQ(a->fuel.capacity, Slot(slot).fuelCapacity);
    // One vehicle stays free and the other is held, so removal is tested in both states.
    b->SetKinematic(true);
    // Each vehicle accounts for exactly one collision object, held or not.
    EXPECT_EQ(world.world.getNumCollisionObjects(), objects + 2);
    for (int i = 0; i < 10; ++i) {
      a->PreStep(kStep);
      b->PreStep(kStep);
      world.world.stepSimulation(kStep, 0);
    }
    a.reset();
    b.reset();
    EXPECT_EQ(world.world.getNumCollisionObjects(), objects);
    world.world.stepSimulation(kStep, 0);  // no action left behind pointing at a freed vehicle
  }
}

}  // namespace
}  // namespace ll
