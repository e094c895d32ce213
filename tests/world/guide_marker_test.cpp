// The guidance marker through a patient job and a cargo load in the real driving scene: it
// stands on the job board, then the patient, then the hospital's drop-off, then the unload point.
#include "game/driving/guide_marker.h"

#include "platform/navigation/road_graph.h"
#include "tests/world/driving_scene_fixture.h"

namespace ll {
namespace {

class GuideMarkerTest : public DrivingSceneTest {
 protected:
  GameObject& Marker() { return *scene().FindWithTag("MapMarker"); }
  bool Drawn() { return Marker().renderer && Marker().renderer->visible; }
  float FromMarker(GameObject& o) { return FlatDistance(Marker().position(), o.position()); }
};

TEST_F(GuideMarkerTest, StandsOnWhatThePlayerShouldDriveToNext) {
  ASSERT_NE(scene().FindWithTag("MapMarker"), nullptr);
  EXPECT_TRUE(Drawn());
  EXPECT_LT(FromMarker(Object("JobBoard")), 0.01f);  // no job yet: go and get one

  ASSERT_TRUE(engine_->CallOperation(Object("Missions"), "GetMission7"));
  Run(0.1f);
  EXPECT_LT(FromMarker(Object("Mission7Obj/Pickup")), 0.01f);  // the patient waits at the market

  ASSERT_TRUE(engine_->CallOperation(Object("Mission7Obj/Pickup"), "PickPatientMission1"));
  Run(0.1f);
  EXPECT_LT(FromMarker(Object("DropPatient")), 0.01f);  // on board: to the hospital

  ASSERT_TRUE(engine_->CallOperation(Object("Missions"), "FinishMission1"));
  GameObject* unload = scene().CreateObject("TestUnload");
  unload->tag = "Unload";
  unload->SetPosition(Vec3(133, 0, -90));
  Run(0.1f);
  EXPECT_LT(FromMarker(*unload), 0.01f);  // cargo on its way to the unload point
  EXPECT_TRUE(Drawn());

  unload->SetActive(false);
  Object("JobBoard").SetActive(false);
  Run(0.1f);
  EXPECT_FALSE(Drawn());  // nothing to drive to
  for (GameObject* child : Marker().children()) EXPECT_FALSE(child->renderer->visible);
}

}  // namespace
}  // namespace ll
