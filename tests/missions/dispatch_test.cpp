// The driving scene's ten jobs as the dispatcher places them: each job's copy stands exactly
// where its own template is stored, at a site of its own, holding one patient, one icon and
// one pickup volume.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/missions/pick_patient.h"
#include "game/missions/pickjob.h"
#include "tests/missions/driving_scene.h"

namespace ll {
namespace {

// Takes the ten jobs through one running scene in turn: start a job by its operation name, compare
// the dispatcher's current copy with its template, then finish it before starting the next. Sites
// gather across the loop, so each copy is measured against all earlier ones. The counting helpers
// include the object they are given as well as its descendants.
int CountTagged(const GameObject& o, const std::string& tag) {
  int n = o.tag == tag ? 1 : 0;
  for (auto* c : o.children()) n += CountTagged(*c, tag);
  return n;
}

int CountPickups(const GameObject& o) {
  int n = o.GetComponent<PickPatient>() ? 1 : 0;
  for (auto* c : o.children()) n += CountPickups(*c);
  return n;
}

TEST(DispatchTest, EveryJobPlacesItsOwnTemplateAtItsOwnSite) {
  auto started = StartDrivingScene(0);
  Engine& engine = *started;
  auto* dispatcher = engine.scene()->FindFirstOfType<Pickjob>();
  ASSERT_NE(dispatcher, nullptr);
  GameObject* dispatcherObject = dispatcher->gameObject();

  std::vector<Vec3> sites;
  for (int job = 1; job <= 10; ++job) {
    SCOPED_TRACE("job " + std::to_string(job));
    // Jobs count from 1 but the array from 0, so job 10 is at index 9.
    GameObject* tmpl = dispatcher->MissionObj[job - 1].get();
    ASSERT_NE(tmpl, nullptr);
    EXPECT_TRUE(tmpl->isTemplate());
    ASSERT_TRUE(engine.CallOperation(*dispatcherObject, "GetMission" + std::to_string(job)));
    GameObject* copy = dispatcher->obj.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, tmpl->name);
    EXPECT_EQ(copy->name, "Mission" + std::to_string(job) + "Obj");
    EXPECT_LT(glm::distance(copy->position(), tmpl->position()), 1e-4f);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_GT(std::fabs(glm::dot(copy->rotation(), tmpl->rotation())), 1 - 1e-5f);
    EXPECT_EQ(engine.store().GetInt("mission"), job);
    EXPECT_EQ(CountTagged(*copy, "Patient"), 1);
    EXPECT_EQ(CountTagged(*copy, "PatientIcon"), 1);
    EXPECT_EQ(CountPickups(*copy), 1);
    for (const Vec3& other : sites) EXPECT_GT(glm::distance(other, copy->position()), 5.0f) << "two jobs share a site";
    // Added only after the comparison, or the copy would be at distance 0 from itself.
    sites.push_back(copy->position());
    dispatcher->FinishMission1();
    // The frame lets the finished copy go before the next job; copy must not be used after this.
    engine.Frame(1.0f / 60);
  }
  // Templates hold patients too, but the tag search covers only placed objects, so nothing may be
  // found.
  EXPECT_EQ(engine.scene()->FindWithTag("Patient"), nullptr);
}

}  // namespace
}  // namespace ll
