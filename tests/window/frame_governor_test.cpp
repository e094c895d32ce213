// The governor's rule on its own, fed frame times: it settles instead of swinging, and never goes
// below the lowest scale; its steps, each spending less, keep the picture at 70 % until the other
// cuts are made.
#include "platform/window/frame_governor.h"

#include <gtest/gtest.h>

#include <string>

namespace ll {

namespace {

void Feed(FrameGovernor& g, float ms, int frames) {
  for (int i = 0; i < frames; ++i) g.AddFrame(ms);
}

}  // namespace

TEST(FrameGovernorTest, FramesWithinTheBudgetButWithoutRoomMoveNothing) {
  FrameGovernor g;
  Feed(g, 40, 15);  // far over: down several steps at once
  int lowered = g.step();
  EXPECT_GT(lowered, 1);
  Feed(g, 15, 2000);  // under the budget, not under the raising threshold
  EXPECT_EQ(g.step(), lowered);
}

TEST(FrameGovernorTest, ASlowStepIsNotTriedAgainAtOnce) {
  FrameGovernor g;
  Feed(g, 17, 15);  // a little over at full scale
  ASSERT_EQ(g.step(), 1);
  // Room, but not ample: full scale just ran over, so it stays held off for a while.
  Feed(g, 12, 300);
  EXPECT_EQ(g.step(), 1);
  Feed(g, 12, FrameGovernor::kHoldFrames);
  EXPECT_EQ(g.step(), 0);
}

TEST(FrameGovernorTest, OneSlowFrameMovesNothingAndSlowFramesStopAtTheLowestStep) {
  FrameGovernor g;
  for (int i = 0; i < 100; ++i) g.AddFrame(i % 20 == 0 ? 200 : 10);
  EXPECT_EQ(g.step(), 0);
  Feed(g, 500, 1000);
  EXPECT_EQ(g.step(), FrameGovernor::kLowestStep);
  RenderBudget b = g.budget();
  EXPECT_FLOAT_EQ(b.scale, 0.5f);
  EXPECT_FALSE(b.multisampling);
  EXPECT_EQ(b.shadowRefreshFrames, 4u);
  EXPECT_EQ(b.pictureRefreshFrames, 4u);
}

TEST(FrameGovernorTest, EachStepSpendsLessAndThePictureStaysAt70PercentUntilTheOtherCutsAreMade) {
  for (int step = 1; step <= FrameGovernor::kLowestStep; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const RenderBudget was = FrameGovernor::BudgetOfStep(step - 1), b = FrameGovernor::BudgetOfStep(step);
    EXPECT_LE(b.scale, was.scale);
    EXPECT_LE(b.multisampling, was.multisampling);
    EXPECT_GE(b.shadowRefreshFrames, was.shadowRefreshFrames);
    EXPECT_GE(b.pictureRefreshFrames, was.pictureRefreshFrames);
    EXPECT_TRUE(b.scale < was.scale || b.multisampling != was.multisampling ||
                b.shadowRefreshFrames != was.shadowRefreshFrames || b.pictureRefreshFrames != was.pictureRefreshFrames)
        << "a step that spends as much as the one before";
    if (b.scale < 0.7f) {
      EXPECT_FALSE(b.multisampling);
      EXPECT_EQ(b.shadowRefreshFrames, 4u);
      EXPECT_EQ(b.pictureRefreshFrames, 4u);
    }
  }
  EXPECT_FLOAT_EQ(FrameGovernor::BudgetOfStep(FrameGovernor::kSharpSteps + 3).scale, 0.7f);
}

}  // namespace ll
