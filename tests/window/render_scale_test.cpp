// The render scale: a picture drawn below the window's size still fills the window, and the
// automatic governor lowers the scale when frames are slow and raises it again when they are fast,
// without touching the quality level.
#include "platform/core/scene.h"
#include "platform/window/frame_governor.h"
#include "tests/window/window_fixture.h"

namespace ll {

namespace {

// A red block (self-lit, so it reads red whatever the light) under a camera looking straight down.
std::string BlockData() {
  return WriteSceneData("scale", R"({"name": "scale",
    "materials": {"Red": {"color": [1, 0, 0, 1], "emission": [1, 0, 0, 1]}},
    "objects": [
      {"name": "Block", "position": [0, 0, 0], "mesh": {"mesh": "box", "size": [4, 1, 4], "material": "Red"}},
      {"name": "Eye", "position": [0, 30, 0], "euler": [90, 0, 0], "camera": {"fov": 40}}
    ]})");
}

}  // namespace

TEST_F(WindowTest, APictureDrawnBelowTheWindowsSizeFillsTheWindow) {
  struct Case {
    int percent, quality;  // quality 2 multisamples: resolved, then scaled
  };
  for (Case c : {Case{50, 2}, Case{75, 1}, Case{100, 2}}) {
    SCOPED_TRACE("scale " + std::to_string(c.percent) + " %, quality " + std::to_string(c.quality));
    ASSERT_NO_FATAL_FAILURE(Open(0, BlockData(), [&](Engine& e) {
      e.SetQualityLevel(c.quality);
      e.SetRenderScale(c.percent);
    }));
    Frames(2);
    EXPECT_FLOAT_EQ(window_->renderer().renderScale(), float(c.percent) / 100);
    ASSERT_EQ(picture().width, 1280);
    GameObject* eye = engine_->scene()->FindByName("Eye");
    ASSERT_NE(eye, nullptr);
    Vec2 centre = ToScreen(*eye->camera, {0, 0.5f, 0}, window_->size());
    const uint8_t* block = picture().At(int(centre.x), int(centre.y));
    const uint8_t* corner = picture().At(1270, 700);
    EXPECT_GT(int(block[0]), 200);
    EXPECT_LT(int(block[1]), 60);
    EXPECT_LT(int(corner[0]), 200) << "the block reaches the window's corner: the picture is not scaled up";
    TearDown();
  }
}

TEST_F(WindowTest, TheGovernorLowersTheScaleWhenFramesAreSlowAndRaisesItWhenTheyAreFast) {
  // Level 1: the full picture, no multisampling, so the scale is all the governor moves first.
  ASSERT_NO_FATAL_FAILURE(Open(0, BlockData(), [](Engine& e) { e.SetQualityLevel(1); }));
  window_->KeepPictures(false);  // a read-back would slow the fast frames
  // A budget a busy test machine keeps with room to spare, and a load that breaks it.
  window_->governor().SetBudget(80);
  Frames(2);
  EXPECT_FLOAT_EQ(window_->renderer().renderScale(), 1);

  window_->SetTestLoad(120);
  EXPECT_TRUE(FramesUntil(2, [&] { return window_->renderer().renderScale() < 1; })) << "the scale stayed at 100 %";
  EXPECT_TRUE(FramesUntil(4, [&] { return window_->governor().step() == FrameGovernor::kLowestStep; }));
  Frames(1);  // a step applies from the next frame
  EXPECT_FLOAT_EQ(window_->renderer().renderScale(), kMinRenderScale / 100.0f);
  EXPECT_EQ(engine_->qualityLevel(), 1);

  window_->SetTestLoad(0);
  EXPECT_TRUE(FramesUntil(30, [&] { return window_->governor().step() == 0; })) << "the scale did not come back";
  Frames(1);
  EXPECT_FLOAT_EQ(window_->renderer().renderScale(), 1);
  EXPECT_EQ(engine_->qualityLevel(), 1);
}

}  // namespace ll
