// The interface in a window, driven by synthetic mouse events and keys as a player would: buttons
// act on a click, what the interface takes does not reach the game, and a full-screen ad takes
// every input until it is closed.
#include "platform/core/scene.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/ui/ui_layout.h"
#include "platform/window/ad_overlay.h"
#include "tests/window/window_fixture.h"

namespace ll {

namespace {

// The window point at the centre of a shown element.
Vec2 CentreOf(const Scene& scene, const GameObject* object, Vec2 windowSize) {
  for (const PlacedElement& e : LayOutInterface(scene, windowSize))
    if (e.object == object) return e.rect.centre();
  ADD_FAILURE() << object->Path() << " is not laid out";
  return {-1, -1};
}

}  // namespace

TEST_F(WindowTest, ClickingSelect1InTheMenuLoadsTheDrivingSceneThreeSecondsLater) {
  ASSERT_NO_FATAL_FAILURE(Open(0));
  Frames(3);
  GameObject* select = engine_->scene()->FindByName("Select1");
  ASSERT_NE(select, nullptr);
  ASSERT_TRUE(select->activeInHierarchy());
  Click(CentreOf(*engine_->scene(), select, window_->size()));
  EXPECT_EQ(engine_->store().GetInt("carsel"), 1);
  // Still the menu (its loading screen) just before three seconds; the driving scene just after.
  EXPECT_FALSE(FramesUntil(2.8f, [&] { return engine_->sceneIndex() == 1; }));
  EXPECT_TRUE(FramesUntil(0.5f, [&] { return engine_->sceneIndex() == 1; }));
}

TEST_F(WindowTest, APointerOnAButtonIsTheInterfacesAndNotTheGames) {
  ASSERT_NO_FATAL_FAILURE(Open(0));
  Frames(3);
  GameObject* select = engine_->scene()->FindByName("Select1");
  ASSERT_NE(select, nullptr);
  Vec2 on = CentreOf(*engine_->scene(), select, window_->size());
  PushMouse(SDL_MOUSEMOTION, on);
  PushMouse(SDL_MOUSEBUTTONDOWN, on);
  Frames(2);
  EXPECT_TRUE(engine_->input().uiCaptured);
  EXPECT_FALSE(engine_->input().pointerDown);
  // Dragged off the button and let go elsewhere: no press, and the pointer is the game's again.
  Vec2 off(window_->size().x / 2, window_->size().y / 2);
  PushMouse(SDL_MOUSEMOTION, off);
  PushMouse(SDL_MOUSEBUTTONUP, off);
  Frames(2);
  EXPECT_EQ(engine_->store().GetInt("carsel"), 0);
  PushMouse(SDL_MOUSEBUTTONDOWN, off);
  Frames(1);
  EXPECT_FALSE(engine_->input().uiCaptured);
  EXPECT_TRUE(engine_->input().pointerDown);
}

TEST_F(WindowTest, ARewardedVideoTakesAllInputAndClosingItEarlyReportsSkipped) {
  ASSERT_NO_FATAL_FAILURE(Open(1, LL_DATA_DIR, [](Engine& e) { e.store().SetInt("carsel", 1); }));
  AdsSimulation& ads = *engine_->adsSimulation();
  ads.SetDuration(30);
  ads.SetReady("rewardedVideo", true);
  std::optional<ShowResult> result;
  engine_->ads().Show("rewardedVideo", [&](ShowResult r) { result = r; });
  Frames(5);
  ASSERT_TRUE(ads.CurrentShow().has_value());
  GameObject* vehicle = engine_->scene()->FindWithTag("Player");
  ASSERT_NE(vehicle, nullptr);
  auto* controller = vehicle->GetComponent<VehicleController>();
  ASSERT_NE(controller, nullptr);
  PushKey(SDLK_w, true);
  Frames(20);
  EXPECT_FALSE(engine_->input().Held("W"));
  EXPECT_EQ(controller->throttleInput, 0.0f);
  EXPECT_TRUE(engine_->input().uiCaptured);
  PushKey(SDLK_w, false);
  // The close button sits in the top right corner of the ad.
  float scale = UiScale(window_->size());
  Click({window_->size().x - 64 * scale, 64 * scale});
  Frames(2);
  EXPECT_FALSE(ads.CurrentShow().has_value());
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, ShowResult::Skipped);
}

TEST_F(WindowTest, AnInterstitialOffersItsCloseButtonOnlyAfterItsDelay) {
  ASSERT_NO_FATAL_FAILURE(Open(0));
  AdsSimulation& ads = *engine_->adsSimulation();
  ads.SetDuration(30);
  ads.SetReady("video", true);
  engine_->ads().Show("video");
  Frames(3);
  ASSERT_TRUE(ads.CurrentShow().has_value());
  float scale = UiScale(window_->size());
  Vec2 close(window_->size().x - 64 * scale, 64 * scale);
  Click(close);
  EXPECT_TRUE(ads.CurrentShow().has_value()) << "closed before its delay";
  Frames(int(kInterstitialCloseDelay * 60) + 5);
  Click(close);
  EXPECT_FALSE(ads.CurrentShow().has_value());
}

}  // namespace ll
