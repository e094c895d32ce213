// Showroom wheels, the frame-rate label and the pause key: what a script cannot reach.
#include <gtest/gtest.h>

#include "game/garage/fps_display.h"
#include "game/garage/menu_wheels.h"
#include "game/garage/pause_script.h"
#include "garage_scene_fixture.h"

namespace ll {
namespace {

// Builds one-object scenes as JSON text, loads them through the shared fixture and checks what the
// components did. The wheel cases need no extra frames, because Load already runs one after
// loading. The label and pause cases step the engine further, since smoothing and key presses play
// out over several frames.
std::string Wheel(const std::string& flags, float yaw = 30, float pitch = 0, float roll = 0) {
  return R"({"name": "Wheel", "euler": [)" + std::to_string(pitch) + ", " + std::to_string(yaw) + ", " +
         std::to_string(roll) + R"(], "components": [{"type": "MenuWheels", "fields": {)" + flags + "}}]}";
}

// The flags are the inside of the component's JSON "fields" object. endYaw is the heading expected
// from Wheel's default start of 30, so 40 means a turn of +10.
struct WheelCase {
  const char* flags;
  float endYaw;
};

class MenuWheelsTest : public GarageSceneTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(MenuWheelsTest, TurnsAddUpInTheMenuScene) {
  Load(0, Wheel(GetParam().flags));
  // Comparing the wrapped difference lets a heading of -150 pass for 210. The added 0.001 keeps a
  // tiny negative error from wrapping to almost 360: -0.0005 becomes 0.0005.
  EXPECT_NEAR(WrapDegrees(Object("Wheel").euler().heading - GetParam().endYaw + 0.001f), 0.001f, 0.01f);
}

// Flags that are set together add their turns: leftwheel's 10 and rightwheelabc's 20 take 30 to
// 60. With leftwheelb and rightwheelb both set the heading ends where it began, as it does with no
// flag.
INSTANTIATE_TEST_SUITE_P(
    Flags, MenuWheelsTest,
    ::testing::Values(WheelCase{R"("leftwheel": true)", 40}, WheelCase{R"("rightwheel": true)", 210},
                      WheelCase{R"("rightwheelc": true)", 210}, WheelCase{R"("rightwheelabc": true)", 50},
                      WheelCase{R"("leftwheel": true, "rightwheelabc": true)", 60},
                      WheelCase{R"("leftwheelb": true, "rightwheelb": true)", 30}, WheelCase{"", 30}));

TEST_F(GarageSceneTest, MenuWheelKeepsPitchAndRoll) {
  // Wheel takes yaw first, then pitch and roll, though the JSON list it writes starts with pitch.
  Load(0, Wheel(R"("leftwheel": true)", 30, 20, 5));
  Euler e = Object("Wheel").euler();
  EXPECT_NEAR(e.heading, 40, 0.01f);
  EXPECT_NEAR(e.pitch, 20, 0.01f);
  EXPECT_NEAR(e.roll, 5, 0.01f);
}

TEST_F(GarageSceneTest, MenuWheelDoesNothingOutsideTheMenu) {
  // Both scene files hold the same objects, so only the build index differs from the menu cases.
  Load(1, Wheel(R"("leftwheel": true, "rightwheelabc": true)"));
  EXPECT_NEAR(Object("Wheel").euler().heading, 30, 0.01f);
}

TEST(FPSDisplayLabel, FormatsMillisecondsAndRate) {
  EXPECT_EQ(FPSDisplay::Label(1.0f / 60), "16.7 ms (60 fps)");
  EXPECT_EQ(FPSDisplay::Label(1.0f / 30), "33.3 ms (30 fps)");
  EXPECT_EQ(FPSDisplay::Label(0.0125f), "12.5 ms (80 fps)");
  EXPECT_EQ(FPSDisplay::Label(0.2f), "200.0 ms (5 fps)");
  // A frame time of zero has no rate to divide out, so the label must give 0 fps.
  EXPECT_EQ(FPSDisplay::Label(0), "0.0 ms (0 fps)");
}

TEST_F(GarageSceneTest, FrameRateLabelSettlesAtSixtyAndIgnoresThePause) {
  // Hidden at first, so that it starts only after the rate was set to something else.
  Load(1, R"({"name": "Fps", "active": false, "components": [{"type": "FPSDisplay"}]})");
  // With 30 set beforehand, the 60 read below can only come from the component's own start.
  engine_->SetTargetFrameRate(30);
  Object("Fps").SetActive(true);
  Run(0.1f);
  EXPECT_EQ(engine_->time().targetFrameRate, 60);
  // Not yet settled after a few frames: the smoothing starts from 0.
  EXPECT_LT(Get<FPSDisplay>("Fps").deltaTime, 1.0f / 60);
  Run(2.0f);
  // Sixty frames at time scale 0 would drag the average towards zero if it used scaled time; the
  // label must still read 16.7 ms.
  engine_->SetTimeScale(0);
  Run(1.0f);
  ASSERT_EQ(engine_->gui().labels().size(), 1u);
  const Gui::Label& label = engine_->gui().labels()[0];
  EXPECT_EQ(label.text, "16.7 ms (60 fps)");
  // 2 % of the screen height, in dark blue, across the top.
  const int n = int(engine_->gui().screenSize.y) * 2 / 100;
  EXPECT_EQ(label.fontSize, n);
  EXPECT_EQ(label.rect, Vec4(0, 0, engine_->gui().screenSize.x, n));
  EXPECT_EQ(label.color, Color(0, 0, 0.5f, 1));
}

// The pause key works whichever control is on screen, so the buttons and the key never disagree.
TEST_F(GarageSceneTest, PauseKeyPressesTheControlOnScreen) {
  // Each button calls its operation on Pause, then hides itself and shows the other, so the
  // visible button tells which press comes next.
  Load(1, R"({"name": "Pause", "components": [{"type": "PauseScript",
                "fields": {"pauseButton": "Pause/PauseButton", "resumeButton": "Pause/ResumeButton"}}],
              "children": [
                {"name": "PauseButton", "ui": {"kind": "button", "actions": [
                  {"target": "Pause", "op": "Paused"},
                  {"target": "Pause/PauseButton", "op": "SetActive", "arg": 0},
                  {"target": "Pause/ResumeButton", "op": "SetActive", "arg": 1}]}},
                {"name": "ResumeButton", "active": false, "ui": {"kind": "button", "actions": [
                  {"target": "Pause", "op": "Resumed"},
                  {"target": "Pause/ResumeButton", "op": "SetActive", "arg": 0},
                  {"target": "Pause/PauseButton", "op": "SetActive", "arg": 1}]}}]})");
  bool escapeDown = false;
  engine_->onInput = [&] { engine_->input().SetKey("Escape", escapeDown); };
  // The second frame releases the key, so that the next tap counts as a new press.
  auto tap = [&] {
    escapeDown = true;
    engine_->Frame(kFrame);
    escapeDown = false;
    engine_->Frame(kFrame);
  };

  tap();
  EXPECT_EQ(engine_->timeScale(), PauseScript::kPausedScale);
  EXPECT_TRUE(Object("ResumeButton").activeInHierarchy());
  EXPECT_FALSE(Object("PauseButton").activeInHierarchy());

  // The hold lasts twelve frames. Starting paused, a toggle on each would end paused again, so the
  // running scale below proves a single press.
  escapeDown = true;  // held down: one press, not one a frame
  Run(0.2f);
  EXPECT_EQ(engine_->timeScale(), PauseScript::kRunningScale);
  EXPECT_TRUE(Object("PauseButton").activeInHierarchy());
  escapeDown = false;
  engine_->Frame(kFrame);

  tap();
  EXPECT_EQ(engine_->timeScale(), PauseScript::kPausedScale);
  EXPECT_FALSE(Object("PauseButton").activeInHierarchy());
}

}  // namespace
}  // namespace ll
