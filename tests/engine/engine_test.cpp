// The frame as the components see it, on the real engine and Bullet: the order of the lifecycle
// calls, starting after every component woke, time scale and waits, trigger enter and leave
// once per overlap, colliders leaving the world with their object, and scene changes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/engine/url_opener.h"
#include "tests/common/child_process.h"
#include "tests/engine/engine_fixture.h"

namespace ll::testing {
namespace {

using Json = nlohmann::json;

// Runs a real Engine over small scenes written to a scratch folder and compares what the probes
// saw with what is expected. The engine tests write scene JSON, call Start and LoadSceneNow, then
// run frames. Those that look at calls drain one shared log with TakeCalls, so a look covers only
// what happened since the one before and the order of the looks matters. The last test needs no
// engine and works in a child process.
constexpr float kStep = 0.02f;  // one frame of exactly one physics step

// A camera, a trigger volume with a kinematic "Car" already inside it, and a plain object.
Json LifecycleScene() {
  // The board's wait of zero seconds makes its Start begin a routine, so the log also shows where
  // a finished wait resumes within a frame. The car carries no probe, so its overlap shows only as
  // "board:Enter Car".
  return {{"objects",
           {{{"name", "Cam"}, {"camera", Json::object()}, {"components", {ProbeJson("cam")}}},
            {{"name", "Board"},
             {"collider", {{"size", {4, 4, 4}}, {"isTrigger", true}}},
             {"components", {ProbeJson("board", {{"waitSeconds", 0}})}}},
            {{"name", "Car"}, {"tag", "Player"}, {"collider", Json::object()}, {"rigidBody", {{"kinematic", true}}}}}}};
}

// Whole call lists are compared, so a call too many, too few or out of place fails. The board has
// no camera, which is why the three render calls are expected for cam alone.
TEST_F(EngineTest, OneFrameCallsEveryMomentInItsFixedOrder) {
  Write("scene0.json", LifecycleScene());
  Engine& e = Start(1);
  ASSERT_TRUE(e.LoadSceneNow(0));
  EXPECT_EQ(TakeCalls(), (Calls{"cam:Awake", "board:Awake"})) << "loading wakes; nothing starts yet";

  e.Frame(kStep);
  // Each phase goes through both probes before the next begins. The trigger report follows both
  // FixedUpdates, and the zero wait resumes after both Updates but before the first LateUpdate.
  EXPECT_EQ(TakeCalls(), (Calls{"cam:Start", "board:Start", "cam:FixedUpdate", "board:FixedUpdate", "board:Enter Car",
                                "cam:Update", "board:Update", "board:Routine", "cam:LateUpdate", "board:LateUpdate",
                                "cam:PreCull", "cam:PreRender", "cam:PostRender", "cam:GUI", "board:GUI"}));

  e.Frame(kStep);
  EXPECT_EQ(TakeCalls(), (Calls{"cam:FixedUpdate", "board:FixedUpdate", "cam:Update", "board:Update", "cam:LateUpdate",
                                "board:LateUpdate", "cam:PreCull", "cam:PreRender", "cam:PostRender", "cam:GUI",
                                "board:GUI"}))
      << "starts happen once; staying inside the volume is no new enter";

  // Destroy is asked for between frames, yet "board:Destroy" closes the next one. The count of one
  // below shows that the board gets no Update or other call in that last frame.
  e.scene()->Destroy(&Object("Board"));
  e.Frame(kStep);
  Calls frame = TakeCalls();
  ASSERT_FALSE(frame.empty());
  EXPECT_EQ(frame.back(), "board:Destroy") << "destruction is the frame's last step";
  EXPECT_EQ(std::count_if(frame.begin(), frame.end(), [](auto& c) { return c.rfind("board:", 0) == 0; }), 1);
}

// Waking and starting are separate: SetActive wakes the panel within the call itself, while Start
// waits for the next frame and comes before the panel's other calls there.
TEST_F(EngineTest, AnObjectShownLaterWakesAtOnceAndStartsAtTheNextFrame) {
  Write("scene0.json", Json{{"objects", {{{"name", "Panel"}, {"active", false}, {"components", {ProbeJson("panel")}}}}}});
  Engine& e = Start(1);
  ASSERT_TRUE(e.LoadSceneNow(0));
  e.Frame(kStep);
  EXPECT_TRUE(TakeCalls().empty()) << "a hidden object gets no calls at all";
  Object("Panel").SetActive(true);
  EXPECT_EQ(TakeCalls(), (Calls{"panel:Awake"}));
  e.Frame(kStep);
  Calls frame = TakeCalls();
  ASSERT_GE(frame.size(), 2u);
  EXPECT_EQ(frame[0], "panel:Start");
  Object("Panel").SetActive(false);
  e.Frame(kStep);
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(EngineTest, TimeScaleZeroStopsWaitsAndPhysicsWhileFramesGoOn) {
  Write("scene0.json", Json{{"objects", {{{"name", "Board"}, {"components", {ProbeJson("board", {{"waitSeconds", 0.5}})}}}}}});
  Engine& e = Start(1);
  ASSERT_TRUE(e.LoadSceneNow(0));
  for (int i = 0; i < 10; ++i) e.Frame(kStep);  // 0.2 s of the 0.5 s wait
  e.SetTimeScale(0);
  TakeCalls();
  // A hundred frames are 2 s of unscaled time, far more than the wait has left, so a wait that
  // counted unscaled time would end here.
  for (int i = 0; i < 100; ++i) e.Frame(kStep);
  Calls paused = TakeCalls();
  EXPECT_EQ(std::count(paused.begin(), paused.end(), "board:Update"), 100) << "per-frame calls go on";
  EXPECT_EQ(std::count(paused.begin(), paused.end(), "board:FixedUpdate"), 0) << "physics stops";
  EXPECT_FALSE(ProbeOn("Board").waited);
  EXPECT_FLOAT_EQ(e.deltaTime(), 0);
  EXPECT_FLOAT_EQ(e.time().unscaledDeltaTime, kStep);

  e.SetTimeScale(0.5f);
  // The comma operator runs the frame first and then reads deltaTime, which is 0.02 * 0.5 = 0.01
  // s.
  EXPECT_FLOAT_EQ((e.Frame(kStep), e.deltaTime()), kStep * 0.5f);
  e.SetTimeScale(1);
  // Begun at 0.02 s, the wait ends at 0.52 s: 0.2 + 0.01 + 0.3 = 0.51 s is still short of it.
  for (int i = 0; i < 15; ++i) e.Frame(kStep);
  EXPECT_FALSE(ProbeOn("Board").waited);
  e.Frame(kStep);
  EXPECT_TRUE(ProbeOn("Board").waited);
}

TEST_F(EngineTest, AWaitBegunDuringAFrameCountsFromThatFramesTime) {
  Write("scene0.json", Json{{"objects", {{{"name", "Board"}, {"components", {ProbeJson("board", {{"waitSeconds", 0.1}})}}}}}});
  Engine& e = Start(1);
  ASSERT_TRUE(e.LoadSceneNow(0));
  int frames = 0;
  // The cap turns a wait that never ends into a failed count of 100 instead of an endless loop.
  while (!ProbeOn("Board").waited && frames < 100) {
    e.Frame(kStep);
    ++frames;
  }
  // Started at 0.02 s in the first frame: over at 0.12 s, the sixth frame, not a frame early.
  EXPECT_EQ(frames, 6);
}

TEST_F(EngineTest, TriggerReportsEnterAndLeaveOncePerOverlap) {
  Write("scene0.json",
        Json{{"objects",
              {{{"name", "Board"},
                {"collider", {{"size", {4, 4, 4}}, {"isTrigger", true}}},
                {"components", {ProbeJson("board")}}},
               {{"name", "Car"},
                {"position", {20, 0, 0}},
                {"collider", Json::object()},
                {"rigidBody", {{"kinematic", true}}},
                {"components", {ProbeJson("car")}}}}}});
  Engine& e = Start(1);
  ASSERT_TRUE(e.LoadSceneNow(0));
  // Each use empties the whole log, so the other calls of those frames are dropped along with the
  // trigger calls it returns.
  auto triggerCalls = [&] {
    Calls out;
    for (auto& c : TakeCalls())
      if (c.find("Enter") != std::string::npos || c.find("Exit") != std::string::npos) out.push_back(c);
    return out;
  };
  for (int i = 0; i < 5; ++i) e.Frame(kStep);
  EXPECT_TRUE(triggerCalls().empty());

  // The board's box reaches 2 from its centre, so the car is inside at x = 1 and well outside at x
  // = 20. Thirty frames inside must still give a single enter per side.
  Object("Car").SetPosition({1, 0, 0});
  for (int i = 0; i < 30; ++i) e.Frame(kStep);
  EXPECT_EQ(triggerCalls(), (Calls{"board:Enter Car", "car:Enter Board"})) << "the other side hears of it too";

  Object("Car").SetPosition({20, 0, 0});
  for (int i = 0; i < 30; ++i) e.Frame(kStep);
  EXPECT_EQ(triggerCalls(), (Calls{"board:Exit Car", "car:Exit Board"}));

  Object("Car").SetPosition({-1, 0, 0});
  e.Frame(kStep);
  EXPECT_EQ(triggerCalls(), (Calls{"board:Enter Car", "car:Enter Board"})) << "a new overlap is a new enter";

  // A frame too short for a physics step reports nothing; the next step does.
  Object("Car").SetPosition({20, 0, 0});
  e.Frame(0.005f);
  EXPECT_TRUE(triggerCalls().empty());
  // The short frame's time is carried over: 0.005 + 0.016 = 0.021 s passes the 0.02 s of one step,
  // so the exit is reported now.
  e.Frame(0.016f);
  EXPECT_EQ(triggerCalls(), (Calls{"board:Exit Car", "car:Exit Board"}));
}

TEST_F(EngineTest, HiddenOrDestroyedObjectsLeaveThePhysicsWorld) {
  Write("scene0.json",
        Json{{"objects",
              {{{"name", "Wall"}, {"position", {0, 0, 5}}, {"collider", {{"size", {4, 4, 1}}}}},
               {{"name", "Crate"}, {"position", {0, 0, 10}}, {"collider", Json::object()}, {"rigidBody", {{"kinematic", true}}}}}}});
  Engine& e = Start(1);
  ASSERT_TRUE(e.LoadSceneNow(0));
  e.Frame(kStep);
  EXPECT_EQ(e.physics().bodyCount(), 2u);
  auto hit = [&] {
    // The wall is 1 deep around z = 5, so the ray meets it at 4.5, before the crate at 10. The
    // crate can be hit only while the wall is out of the world.
    auto h = e.physics().Raycast({0, 0, 0}, {0, 0, 1}, 50);
    return h ? h->object->name : std::string("nothing");
  };
  EXPECT_EQ(hit(), "Wall");

  Object("Wall").SetActive(false);
  e.Frame(kStep);
  EXPECT_EQ(e.physics().bodyCount(), 1u);
  EXPECT_EQ(hit(), "Crate");

  // One body comes back as the other goes, so the count stays at 1 and only the ray tells which of
  // them is left.
  Object("Wall").SetActive(true);
  e.scene()->Destroy(&Object("Crate"));
  e.Frame(kStep);
  EXPECT_EQ(e.physics().bodyCount(), 1u);
  EXPECT_EQ(hit(), "Wall");
}

TEST_F(EngineTest, LoadingAnotherSceneCancelsRoutinesAndDestroysTheOldOne) {
  Write("scene0.json", Json{{"objects", {{{"name", "Board"}, {"components", {ProbeJson("old", {{"waitSeconds", 1}})}}}}}});
  Write("scene1.json", Json{{"objects", {{{"name", "Garage"}, {"components", {ProbeJson("new")}}}}}});
  Engine& e = Start(2);
  ASSERT_TRUE(e.LoadSceneNow(0));
  e.Frame(kStep);
  TakeCalls();
  // Unlike LoadSceneNow, this only asks for the change. The old scene is destroyed first and the
  // new one wakes after it, which the last two calls of the frame show.
  e.LoadScene(1);  // at the end of this frame
  e.Frame(kStep);
  Calls frame = TakeCalls();
  EXPECT_EQ(e.sceneIndex(), 1);
  ASSERT_GE(frame.size(), 2u);
  EXPECT_EQ(frame[frame.size() - 2], "old:Destroy");
  EXPECT_EQ(frame.back(), "new:Awake");
  EXPECT_DOUBLE_EQ(e.time().time, 0) << "game time restarts with the scene";
  // These frames last 2 s, longer than the old probe's 1 s wait, so a routine that outlived its
  // scene would have reported by the end of them.
  for (int i = 0; i < 100; ++i) e.Frame(kStep);
  Calls later = TakeCalls();
  EXPECT_EQ(std::count(later.begin(), later.end(), "old:Routine"), 0);
  EXPECT_EQ(std::count_if(later.begin(), later.end(), [](auto& c) { return c.rfind("old:", 0) == 0; }), 0);
  EXPECT_EQ(e.scene()->routines().size(), 0u);

  EXPECT_FALSE(e.LoadSceneNow(7));
  EXPECT_EQ(e.log().lines().back().text, "There is no scene of build index 7.");
  EXPECT_EQ(e.sceneIndex(), 1);
}

TEST_F(EngineTest, ButtonsRunTheirActionsInOrderAndOnlyWhenShown) {
  // The middle action hides the button's own parent while the list is still being worked through.
  // Its arg of 0 stands for false.
  Json button = {{"name", "JobButton"},
                 {"ui",
                  {{"kind", "button"},
                   {"actions",
                    {{{"target", "Board"}, {"op", "Add"}, {"arg", 3}},
                     {{"target", "Panel"}, {"op", "SetActive"}, {"arg", 0}},
                     {{"target", "Board"}, {"op", "Poke"}}}}}}};
  Write("scene0.json", Json{{"objects",
                             {{{"name", "Board"}, {"components", {ProbeJson("board")}}},
                              {{"name", "Panel"}, {"children", {button}}}}}});
  Engine& e = Start(1);
  ASSERT_TRUE(e.LoadSceneNow(0));
  e.Frame(kStep);
  ASSERT_TRUE(e.PressButton(Object("Panel/JobButton")));
  // Add gives 3 and Poke 1 more; a list cut short by the hiding would leave 3.
  EXPECT_EQ(ProbeOn("Board").count, 4) << "actions after the one that hid the panel still run";
  EXPECT_FALSE(Object("Panel").activeSelf());
  EXPECT_FALSE(e.PressButton(Object("Panel/JobButton"))) << "a hidden button cannot be pressed";
  EXPECT_EQ(ProbeOn("Board").count, 4);
  EXPECT_TRUE(e.CallOperation(Object("Board"), "Add", 10));
  EXPECT_EQ(ProbeOn("Board").count, 14);
  EXPECT_FALSE(e.CallOperation(Object("Board"), "Fly"));
}

}  // namespace
}  // namespace ll::testing

namespace ll::testing {
namespace {

// Every xdg-open a web link starts is reaped without waiting for it: after 200 presses and a
// moment for them to end, the game has no child left, zombie or running.
TEST(UrlOpener, EveryStartedBrowserIsReapedWithoutWaiting) {
  // A child process is used because the lambda replaces PATH and later waits for any child at all,
  // which would disturb the test runner. An empty string means success.
  std::string report = testing_support::RunInChild(
      []() -> std::string {
        std::string pattern = (std::filesystem::temp_directory_path() / "ll-url-XXXXXX").string();
        const std::string bin = mkdtemp(pattern.data());
        std::filesystem::create_symlink("/bin/true", bin + "/xdg-open");  // a browser that ends at once
        setenv("PATH", bin.c_str(), 1);
        std::string result;
        for (int i = 0; i < 200 && result.empty(); ++i) result = OpenInBrowser("https://example.org/" + std::to_string(i));
        // Polls for at most 500 * 10 ms = 5 s, and stops as soon as no starter is left.
        for (int tries = 0; tries < 500 && ReapBrowserStarters() > 0; ++tries) usleep(10000);
        if (result.empty() && ReapBrowserStarters() > 0) result = "some are still running";
        // waitpid fails with ECHILD only when the process has no children. A result of 0 would
        // mean one still running, and a pid one that had ended but was not yet reaped.
        if (result.empty() && !(waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD)) result = "a child is left unreaped";
        std::filesystem::remove_all(bin);
        return result;
      },
      /*asNobody=*/false);
  EXPECT_EQ(report, "");
}

}  // namespace
}  // namespace ll::testing
