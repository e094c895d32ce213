// Where the dispatcher's calls put their patients, in the real city: over seeds 1 to 40 the
// shift's first call and ten more drawn by its dispatcher each put the patient on a sidewalk, off
// every lane and outside every trigger volume of the scene (the jobs' pickups as their templates
// stand, the board, the drop-off, the fuel stations, the car wash, the cargo docks), and the
// vehicle's stop beside them on the road. The call's objects carry none of the tags that the
// board's jobs, the cargo and the player's vehicle are found by, and no collider but the bay's.
#include <gtest/gtest.h>

#include <functional>

#include "game/register_game_types.h"
#include "game/shift/call_dispatcher.h"
#include "game/shift/shift.h"
#include "platform/navigation/lane_network.h"
#include "platform/navigation/road_node.h"
#include "tests/common/test_engine.h"

namespace ll {
namespace {

// Whether `p` stands inside the trigger volume of `o` (its box, or the box round its round shapes).
bool InsideVolume(const GameObject& o, const Vec3& p) {
  const Collider& c = *o.collider;
  const Vec3 local = Vec3(glm::inverse(o.LocalToWorld()) * Vec4(p.x, o.position().y, p.z, 1)) - c.center;
  const Vec3 half = c.shape == ColliderShape::Box ? c.size * 0.5f : Vec3(c.radius);
  return std::fabs(local.x) <= half.x && std::fabs(local.z) <= half.z;
}

std::vector<const GameObject*> PartVolumes(const Scene& scene) {
  std::vector<const GameObject*> volumes;
  for (const auto* list : {&scene.objects(), &scene.templates()})
    for (const auto& o : *list)
      if (o->collider && o->collider->isTrigger && o->name != "ShiftBay") volumes.push_back(o.get());
  return volumes;
}

// The rules every call's spot keeps, checked as a player would see them broken.
void ExpectKeepsTheRules(const Scene& scene, const RoadGraph& graph, const LaneNetwork& lanes, const Vec3& patient,
                         const Vec3& stop, float loadReach) {
  for (const Lane& lane : lanes.lanes()) {
    float off = 0;
    lane.path.Project(patient, &off);
    EXPECT_GT(off, 2.5f + 0.5f) << "the patient stands on a lane";
  }
  EXPECT_GT(graph.NearestOnEdge(patient).distance, 5.0f) << "the patient stands on the asphalt";
  EXPECT_LT(graph.NearestOnEdge(stop).distance, 5.0f) << "the stop is off the road";
  EXPECT_LT(FlatDistance(patient, stop), loadReach);
  for (const GameObject* v : PartVolumes(scene)) EXPECT_FALSE(InsideVolume(*v, patient)) << "inside " << v->Path();
}

TEST(CallSpotTest, PatientsWaitOnSidewalksOutsideEveryVolumeOverFortySeeds) {
  constexpr int kDrawsASeed = 10;
  int volumesSeen = 0, drawn = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    auto engine = StartTestEngine({.dataDir = LL_DATA_DIR, .types = RegisterAllTypes, .seed = seed});
    engine->store().SetInt("carsel", 1);
    ASSERT_TRUE(engine->LoadSceneNow(1));
    engine->Frame(1.0f / 60);
    auto* shift = engine->scene()->FindFirstOfType<Shift>();
    ASSERT_NE(shift, nullptr);
    shift->firstCallSeconds = 0;
    shift->StartShift(10);
    engine->Frame(1.0f / 60);
    ASSERT_EQ(shift->state(), Shift::State::Offered);
    const Scene& scene = *engine->scene();
    const RoadGraph graph = BuildRoadGraph(scene);
    const LaneNetwork lanes(graph);
    ExpectKeepsTheRules(scene, graph, lanes, shift->CallPatient.get()->position(), shift->CallStop.get()->position(),
                        shift->loadReach);

    // More calls of the same city, from wherever the vehicle stands at the start.
    CallDispatcher dispatcher;
    dispatcher.Begin(scene, seed);
    for (int i = 0; i < kDrawsASeed; ++i) {
      const auto call = dispatcher.Draw(scene, scene.FindWithTag(kPlayerTag), *shift->Bay.get());
      ASSERT_TRUE(call) << "draw " << i;
      ExpectKeepsTheRules(scene, graph, lanes, call->patient, call->stop, shift->loadReach);
      ++drawn;
    }
    volumesSeen = int(PartVolumes(scene).size());
  }
  EXPECT_EQ(drawn, 40 * kDrawsASeed);
  // The jobs' ten pickups, the board, the drop-off, the wash, two fuel stations, ten docks.
  EXPECT_GE(volumesSeen, 25);
}

TEST(CallSpotTest, TheCallsObjectsCarryNoneOfTheTagsOrCollidersOthersReactTo) {
  auto engine = StartTestEngine({.dataDir = LL_DATA_DIR, .types = RegisterAllTypes});
  engine->store().SetInt("carsel", 1);
  ASSERT_TRUE(engine->LoadSceneNow(1));
  const auto* shift = engine->scene()->FindFirstOfType<Shift>();
  ASSERT_NE(shift, nullptr);
  std::function<void(const GameObject&)> check = [&](const GameObject& o) {
    for (const char* tag : {"Patient", "PatientIcon", "Player", "Unload", "paramedic"})
      EXPECT_NE(o.tag, tag) << o.Path();
    if (o.collider) {
      EXPECT_EQ(&o, shift->Bay.get()) << o.Path() << " has a collider";
      EXPECT_TRUE(o.collider->isTrigger) << o.Path();
    }
    for (const GameObject* child : o.children()) check(*child);
  };
  for (const ObjectRef* part : {&shift->CallPatient, &shift->CallStop, &shift->Bay}) {
    ASSERT_TRUE(part->get());
    check(*part->get());
  }
}

}  // namespace
}  // namespace ll
