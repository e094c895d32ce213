// Quick input in a window: a press and a release that arrive within one frame, as a touchpad tap
// or a scripted click sends them, act exactly once, for the mouse, a finger and the keyboard.
#include "platform/character/enter_exit_manager.h"
#include "platform/character/player_character.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_layout.h"
#include "platform/vehicle/vehicle_camera.h"
#include "tests/window/window_fixture.h"

namespace ll {

namespace {

Vec2 CentreOf(const Scene& scene, const std::string& name, Vec2 windowSize) {
  for (const PlacedElement& e : LayOutInterface(scene, windowSize))
    if (e.object->name == name) return e.rect.centre();
  ADD_FAILURE() << name << " is not laid out";
  return {-1, -1};
}

}  // namespace

class QuickInputTest : public WindowTest {
 protected:
  void QuickFingerTap(Vec2 at) {
    for (Uint32 type : {Uint32(SDL_FINGERDOWN), Uint32(SDL_FINGERUP)}) {
      SDL_Event e{};
      e.type = type;
      e.tfinger.fingerId = 7;
      e.tfinger.x = at.x / window_->size().x;
      e.tfinger.y = at.y / window_->size().y;
      SDL_PushEvent(&e);
    }
    Frames(1);
  }
};

TEST_F(QuickInputTest, AQuickClickOrTapOnPlayStartsTheDrive) {
  for (bool finger : {false, true}) {
    SCOPED_TRACE(finger ? "finger" : "mouse");
    ASSERT_NO_FATAL_FAILURE(Open(0));
    Frames(3);
    Vec2 play = CentreOf(*engine_->scene(), "Select1", window_->size());
    if (finger)
      QuickFingerTap(play);
    else
      QuickClick(play);
    EXPECT_EQ(engine_->store().GetInt("carsel"), 1);
    EXPECT_TRUE(FramesUntil(3.5f, [&] { return engine_->sceneIndex() == 1; }));
    TearDown();
  }
}

TEST_F(QuickInputTest, AQuickTapOfAKeyOrAClickInTheDriveCountsOnce) {
  ASSERT_NO_FATAL_FAILURE(Open(1, LL_DATA_DIR, [](Engine& e) { e.store().SetInt("carsel", 1); }));
  Frames(90);  // past the enter/exit manager's wait at the start
  auto* camera = engine_->scene()->FindFirstOfType<VehicleCamera>();
  auto* manager = EnterExitManager::Of(*engine_->scene());
  ASSERT_TRUE(camera && manager && manager->Character());
  ASSERT_EQ(camera->cameraMode, VehicleCamera::kChase);

  QuickKeyTap(SDLK_c);
  Frames(2);
  EXPECT_EQ(camera->cameraMode, VehicleCamera::kInCab);
  EXPECT_EQ(camera->switchCounter, 1);

  // A quick click on a control of the driving scene acts as well.
  QuickClick(CentreOf(*engine_->scene(), "sirenon", window_->size()));
  Frames(1);
  EXPECT_TRUE(engine_->scene()->FindByName("sirenoff")->activeSelf());

  ASSERT_TRUE(manager->Character()->driving());
  QuickKeyTap(SDLK_f);
  Frames(2);
  EXPECT_FALSE(manager->Character()->driving());
  EXPECT_FALSE(engine_->input().Held("F"));
}

}  // namespace ll
