// Where the dispatcher's calls put their patients, in the real city: over seeds 1 to 40 the
// first call's patient stands on a sidewalk, off every lane and outside every trigger volume of
// the scene (the jobs' pickups as their templates stand, the board, the drop-off, the fuel
// stations, the car wash, the cargo docks), and the vehicle's stop beside them is on the road.
#include <gtest/gtest.h>

#include "game/register_game_types.h"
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

TEST(CallSpotTest, PatientsWaitOnSidewalksOutsideEveryVolumeOverFortySeeds) {
  int volumesSeen = 0;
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
    const Vec3 patient = shift->CallPatient.get()->position();
    const Vec3 stop = shift->CallStop.get()->position();

    const RoadGraph graph = BuildRoadGraph(*engine->scene());
    const LaneNetwork lanes(graph);
    for (const Lane& lane : lanes.lanes()) {
      float off = 0;
      lane.path.Project(patient, &off);
      EXPECT_GT(off, 2.5f + 0.5f) << "the patient stands on a lane";
    }
    EXPECT_GT(graph.NearestOnEdge(patient).distance, 5.0f) << "the patient stands on the asphalt";
    EXPECT_LT(graph.NearestOnEdge(stop).distance, 5.0f) << "the stop is off the road";
    EXPECT_LT(FlatDistance(patient, stop), shift->loadReach);

    const auto volumes = PartVolumes(*engine->scene());
    volumesSeen = int(volumes.size());
    for (const GameObject* v : volumes) EXPECT_FALSE(InsideVolume(*v, patient)) << "inside " << v->Path();
  }
  // The jobs' ten pickups, the board, the drop-off, the wash, two fuel stations, ten docks.
  EXPECT_GE(volumesSeen, 25);
}

}  // namespace
}  // namespace ll
