// The physics world on a bare scene with real Bullet: a falling body passes a trigger volume
// with one enter and one leave and comes to rest on the ground; a held (kinematic) body stays
// put until it is let go; the ray probe sees the nearest solid collider and no trigger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"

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
