// The physics world on a bare scene with real Bullet: a falling body passes a trigger volume
// with one enter and one leave and comes to rest on the ground; in one step a leave is heard
// before an enter, and an object told to enter again is greeted anew without a leave; a held
// (kinematic) body stays put until it is let go; the ray probe sees the nearest solid collider
// and no trigger; how deep two bodies overlap and which way they touch; still colliders and
// volumes moved by code are met at their new places; a volume riding on a body meets still
// volumes and scenery, a still volume only bodies.
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/scene.h"

namespace ll {
namespace {

// The tests drive the physics world directly, without an engine. The fixture's constructor begins
// the scene load and lays the ground; each test adds its objects, calls FinishLoad and only then
// steps. Results are read back from object positions, body velocities, recorded trigger events or
// ray hits. At 0.02 s a step, 50 steps make one second.
constexpr float kStep = 0.02f;

// Keeps enters and leaves in one list in order of arrival, so a single comparison catches a
// missing, repeated or swapped event.
class Recorder : public Component {
 public:
  std::vector<std::string> events;
  void OnTriggerEnter(GameObject& other) override { events.push_back("enter " + other.name); }
  void OnTriggerExit(GameObject& other) override { events.push_back("leave " + other.name); }
};

class PhysicsWorldTest : public ::testing::Test {
 protected:
  PhysicsWorldTest() : scene(nullptr, "physics", 0) {
    scene.BeginLoad();
    ground = scene.CreateObject("Ground");
    // The box is 1 high, so centring it at -0.5 puts its top face at y = 0.
    ground->SetLocalPosition({0, -0.5f, 0});
    ground->collider = Collider{ColliderShape::Box, {40, 1, 40}};
  }
  GameObject* Box(const std::string& name, Vec3 at, bool kinematic) {
    GameObject* o = scene.CreateObject(name);
    o->SetLocalPosition(at);
    // The expectations below rely on the default collider reaching 0.5 from its centre: a crate
    // rests at y = 0.5.
    o->collider = Collider{};
    o->rigidBody = RigidBody{};
    o->rigidBody->kinematic = kinematic;
    return o;
  }
  GameObject* Volume(const std::string& name, Vec3 at, Vec3 size) {
    GameObject* o = scene.CreateObject(name);
    o->SetLocalPosition(at);
    o->collider = Collider{ColliderShape::Box, size};
    o->collider->isTrigger = true;
    return o;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) physics.Step(scene, kStep);
  }

  Scene scene;
  PhysicsWorld physics;
  GameObject* ground;
};

TEST_F(PhysicsWorldTest, AFallingBodyPassesATriggerOnceAndRestsOnTheGround) {
  GameObject* crate = Box("Crate", {0, 12, 0}, false);
  GameObject* gate = Volume("Gate", {0, 6, 0}, {4, 1, 4});
  // The gate takes ownership of the recorder; rec is only a borrowed pointer for reading the
  // events.
  auto* rec = static_cast<Recorder*>(gate->AddComponent(std::make_unique<Recorder>()));
  scene.FinishLoad();
  Steps(150);  // three seconds: through the gate and down
  EXPECT_EQ(rec->events, (std::vector<std::string>{"enter Crate", "leave Crate"}));
  EXPECT_NEAR(crate->position().y, 0.5f, 0.05f) << "the crate lies on the ground";
  EXPECT_NEAR(crate->position().x, 0, 0.05f);
  EXPECT_LT(glm::length(physics.Velocity(crate)), 0.1f);
}

TEST_F(PhysicsWorldTest, ALeaveComesBeforeAnEnterAndEnteringAgainIsGreetedWithoutALeave) {
  GameObject* board = Volume("Board", {0, 1, 0}, {4, 2, 4});
  auto* rec = static_cast<Recorder*>(board->AddComponent(std::make_unique<Recorder>()));
  GameObject* car = Box("Car", {0, 1, 0}, true);
  GameObject* crate = Box("Crate", {10, 1, 0}, true);
  // A volume riding on the car (a load deck) holds the car itself.
  GameObject* deck = Volume("Deck", {0, 0, 0}, {1, 1, 1});
  deck->SetParent(car, false);
  auto* deckRec = static_cast<Recorder*>(deck->AddComponent(std::make_unique<Recorder>()));
  scene.FinishLoad();
  Steps(1);
  EXPECT_EQ(rec->events, (std::vector<std::string>{"enter Car"}));
  EXPECT_EQ(std::count(deckRec->events.begin(), deckRec->events.end(), "enter Car"), 1);

  // One goes out as the other comes in: a panel that any leave closes ends open.
  car->SetPosition({10, 1, 0});
  crate->SetPosition({0, 1, 0});
  Steps(1);
  EXPECT_EQ(rec->events, (std::vector<std::string>{"enter Car", "leave Car", "enter Crate"}));

  rec->events.clear();
  deckRec->events.clear();
  physics.EnterAgain(crate);
  physics.EnterAgain(car);
  Steps(1);
  EXPECT_EQ(rec->events, (std::vector<std::string>{"enter Crate"})) << "greeted anew, and never left";
  EXPECT_TRUE(deckRec->events.empty()) << "a volume riding on the object is not greeted again";
  Steps(5);
  EXPECT_EQ(rec->events.size(), 1u);
}

TEST_F(PhysicsWorldTest, OverlapMeasuresHowDeepBodiesSinkAndContactNormalWhichWayTheyTouch) {
  GameObject* a = Box("A", {0, 3, 0}, true);
  GameObject* b = Box("B", {0.7f, 3, 0}, true);
  GameObject* c = Box("C", {5, 3, 0}, true);
  GameObject* crate = Box("Crate", {-5, 2, 0}, false);
  GameObject* lone = scene.CreateObject("Lone");
  scene.FinishLoad();
  Steps(60);  // the crate comes to rest on the ground
  ASSERT_TRUE(physics.Overlap(a, b));
  EXPECT_NEAR(*physics.Overlap(a, b), 0.3f, 0.02f);
  EXPECT_NEAR(*physics.Overlap(b, a), 0.3f, 0.02f);
  EXPECT_EQ(*physics.Overlap(a, c), 0.0f);
  EXPECT_FALSE(physics.Overlap(a, lone)) << "no body to measure";

  auto down = physics.ContactNormal(crate, ground);
  ASSERT_TRUE(down);
  EXPECT_NEAR(down->y, -1, 0.05f) << "from the crate into the ground";
  auto up = physics.ContactNormal(ground, crate);
  ASSERT_TRUE(up);
  EXPECT_NEAR(up->y, 1, 0.05f);
  EXPECT_FALSE(physics.ContactNormal(crate, c));
}

TEST_F(PhysicsWorldTest, AHeldBodyStaysUntilLetGoAndAPlacedOneLosesItsVelocity) {
  GameObject* crate = Box("Crate", {0, 5, 0}, true);
  scene.FinishLoad();
  Steps(50);
  EXPECT_FLOAT_EQ(crate->position().y, 5) << "gravity does not move a kinematic body";
  // Changed on the live object after the load, so the following steps must pick up the new flag.
  // Ten steps are 0.2 s, enough for gravity to bring the speed to about -2.
  crate->rigidBody->kinematic = false;
  Steps(10);
  EXPECT_LT(crate->position().y, 5);
  EXPECT_LT(physics.Velocity(crate).y, -1);
  crate->SetPosition({3, 8, 0});
  crate->teleported = true;
  // One step of gravity adds only about -0.2, so the -0.5 limit below fails if the earlier fall
  // speed of about -2 survives the move.
  Steps(1);
  EXPECT_NEAR(crate->position().x, 3, 1e-3);
  EXPECT_GT(physics.Velocity(crate).y, -0.5f) << "a body placed by hand starts from rest";
}

TEST_F(PhysicsWorldTest, StillCollidersAndVolumesMovedByCodeAreMetWhereTheyNowStand) {
  // Bullet keeps the bounds of what it moves; a still collider or volume that code moves must be
  // found at its new place, not at the one it was added at.
  GameObject* crate = Box("Crate", {0, 8, 0}, false);
  GameObject* shelf = scene.CreateObject("Shelf");
  shelf->SetLocalPosition({20, 3.5f, 0});
  shelf->collider = Collider{ColliderShape::Box, {4, 1, 4}};
  GameObject* held = Box("Held", {-10, 1, 0}, true);
  GameObject* pad = Volume("Pad", {20, 1, 0}, {2, 2, 2});
  auto* rec = static_cast<Recorder*>(pad->AddComponent(std::make_unique<Recorder>()));
  scene.FinishLoad();
  Steps(2);
  shelf->SetLocalPosition({0, 3.5f, 0});
  pad->SetLocalPosition({-10, 1, 0});
  Steps(150);
  EXPECT_NEAR(crate->position().y, 4.5f, 0.05f) << "the crate lies on the shelf";
  EXPECT_EQ(rec->events, (std::vector<std::string>{"enter Held"}));
  EXPECT_FLOAT_EQ(held->position().x, -10);
}

TEST_F(PhysicsWorldTest, AVolumeRidingOnABodyMeetsStillVolumesAndSceneryButStillVolumesMeetOnlyBodies) {
  // A load deck on a held car driven into a bay: the deck hears the bay and the shelter it stands
  // under; the bay hears the car, not the deck; a still volume under a still roof hears nothing.
  GameObject* car = Box("Car", {-10, 1, 0}, true);
  GameObject* deck = Volume("Deck", {0, 0.5f, 0}, {1, 1, 1});
  deck->SetParent(car, false);
  auto* deckRec = static_cast<Recorder*>(deck->AddComponent(std::make_unique<Recorder>()));
  GameObject* bay = Volume("Bay", {10, 1, 0}, {4, 2, 4});
  auto* bayRec = static_cast<Recorder*>(bay->AddComponent(std::make_unique<Recorder>()));
  GameObject* roof = scene.CreateObject("Roof");
  roof->SetLocalPosition({10, 2, 0});
  roof->collider = Collider{ColliderShape::Box, {4, 0.5f, 4}};
  GameObject* porch = Volume("Porch", {-20, 1, 0}, {2, 2, 2});
  auto* porchRec = static_cast<Recorder*>(porch->AddComponent(std::make_unique<Recorder>()));
  GameObject* canopy = scene.CreateObject("Canopy");
  canopy->SetLocalPosition({-20, 1.5f, 0});
  canopy->collider = Collider{ColliderShape::Box, {3, 0.5f, 3}};
  scene.FinishLoad();
  Steps(2);
  EXPECT_EQ(std::count(deckRec->events.begin(), deckRec->events.end(), "enter Bay"), 0);
  car->SetPosition({10, 1, 0});
  Steps(2);
  EXPECT_EQ(std::count(deckRec->events.begin(), deckRec->events.end(), "enter Bay"), 1);
  EXPECT_EQ(std::count(deckRec->events.begin(), deckRec->events.end(), "enter Roof"), 1);
  EXPECT_EQ(bayRec->events, (std::vector<std::string>{"enter Car"}));
  car->SetPosition({-10, 1, 0});
  Steps(2);
  EXPECT_EQ(std::count(deckRec->events.begin(), deckRec->events.end(), "leave Bay"), 1);
  EXPECT_EQ(bayRec->events, (std::vector<std::string>{"enter Car", "leave Car"}));
  EXPECT_TRUE(porchRec->events.empty()) << "still scenery counts for nothing in a still volume";
}

TEST_F(PhysicsWorldTest, TheRayProbeSeesTheNearestSolidColliderAndNoTrigger) {
  // Spans z 2.5 to 3.5, ahead of both boxes, so a probe that counted triggers would stop here
  // first.
  Volume("Fog", {0, 1, 3}, {4, 4, 1});
  Box("Near", {0, 1, 6}, true);
  Box("Far", {0, 1, 12}, true);
  scene.FinishLoad();
  Steps(1);
  auto hit = physics.Raycast({0, 1, 0}, {0, 0, 1}, 50);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name, "Near");
  // The centre is at z = 6 and the near face half a unit closer, hence 5.5; the reach of 5 tried
  // below ends short of it.
  EXPECT_NEAR(hit->distance, 5.5f, 1e-3);
  EXPECT_NEAR(hit->normal.z, -1, 1e-3);
  EXPECT_FALSE(physics.Raycast({0, 1, 0}, {0, 0, 1}, 5)) << "out of reach";
  // Cast at z = -5, clear of the boxes and the volume, so only the ground lies below.
  auto down = physics.Raycast({0, 5, -5}, {0, -1, 0}, 10);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->object, ground);
  EXPECT_NEAR(down->point.y, 0, 1e-3);
}

}  // namespace
}  // namespace ll
