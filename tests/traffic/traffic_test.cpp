// Traffic in the real driving scene and on the city's lane network: lanes keep right and stay
// clear of every trigger volume, movements that cross are told apart, the car-following rule
// stops short of a standing car, the lights cycle, and a minute of town traffic never puts two
// cars on top of each other nor lets a search for the player's things find a traffic car; each
// signalled junction has one cycle, shown on its posts; a person knocked over lies clear of the
// vehicle, and one pushed into the road at the kerb waits for it to go.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "game/traffic/car_following.h"
#include "game/traffic/ground_box.h"
#include "game/traffic/pedestrian.h"
#include "game/traffic/traffic_car.h"
#include "game/traffic/traffic_light.h"
#include "game/traffic/traffic_manager.h"
#include "game/traffic/walking_network.h"
#include "platform/navigation/road_node.h"
#include "platform/navigation/road_users.h"
#include "platform/physics/hidden_body.h"
#include "platform/vehicle/siren_lights.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/world/driving_scene_fixture.h"

namespace ll {
namespace {

class TrafficTest : public DrivingSceneTest {
 protected:
  TrafficManager& traffic() { return *scene().FindFirstOfType<TrafficManager>(); }
};

constexpr float kCarHalfWidth = 1.0f;  // the widest traffic car's

// A lane point (or a person) is this far inside a trigger volume's box, grown by `margin`.
bool InsideTrigger(const GameObject& trigger, const Vec3& p, float margin) {
  const Collider& c = *trigger.collider;
  Vec3 local = glm::inverse(trigger.rotation()) * (p - trigger.position()) - c.center;
  Vec3 half = c.size * 0.5f + Vec3(margin);
  return std::fabs(local.x) < half.x && std::fabs(local.z) < half.z;
}

TEST_F(TrafficTest, LanesKeepRightAndNeitherLanesNorSidewalksReachATriggerVolume) {
  const LaneNetwork& net = traffic().network();
  ASSERT_GT(net.lanes().size(), 80u);
  std::vector<const GameObject*> triggers;
  for (auto& o : scene().objects())
    if (o->collider && o->collider->isTrigger && o->activeInHierarchy() && !o->parent()) triggers.push_back(o.get());
  // The jobs' pickups stand in templates at their sites (the vehicles' load decks ride along).
  for (auto& o : scene().templates())
    if (o->name.rfind("Mission", 0) == 0)
      for (const GameObject* child : o->children())
        if (child->collider && child->collider->isTrigger) triggers.push_back(child);
  ASSERT_GT(triggers.size(), 10u);
  for (const Lane& lane : net.lanes()) {
    for (float s = 0; s <= lane.path.length(); s += 0.5f) {
      Vec3 p = lane.path.PointAt(s);
      if (!lane.isMovement()) {
        // On the right of the road's centre line, seen the way the lane runs.
        Vec3 d = lane.path.DirectionAt(s);
        Vec3 centre = net.graph().node(lane.from);
        float side = glm::dot(p - centre, Vec3(d.z, 0, -d.x));
        EXPECT_NEAR(side, 2.5f, 1e-3f);
      }
      // A car in the lane, and one pulled over as far as the kerb there allows, stays clear.
      Vec3 pulled = p + Vec3(lane.path.DirectionAt(s).z, 0, -lane.path.DirectionAt(s).x) *
                            traffic().KerbRoom(int(&lane - &net.lanes()[0]), s);
      for (const GameObject* t : triggers) {
        EXPECT_FALSE(InsideTrigger(*t, p, kCarHalfWidth)) << t->Path();
        EXPECT_FALSE(InsideTrigger(*t, pulled, kCarHalfWidth)) << t->Path();
      }
    }
  }
  const WalkingNetwork& walk = traffic().walking();
  ASSERT_GT(walk.edges().size(), 100u);
  for (const WalkEdge& e : walk.edges())
    for (float s = 0; s <= e.length; s += 0.5f) {
      Vec3 p =
          walk.corners()[size_t(e.a)] + (walk.corners()[size_t(e.b)] - walk.corners()[size_t(e.a)]) * (s / e.length);
      for (const GameObject* t : triggers)
        EXPECT_FALSE(
            InsideTrigger(*t, p + e.awayFromRoad * traffic().tuning().stepBack, traffic().tuning().pedestrianRadius))
            << t->Path();
    }
}

TEST_F(TrafficTest, MovementsThatCrossConflictAndThoseSideBySideDoNot) {
  const LaneNetwork& net = traffic().network();
  const int centre = net.graph().NearestNode(Vec3(0));
  auto movement = [&](Vec3 fromDir, Turn turn) {
    for (size_t i = 0; i < net.lanes().size(); ++i) {
      const Lane& l = net.lanes()[i];
      if (l.junction == centre && l.turn == turn && FlatDistance(net.graph().node(l.from), fromDir * 60.0f) < 1)
        return int(i);
    }
    return -1;
  };
  auto conflict = [&](int a, int b) {
    const auto& c = net.lane(a).conflicts;
    return std::find(c.begin(), c.end(), b) != c.end();
  };
  const Vec3 south(0, 0, -1), north(0, 0, 1), west(-1, 0, 0), east(1, 0, 0);
  struct Case {
    Vec3 a;
    Turn ta;
    Vec3 b;
    Turn tb;
    bool conflicts;
  };
  const Case cases[] = {
      {south, Turn::Straight, north, Turn::Straight, false},  // opposite ways straight on
      {south, Turn::Straight, west, Turn::Straight, true},    // crossing
      {south, Turn::Left, north, Turn::Straight, true},       // a left turn across the oncoming
      {south, Turn::Right, north, Turn::Right, false},        // both right, each in its corner
      {south, Turn::Left, north, Turn::Left, true},           // both left: they would meet in the middle
      {south, Turn::Right, west, Turn::Straight, true},       // merging into the same lane out
  };
  for (const Case& c : cases) {
    int a = movement(c.a, c.ta), b = movement(c.b, c.tb);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(conflict(a, b), c.conflicts);
    EXPECT_EQ(conflict(b, a), c.conflicts);
  }
}

TEST(CarFollowing, StopsShortOfAStandingCarFromTownSpeed) {
  FollowingTuning t;
  for (float start : {8.0f, 11.0f, 14.0f}) {
    float v = start, gap = 60;
    float closest = gap;
    for (int i = 0; i < 3000; ++i) {
      float a = FollowingAccel(t, v, 11.1f, gap, 0);
      v = std::max(0.0f, v + a * 0.02f);
      gap -= v * 0.02f;
      closest = std::min(closest, gap);
    }
    EXPECT_GT(closest, 1.0f) << start;
    EXPECT_LT(v, 0.05f) << start;
  }
  // The open road: it speeds up towards what it wants and no further.
  EXPECT_GT(FollowingAccel(t, 5, 11), 0);
  EXPECT_LT(FollowingAccel(t, 12, 11), 0);
}

TEST(KnockedFall, DownWithinHalfASecondLyingAWhileThenUpByTheEnd) {
  const float down = 4;
  struct Case {
    float at, low, high;
  };
  for (const Case& c : {Case{0, 0, 0}, {0.2f, 0.1f, 0.9f}, {0.5f, 1, 1}, {2, 1, 1}, {3.3f, 0.2f, 0.95f}, {4, 0, 0}}) {
    SCOPED_TRACE(c.at);
    const float fall = KnockedFall(c.at, down);
    EXPECT_GE(fall, c.low);
    EXPECT_LE(fall, c.high);
  }
}

TEST(TrafficLightCycle, GreenAmberAllRedThenTheOtherAxis) {
  TrafficLight light;
  light.greenSeconds = 10;
  light.amberSeconds = 3;
  light.allRedSeconds = 2;
  const std::pair<double, int> times[] = {{0, 0},  {9.9, 0}, {10, 1},   {13, 2}, {15, 3},
                                          {25, 4}, {28, 5},  {29.9, 5}, {30, 0}};
  for (auto [t, phase] : times) EXPECT_EQ(light.PhaseAt(t), phase) << t;
  light.offsetSeconds = 10;
  EXPECT_EQ(light.PhaseAt(0), 1);
}

// One set of lights: a cycle at each signalled junction, and its own posts show it.
TEST_F(TrafficTest, EachSignalledJunctionHasOneCycleThatItsPostsShow) {
  Run(16);  // some junctions green or amber one way, the rest the other
  std::vector<const TrafficLight*> lights;
  for (Component* c : scene().components())
    if (auto* light = dynamic_cast<TrafficLight*>(c)) lights.push_back(light);
  ASSERT_EQ(lights.size(), 9u);
  // Every signal head in the town is run by a cycle: no post stands dark beside another set.
  std::set<const GameObject*> run;
  for (const TrafficLight* light : lights)
    for (const auto* heads : {&light->northSouthHeads, &light->eastWestHeads})
      for (const ObjectRef& ref : *heads) run.insert(ref.get());
  for (auto& o : scene().objects())
    if (o->FindChild("Red") && o->FindChild("Green")) {
      EXPECT_TRUE(run.count(o.get())) << o->Path() << " runs on no cycle";
    }
  for (size_t i = 0; i < lights.size(); ++i) {
    const TrafficLight& light = *lights[i];
    const std::string where = light.gameObject()->Path();
    for (size_t j = i + 1; j < lights.size(); ++j)
      EXPECT_GT(FlatDistance(light.gameObject()->position(), lights[j]->gameObject()->position()), 30) << where;
    for (bool northSouth : {true, false}) {
      const auto& heads = northSouth ? light.northSouthHeads : light.eastWestHeads;
      EXPECT_EQ(heads.size(), 2u) << where;
      const Signal shown = light.For(northSouth);
      for (const ObjectRef& ref : heads) {
        ASSERT_NE(ref.get(), nullptr) << where;
        auto lamp = [&](const char* name) { return ref.get()->FindChild(name)->renderer->material; };
        EXPECT_EQ(lamp("Red"), shown == Signal::Red ? light.litRed : light.unlit) << ref.get()->Path();
        EXPECT_EQ(lamp("Amber"), shown == Signal::Amber ? light.litAmber : light.unlit) << ref.get()->Path();
        EXPECT_EQ(lamp("Green"), shown == Signal::Green ? light.litGreen : light.unlit) << ref.get()->Path();
      }
    }
  }
}

TEST_F(TrafficTest, AMinuteOfTownTrafficNeverStacksCarsAndHidesThemFromSearches) {
  Run(30);
  EXPECT_GE(traffic().cars, 12);
  EXPECT_GE(traffic().pedestrians, 10);
  for (int second = 0; second < 30; ++second) {
    Run(1);
    std::vector<const TrafficCar*> cars;
    for (Component* c : scene().components())
      if (auto* car = dynamic_cast<TrafficCar*>(c); car && car->gameObject()->activeInHierarchy()) cars.push_back(car);
    for (size_t i = 0; i < cars.size(); ++i)
      for (size_t j = i + 1; j < cars.size(); ++j) {
        const GameObject& a = *cars[i]->gameObject();
        const GameObject& b = *cars[j]->gameObject();
        EXPECT_GT(FlatDistance(a.position(), b.position()), 2 * cars[i]->halfWidth) << a.name << " on " << b.name;
      }
  }
  // What the wash, the refuel and the siren search for is the player's vehicle, never traffic.
  const GameObject* firstBody = nullptr;
  for (auto& o : scene().objects())
    if (o->rigidBody && o->activeInHierarchy()) {
      firstBody = o.get();
      break;
    }
  EXPECT_EQ(firstBody, vehicle_);
  EXPECT_EQ(scene().FindFirstOfType<VehicleController>()->gameObject(), vehicle_);
  EXPECT_EQ(scene().FindFirstOfType<SirenLights>()->gameObject(), vehicle_);
  EXPECT_EQ(traffic().collisions, 0);
}

TEST_F(TrafficTest, APersonKnockedOverNeverLiesUnderTheVehicle) {
  Run(2);
  const Pedestrian* person = nullptr;
  for (Component* c : scene().components())
    if (auto* p = dynamic_cast<Pedestrian*>(c); p && !p->crossing && p->gameObject()->activeInHierarchy()) person = p;
  ASSERT_NE(person, nullptr);
  const GameObject& body = *person->gameObject();
  const GameObject& head = *body.children().back();
  const auto& net = traffic().walking();
  const Vec3 way = glm::normalize(net.corners()[size_t(person->to)] - net.corners()[size_t(person->from)]);
  // Along the person's way at 36 km/h, the vehicle runs them down and stands where they were.
  const Vec3 from = body.position() - way * 12.0f;
  const float halfLength = 3.1f, halfWidth = 1.1f;  // the ambulance's body
  bool knocked = false;
  for (int frame = 0; frame < 4 * 60; ++frame) {
    const float travelled = std::min(frame * kFrame * 10.0f, 14.0f);
    vehicle_->SetPosition(from + way * travelled);
    vehicle_->SetRotation(QuatFromEuler({0, glm::degrees(std::atan2(way.x, way.z)), 0}));
    engine_->Frame(kFrame);
    if (!person->knockedDown) continue;
    knocked = true;
    for (const Vec3& part : {body.position(), (body.position() + head.position()) * 0.5f, head.position()})
      ASSERT_GT(OutsideBox(part, vehicle_->position(), way, halfLength, halfWidth), 0.2f)
          << "lying under the vehicle " << frame << " frames in";
  }
  EXPECT_TRUE(knocked);
}

// Someone standing at the kerb for the vehicle near the crossing, pushed into the road by it
// coming slowly up behind them, waits for it to go: the board shows them as giving way, so a
// driver edges past them (and they step further aside) rather than both waiting for ever.
TEST_F(TrafficTest, APersonJumpedAsideAtTheKerbWaitsForTheVehicleToGo) {
  const auto& net = traffic().walking();
  auto atKerb = [&](const Pedestrian& p) {
    return !p.knockedDown && p.nextEdge >= 0 && net.edges()[size_t(p.nextEdge)].crossing >= 0 &&
           p.along >= net.edges()[size_t(p.edge)].length;
  };
  Pedestrian* person = nullptr;
  for (int frame = 0; frame < 60 * 60 && !person; ++frame) {
    engine_->Frame(kFrame);
    for (Component* c : scene().components())
      if (auto* p = dynamic_cast<Pedestrian*>(c); p && p->gameObject()->activeInHierarchy() && atKerb(*p)) person = p;
  }
  ASSERT_NE(person, nullptr) << "nobody came to a kerb in a minute";
  const Vec3 way = glm::normalize(net.corners()[size_t(person->to)] - net.corners()[size_t(person->from)]);
  const Vec3 from = FlatOf(person->gameObject()->position()) - way * 6.0f;
  for (int frame = 0; frame < 3 * 60; ++frame) {  // at walking pace, up to their back and on
    vehicle_->SetPosition(from + way * std::min(frame * kFrame * 1.2f, 3.5f));
    vehicle_->SetRotation(QuatFromEuler({0, glm::degrees(std::atan2(way.x, way.z)), 0}));
    engine_->Frame(kFrame);
  }
  ASSERT_FALSE(person->knockedDown);
  ASSERT_GT(glm::length(person->dodge), 0.5f) << "they did not jump aside";
  ASSERT_TRUE(atKerb(*person)) << "they crossed with the vehicle beside the crossing";
  EXPECT_TRUE(person->waitingForPlayer);
  const auto& users = engine_->RunState<RoadUsers>().Current(&scene(), engine_->time().time);
  const Vec3 at = FlatOf(person->gameObject()->position());
  auto posted = std::find_if(users.begin(), users.end(),
                             [&](const RoadUser& u) { return u.stepsAside && glm::length(u.position - at) < 1e-3f; });
  ASSERT_NE(posted, users.end());
  EXPECT_TRUE(posted->giving);
}

TEST_F(TrafficTest, OnlyCarsNearWhatThePhysicsMovesKeepTheirBodiesInTheWorld) {
  Run(10);
  const int inWorldBefore = engine_->physics().bullet().getNumCollisionObjects();
  int parked = 0, near = 0;
  for (Component* c : scene().components()) {
    auto* car = dynamic_cast<TrafficCar*>(c);
    if (!car || !car->body || car->body->free()) continue;
    const float distance = glm::length(car->gameObject()->position() - vehicle_->position());
    // The player's vehicle is the one body the physics moves here (no car has been knocked); its
    // body's centre is not quite its object's position, so a car right at the reach is not judged.
    if (std::fabs(distance - traffic().tuning().bodyReach) > 2) {
      EXPECT_EQ(car->body->parked(), distance >= traffic().tuning().bodyReach)
          << car->gameObject()->name << " at " << distance;
    }
    parked += car->body->parked();
    near += !car->body->parked();
  }
  EXPECT_GT(parked, 0);
  traffic().TrafficOff();
  Run(0.1f);
  EXPECT_EQ(engine_->physics().bullet().getNumCollisionObjects(), inWorldBefore - near)
      << "a parked body is out of the world already";
}

TEST_F(TrafficTest, TheTierSetsTheNumbersAndReadingItWritesNothing) {
  traffic().TrafficOff();
  engine_->SetQualityLevel(0);
  traffic().TrafficOn();
  Run(2);
  EXPECT_EQ(traffic().cars, 12);
  EXPECT_EQ(traffic().pedestrians, 10);
  EXPECT_FALSE(engine_->store().Has("graphics"));
  engine_->SetQualityLevel(1);
  Run(2);
  EXPECT_EQ(traffic().cars, 24);
  EXPECT_EQ(traffic().pedestrians, 20);
}

}  // namespace
}  // namespace ll
