// The simulated advertising service: initialising, readiness, shows, queueing, listeners, banner
// and the state dump.
#include "platform/ads/simulated_ads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ll {
namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// ShowResult gains a value; until a case is added, such a value reads "?".
const char* Name(ShowResult r) {
  switch (r) {
    case ShowResult::Failed: return "Failed";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Finished: return "Finished";
  }
  return "?";
}

// Records every notification but OnAdsReady as a line; OnAdsReady lines go to `ready`.
struct Recorder : AdsListener {
  // Ready lines are held apart so that tests can compare `events` whole without allowing for
  // readiness notices that arrive in between.
  std::vector<std::string> events, ready;
  void OnAdsReady(const std::string& p) override { ready.push_back(p); }
  void OnAdsError(const std::string& m) override { events.push_back("error " + m); }
  void OnAdsShowStarted(const std::string& p) override { events.push_back("started " + p); }
  void OnAdsShowFinished(const std::string& p, ShowResult r) override {
    events.push_back("finished " + p + " " + Name(r));
  }
};

using Lines = std::vector<std::string>;

// With both delays 0, a single Tick(0) after Initialize makes the service initialised and its
// placements ready. The other settings keep their defaults, such as the 3 second show.
SimulatedAdsSettings Instant() {
  SimulatedAdsSettings s;
  s.initDelay = 0;
  s.readyDelay = 0;
  return s;
}

// A service initialised and ready, with `recorder` listening.
struct ReadyAds {
  // The recorder is added after the Tick, so nothing announced while getting ready reaches it and
  // each test begins with empty lines. Tests that must watch that stage build a SimulatedAds
  // themselves.
  explicit ReadyAds(SimulatedAdsSettings s = Instant()) : ads(s) {
    ads.Initialize("1234567", true);
    ads.Tick(0);
    ads.AddListener(&recorder);
  }
  SimulatedAds ads;
  Recorder recorder;
};

// --- Initialising ---

TEST(SimulatedAdsInit, InitialisedOnlyAfterTheDelay) {
  SimulatedAds ads;  // initDelay 1
  // Five seconds would cover the delay, but time passed before Initialize does not count towards
  // it.
  ads.Tick(5);
  EXPECT_FALSE(ads.IsInitialized());  // not asked yet
  ads.Initialize("1234567", false);
  EXPECT_FALSE(ads.IsInitialized());
  ads.Tick(0.5f);
  // This brings the wait to 0.99 of the 1 second, so the last 0.01 decides.
  ads.Tick(0.49f);
  EXPECT_FALSE(ads.IsInitialized());
  ads.Tick(0.01f);
  EXPECT_TRUE(ads.IsInitialized());
  EXPECT_TRUE(ads.initialized());
}

TEST(SimulatedAdsInit, FloatTicksAddUpToTheDelay) {
  SimulatedAds a, b;
  a.Initialize("1234567", false);
  // Nine ticks come to about 0.9. Any allowance for rounding must stay far smaller than one tick,
  // or the service would be initialised here already.
  for (int i = 0; i < 9; ++i) a.Tick(0.1f);
  EXPECT_FALSE(a.IsInitialized());
  a.Tick(0.1f);
  EXPECT_TRUE(a.IsInitialized());
  b.Initialize("1234567", false);
  b.Tick(0.7f);
  b.Tick(0.3f);  // 0.7f + 0.3f is a hair under 1 in double
  EXPECT_TRUE(b.IsInitialized());
}

TEST(SimulatedAdsInit, ZeroDelayInitialisesAtTheNextTickNotInsideTheCall) {
  SimulatedAdsSettings s;
  s.initDelay = 0;
  SimulatedAds ads(s);
  ads.Initialize("1234567", true);
  EXPECT_FALSE(ads.IsInitialized());
  // A Tick of 0 moves no time but still does the work that is due. Callers can thus rely on
  // Initialize itself never changing the state, even with no delay.
  ads.Tick(0);
  EXPECT_TRUE(ads.IsInitialized());
}

TEST(SimulatedAdsInit, LaterCallsChangeNothingButAreRecorded) {
  SimulatedAds ads;
  ads.Initialize("1234567", true);
  ads.Tick(0.6f);
  ads.Initialize("7654321", false);  // does not restart the delay
  // 0.6 + 0.4 reaches the 1 second counted from the first call. Had the second call restarted the
  // wait, only 0.4 would have passed here.
  ads.Tick(0.4f);
  EXPECT_TRUE(ads.IsInitialized());
  ASSERT_EQ(ads.initCalls().size(), 2u);
  EXPECT_EQ(ads.initCalls()[0].gameId, "1234567");
  EXPECT_TRUE(ads.initCalls()[0].testMode);
  EXPECT_EQ(ads.initCalls()[1].gameId, "7654321");
  EXPECT_FALSE(ads.initCalls()[1].testMode);
}

TEST(SimulatedAdsInit, MalformedGameIdIsRecordedAndInitialisingProceeds) {
  SimulatedAds ads;
  ads.Initialize("12ab", false);
  ads.Tick(1);
  EXPECT_TRUE(ads.IsInitialized());
  EXPECT_EQ(ads.initCalls().at(0).gameId, "12ab");
  // Initialize does not judge the id; the check is a separate static function that a caller
  // applies to the recorded one. It wants exactly seven digits: six, eight, a space among seven
  // characters and an empty id are all refused.
  EXPECT_FALSE(SimulatedAds::IsValidGameId(ads.initCalls()[0].gameId));
  EXPECT_TRUE(SimulatedAds::IsValidGameId("1234567"));
  EXPECT_FALSE(SimulatedAds::IsValidGameId("123456"));
  EXPECT_FALSE(SimulatedAds::IsValidGameId("12345678"));
  EXPECT_FALSE(SimulatedAds::IsValidGameId("123 567"));
  EXPECT_FALSE(SimulatedAds::IsValidGameId(""));
}

TEST(SimulatedAdsInit, SetInitDelayAppliesToAnInitialisingInProgress) {
  SimulatedAds ads;
  ads.SetInitDelay(3);
  ads.Initialize("1234567", false);
  ads.Tick(2);
  EXPECT_FALSE(ads.IsInitialized());
  // The 2 seconds already waited are kept and measured against the new delay. They fall short of 3
  // but exceed 0, so the next Tick is enough, while the setter alone changes nothing.
  ads.SetInitDelay(-5);  // counts as 0
  EXPECT_FALSE(ads.IsInitialized());
  ads.Tick(0);
  EXPECT_TRUE(ads.IsInitialized());
}

// --- Readiness ---

TEST(SimulatedAdsReady, PlacementsReadyAfterTheReadyDelay) {
  SimulatedAds ads;  // initDelay 1, readyDelay 0.5
  EXPECT_FALSE(ads.IsReady());
  ads.Initialize("1234567", false);
  ads.Tick(1);
  EXPECT_TRUE(ads.IsInitialized());
  EXPECT_FALSE(ads.IsReady());
  EXPECT_FALSE(ads.IsReady("rewardedVideo"));
  // The ready delay is counted from the end of initialising: after the first second, 0.4 is still
  // short of 0.5 and the next 0.1 completes it.
  ads.Tick(0.4f);
  EXPECT_FALSE(ads.IsReady());
  ads.Tick(0.1f);
  EXPECT_TRUE(ads.IsReady());
  EXPECT_TRUE(ads.IsReady("video"));
  EXPECT_TRUE(ads.IsReady("rewardedVideo"));
  // "default" and a call without a name both stand for the default placement, which is "video" in
  // these settings.
  EXPECT_TRUE(ads.IsReady("default"));
}

TEST(SimulatedAdsReady, NothingReadyWithoutInitialisingUnlessForced) {
  SimulatedAds ads;
  // The wait for readiness hangs on initialising, so no amount of time alone makes a placement
  // ready.
  ads.Tick(100);
  EXPECT_FALSE(ads.IsReady());
  EXPECT_FALSE(ads.IsReady("rewardedVideo"));
  ads.SetReady("rewardedVideo", true);
  EXPECT_TRUE(ads.IsReady("rewardedVideo"));
  EXPECT_FALSE(ads.IsReady());
  // Forcing "default" forces the placement it stands for, which is why "video" turns ready as
  // well. Forcing "rewardedVideo" above left the default untouched.
  ads.SetReady("default", true);
  EXPECT_TRUE(ads.IsReady());
  EXPECT_TRUE(ads.IsReady("video"));
}

TEST(SimulatedAdsReady, ForcedNotReadyHoldsUntilChanged) {
  SimulatedAdsSettings s = Instant();
  s.defaultPlacement = "interstitial";
  SimulatedAds ads(s);
  // A forced state may be set before Initialize and outlasts it. Here "default" stands for
  // "interstitial", so "video" is an ordinary placement and follows the timeline.
  ads.SetReady("default", false);
  ads.Initialize("1234567", false);
  for (int i = 0; i < 10; ++i) ads.Tick(1);
  EXPECT_FALSE(ads.IsReady());
  EXPECT_FALSE(ads.IsReady("interstitial"));
  EXPECT_TRUE(ads.IsReady("video"));
  ads.SetReady("interstitial", true);
  EXPECT_TRUE(ads.IsReady());
  ads.SetReady("interstitial", false);
  // The state was forced under the name "interstitial" and is cleared under "default": both names
  // lead to the same entry.
  ads.ClearReady("default");  // back to the timeline, which says ready
  EXPECT_TRUE(ads.IsReady());
}

TEST(SimulatedAdsReady, ListenersHearOfPlacementsTurningReady) {
  SimulatedAds ads;
  Recorder r;
  ads.AddListener(&r);
  EXPECT_FALSE(ads.IsReady("rewardedVideo"));  // now a known placement
  ads.Initialize("1234567", false);
  ads.Tick(1);
  EXPECT_TRUE(r.ready.empty());
  ads.Tick(0.5f);
  // "video" is announced though nobody asked for it, being the default placement; "rewardedVideo"
  // is announced because the IsReady above made it known. The comparison also fixes their order.
  EXPECT_EQ(r.ready, (Lines{"rewardedVideo", "video"}));
  ads.Tick(1);
  EXPECT_EQ(r.ready.size(), 2u);  // once each
  ads.SetReady("video", false);
  // This Tick lets the service see "video" as not ready, so that forcing it ready afterwards is a
  // change to announce at the following Tick.
  ads.Tick(0);
  ads.SetReady("video", true);
  EXPECT_EQ(r.ready.size(), 2u);  // not inside the call
  ads.Tick(0);
  EXPECT_EQ(r.ready, (Lines{"rewardedVideo", "video", "video"}));
}

// --- Shows ---

TEST(SimulatedAdsShow, CallbackGetsExactlyOneResultAfterTheDurationAndListenersDoNot) {
  ReadyAds t;  // duration 3
  std::vector<ShowResult> results;
  // The callback writes to `results` by reference, so the vector has to live until the last Tick
  // that could deliver a result.
  t.ads.Show("video", [&](ShowResult r) { results.push_back(r); });
  EXPECT_EQ(t.ads.shows("video"), 1);  // counted at the call
  EXPECT_TRUE(t.recorder.events.empty());
  t.ads.Tick(1);
  // Listeners hear of the start even when the show has a callback; only the finish goes to the
  // callback instead of them.
  EXPECT_EQ(t.recorder.events, (Lines{"started video"}));
  t.ads.Tick(1.9f);
  EXPECT_TRUE(results.empty());
  // Widened to double, 1 + 1.9f + 0.1f is about 2.99999998, a little under the duration of 3. The
  // show has to end here all the same, so the end must allow for float rounding.
  t.ads.Tick(0.1f);
  ASSERT_EQ(results, (std::vector<ShowResult>{ShowResult::Finished}));
  // Ten more seconds would hold three further shows, enough to expose a repeated result.
  for (int i = 0; i < 10; ++i) t.ads.Tick(1);
  EXPECT_EQ(results.size(), 1u);
  EXPECT_EQ(t.recorder.events, (Lines{"started video"}));
}

TEST(SimulatedAdsShow, WithoutCallbackEveryListenerHearsStartedThenFinished) {
  ReadyAds t;
  Recorder second;
  t.ads.AddListener(&second);
  t.ads.Show("video");
  EXPECT_TRUE(t.recorder.events.empty());
  t.ads.Tick(0);
  EXPECT_EQ(t.recorder.events, (Lines{"started video"}));
  // Tick(0) started the show with no time used, so this 3 is the whole duration. Both listeners
  // must have the same lines in the same order.
  t.ads.Tick(3);
  Lines expected{"started video", "finished video Finished"};
  EXPECT_EQ(t.recorder.events, expected);
  EXPECT_EQ(second.events, expected);
}

TEST(SimulatedAdsShow, DefaultNamesTheDefaultPlacement) {
  ReadyAds t;
  t.ads.Show("default");
  // One Tick starts the show and spends its 3 seconds on it. The lines and the count use the
  // resolved name "video", not the word the caller passed.
  t.ads.Tick(3);
  EXPECT_EQ(t.recorder.events, (Lines{"started video", "finished video Finished"}));
  EXPECT_EQ(t.ads.shows("video"), 1);
}

TEST(SimulatedAdsShow, NotReadyShowFailsAtTheNextTickWithAnError) {
  // Initialize is never called, so neither placement shown below can be ready.
  SimulatedAds ads;
  Recorder r;
  ads.AddListener(&r);
  std::vector<ShowResult> results;
  ads.Show("video", [&](ShowResult res) { results.push_back(res); });
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(r.events.empty());
  ads.Tick(0);
  // The failure is reported along two paths: the callback gets the result in place of a "finished"
  // line, while the error goes to listeners whether or not there is a callback.
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed}));
  EXPECT_EQ(r.events, (Lines{"error placement 'video' is not ready"}));
  // A show refused for readiness is not counted and never becomes the current one, unlike a show
  // that starts and then fails.
  EXPECT_EQ(ads.shows("video"), 0);
  EXPECT_FALSE(ads.CurrentShow());

  r.events.clear();
  ads.Show("rewardedVideo");
  ads.Tick(0);
  EXPECT_EQ(r.events,
            (Lines{"error placement 'rewardedVideo' is not ready", "finished rewardedVideo Failed"}));
  // A refused show is dropped, not kept for another try, so later ticks add no lines.
  ads.Tick(10);
  EXPECT_EQ(r.events.size(), 2u);
  EXPECT_EQ(ads.shows("rewardedVideo"), 0);
}

TEST(SimulatedAdsShow, ConfiguredResultSkipped) {
  SimulatedAdsSettings s = Instant();
  s.result = ShowResult::Skipped;
  ReadyAds t(s);
  t.ads.Show("video");
  t.ads.Tick(3);
  EXPECT_EQ(t.recorder.events, (Lines{"started video", "finished video Skipped"}));
}

TEST(SimulatedAdsShow, ConfiguredResultFailedComesWithAnError) {
  ReadyAds t;
  t.ads.SetResult(ShowResult::Failed);
  ShowResult got = ShowResult::Finished;
  t.ads.Show("video", [&](ShowResult r) { got = r; });
  t.ads.Tick(3);
  EXPECT_EQ(got, ShowResult::Failed);
  // The error comes at the end of a show that did start, and its text names the configured result
  // as the cause. No "finished" line follows because the callback took the result.
  EXPECT_EQ(t.recorder.events,
            (Lines{"started video", "error show of 'video' failed (configured result)"}));
}

TEST(SimulatedAdsShow, SecondShowIsQueuedUntilTheFirstEnds) {
  ReadyAds t;
  t.ads.Show("video");
  t.ads.Show("rewardedVideo");
  EXPECT_EQ(t.ads.shows("video"), 1);
  EXPECT_EQ(t.ads.shows("rewardedVideo"), 1);
  // Nothing has started before the first Tick, so both shows still wait. Once "video" is current
  // it no longer counts as queued, which leaves 1 below.
  EXPECT_EQ(t.ads.queuedShows(), 2u);
  t.ads.Tick(1);
  EXPECT_EQ(t.recorder.events, (Lines{"started video"}));
  ASSERT_TRUE(t.ads.CurrentShow());
  EXPECT_EQ(t.ads.CurrentShow()->placement, "video");
  EXPECT_EQ(t.ads.queuedShows(), 1u);
  // The first show reaches 3 seconds exactly, and the next starts within the same Tick. No time is
  // left over, hence its elapsed 0.
  t.ads.Tick(2);
  EXPECT_EQ(t.recorder.events,
            (Lines{"started video", "finished video Finished", "started rewardedVideo"}));
  EXPECT_EQ(t.ads.CurrentShow()->placement, "rewardedVideo");
  EXPECT_DOUBLE_EQ(t.ads.CurrentShow()->elapsed, 0);
  t.ads.Tick(2.5f);
  EXPECT_EQ(t.recorder.events.size(), 3u);
  t.ads.Tick(0.5f);
  EXPECT_EQ(t.recorder.events.back(), "finished rewardedVideo Finished");
  EXPECT_FALSE(t.ads.CurrentShow());
}

TEST(SimulatedAdsShow, OneLongTickRunsTheQueueInOrder) {
  ReadyAds t;
  t.ads.Show("a");
  t.ads.Show("b");
  t.ads.Tick(5);  // a runs 0..3, b from 3 to 6
  EXPECT_EQ(t.recorder.events, (Lines{"started a", "finished a Finished", "started b"}));
  // The 2 seconds left after the first show are passed on to the second. If each Tick dropped its
  // remainder, long frames would stretch the queue.
  EXPECT_DOUBLE_EQ(t.ads.CurrentShow()->elapsed, 2);
  t.ads.Tick(1);
  EXPECT_EQ(t.recorder.events.back(), "finished b Finished");
}

TEST(SimulatedAdsShow, CurrentShowAndCloseCurrentEndTheShowAsSkipped) {
  ReadyAds t;
  EXPECT_FALSE(t.ads.CurrentShow());
  EXPECT_FALSE(t.ads.CloseCurrent());
  std::vector<ShowResult> results;
  t.ads.Show("video", [&](ShowResult r) { results.push_back(r); });
  t.ads.Show("rewardedVideo");
  EXPECT_FALSE(t.ads.CurrentShow());  // starts at the next Tick
  t.ads.Tick(1);
  auto show = t.ads.CurrentShow();
  ASSERT_TRUE(show);
  EXPECT_EQ(show->placement, "video");
  EXPECT_DOUBLE_EQ(show->elapsed, 1);
  EXPECT_DOUBLE_EQ(show->duration, 3);
  EXPECT_TRUE(show->hasCallback);
  // Closing takes effect at once but its result waits for the next Tick. The second CloseCurrent
  // finds no show and returns false, so one show cannot yield two results.
  EXPECT_TRUE(t.ads.CloseCurrent());
  EXPECT_FALSE(t.ads.CurrentShow());
  EXPECT_FALSE(t.ads.CloseCurrent());
  EXPECT_TRUE(results.empty());  // delivered at the next Tick
  t.ads.Tick(0);
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped}));
  // The Tick that delivers Skipped also starts the waiting show, so the queue does not lose a Tick
  // after a close.
  ASSERT_TRUE(t.ads.CurrentShow());
  EXPECT_EQ(t.ads.CurrentShow()->placement, "rewardedVideo");
  EXPECT_FALSE(t.ads.CurrentShow()->hasCallback);
  EXPECT_TRUE(t.ads.CloseCurrent());
  t.ads.Tick(0);
  EXPECT_EQ(t.recorder.events, (Lines{"started video", "started rewardedVideo",
                                      "finished rewardedVideo Skipped"}));
  EXPECT_EQ(results.size(), 1u);
}

TEST(SimulatedAdsShow, SetDurationAppliesToShowsStartingAfterwards) {
  ReadyAds t;
  t.ads.Show("a");
  t.ads.Tick(0);
  // A show takes its duration when it starts: the first took 3 at Tick(0) and keeps it, the second
  // takes 1 when its turn comes.
  t.ads.SetDuration(1);
  t.ads.Show("b");
  t.ads.Tick(2);
  EXPECT_EQ(t.recorder.events.size(), 1u);  // a still runs its 3 seconds
  t.ads.Tick(1);
  EXPECT_EQ(t.recorder.events, (Lines{"started a", "finished a Finished", "started b"}));
  EXPECT_DOUBLE_EQ(t.ads.CurrentShow()->duration, 1);
  t.ads.Tick(1);
  EXPECT_EQ(t.recorder.events.back(), "finished b Finished");
}

TEST(SimulatedAdsShow, CallbackMayShowAgainAndThatShowStartsAtTheNextTick) {
  SimulatedAdsSettings s = Instant();
  s.duration = 0;
  ReadyAds t(s);
  int results = 0;
  // The type is written out because a lambda held in an `auto` variable cannot name itself. It
  // captures itself and `results` by reference, so both must outlive the ticks.
  std::function<void(ShowResult)> again = [&](ShowResult) {
    ++results;
    t.ads.Show("video", again);  // would loop forever if run in the same Tick
  };
  t.ads.Show("video", again);
  t.ads.Tick(0);
  EXPECT_EQ(results, 1);
  t.ads.Tick(0);
  EXPECT_EQ(results, 2);
  // One show from the test and one from each of the two callbacks. The third is counted although
  // it has not started, because counting happens at the call.
  EXPECT_EQ(t.ads.shows("video"), 3);
}

TEST(SimulatedAdsShow, BadTicksDoNotMoveTime) {
  ReadyAds t;
  t.ads.Show("video");
  t.ads.Tick(0);
  // Let through, -10 would turn the show back, a NaN would spoil each later sum and comparison,
  // and infinity would end the show at once. Each is ignored instead, leaving elapsed at 0.
  t.ads.Tick(-10);
  t.ads.Tick(std::nanf(""));
  t.ads.Tick(INFINITY);
  EXPECT_DOUBLE_EQ(t.ads.CurrentShow()->elapsed, 0);
}

// --- Listeners ---

// Removes `victim` (possibly itself) when a show starts; adds `newcomer` then too.
struct Remover : Recorder {
  // `ads` must be set before the first show starts, as it is used without a check; `newcomer` may
  // stay null.
  SimulatedAds* ads = nullptr;
  AdsListener* victim = nullptr;
  AdsListener* newcomer = nullptr;
  void OnAdsShowStarted(const std::string& p) override {
    // The line is recorded before anything is removed, so it is there even when the listener
    // removes itself.
    Recorder::OnAdsShowStarted(p);
    ads->RemoveListener(victim);
    if (newcomer) ads->AddListener(newcomer);
  }
};

TEST(SimulatedAdsListeners, ListenerRemovedDuringANotificationIsNotCalledAfterwards) {
  ReadyAds t;  // t.recorder is first
  Remover remover;
  Recorder victim, newcomer;
  remover.ads = &t.ads;
  remover.victim = &victim;
  remover.newcomer = &newcomer;
  t.ads.AddListener(&remover);
  // The victim stands right behind the remover, so it would be the very next one called for
  // "started". The newcomer misses that notification but hears "finished", which the same Tick(3)
  // sends later.
  t.ads.AddListener(&victim);
  t.ads.Show("video");
  t.ads.Tick(3);
  EXPECT_TRUE(victim.events.empty());
  EXPECT_EQ(t.recorder.events, (Lines{"started video", "finished video Finished"}));
  EXPECT_EQ(remover.events, (Lines{"started video", "finished video Finished"}));
  EXPECT_EQ(newcomer.events, (Lines{"finished video Finished"}));  // added during "started"
}

TEST(SimulatedAdsListeners, ListenerMayRemoveItself) {
  ReadyAds t;
  Remover remover;
  Recorder after;
  remover.ads = &t.ads;
  remover.victim = &remover;
  t.ads.AddListener(&remover);
  // `after` follows the listener that removes itself. It would miss "started" if the removal
  // shifted the list under the loop that walks it.
  t.ads.AddListener(&after);
  t.ads.Show("video");
  t.ads.Tick(3);
  EXPECT_EQ(remover.events, (Lines{"started video"}));
  EXPECT_EQ(after.events, (Lines{"started video", "finished video Finished"}));
}

TEST(SimulatedAdsListeners, AddedTwiceIsCalledOnceAndRemovedIsNotCalled) {
  ReadyAds t;
  // ReadyAds has already added this recorder; a second entry would show up as a doubled "started
  // video" line.
  t.ads.AddListener(&t.recorder);
  Recorder gone;
  t.ads.AddListener(&gone);
  t.ads.RemoveListener(&gone);
  t.ads.Show("video");
  t.ads.Tick(0);
  EXPECT_EQ(t.recorder.events, (Lines{"started video"}));
  EXPECT_TRUE(gone.events.empty());
}

// --- Failure rate ---

std::vector<ShowResult> RunShows(double failureRate, unsigned seed, int count) {
  SimulatedAdsSettings s = Instant();
  s.failureRate = failureRate;
  s.seed = seed;
  // The duration matches the Tick(1) used below, so each Tick ends exactly one show and `count`
  // ticks empty the queue.
  s.duration = 1;
  ReadyAds t(s);
  std::vector<ShowResult> results;
  for (int i = 0; i < count; ++i) t.ads.Show("video", [&](ShowResult r) { results.push_back(r); });
  for (int i = 0; i < count; ++i) t.ads.Tick(1);
  EXPECT_EQ(static_cast<int>(results.size()), count);
  return results;
}

TEST(SimulatedAdsFailureRate, SameSeedSameResults) {
  auto a = RunShows(0.5, 7, 40);
  auto b = RunShows(0.5, 7, 40);
  EXPECT_EQ(a, b);
  int failed = static_cast<int>(std::count(a.begin(), a.end(), ShowResult::Failed));
  // About 20 failures in 40 are expected, with a standard deviation of about 3.2, so the bounds
  // leave well over four deviations on each side.
  EXPECT_GT(failed, 5);
  EXPECT_LT(failed, 35);
  // Without this, a service that ignored the seed would pass the equality above.
  EXPECT_NE(a, RunShows(0.5, 8, 40));
}

TEST(SimulatedAdsFailureRate, NoneAndAll) {
  for (ShowResult r : RunShows(0, 3, 20)) EXPECT_EQ(r, ShowResult::Finished);
  for (ShowResult r : RunShows(1, 3, 20)) EXPECT_EQ(r, ShowResult::Failed);
}

TEST(SimulatedAdsFailureRate, SimulatedFailureReportsAnError) {
  ReadyAds t;
  t.ads.SetFailureRate(2);  // counts as 1
  EXPECT_DOUBLE_EQ(t.ads.settings().failureRate, 1);
  t.ads.Show("video");
  t.ads.Tick(3);
  // The text tells a failure drawn from the rate from a configured one. With no callback,
  // "finished" follows the error.
  EXPECT_EQ(t.recorder.events, (Lines{"started video", "error show of 'video' failed (simulated failure rate)",
                                      "finished video Failed"}));
}

TEST(SimulatedAdsFailureRate, ClosedShowIsSkippedWhateverTheRate) {
  ReadyAds t;
  t.ads.SetFailureRate(1);
  t.ads.Show("video");
  t.ads.Tick(1);
  // The show is closed after 1 of its 3 seconds. At rate 1 a show that ran to its end would fail,
  // but a close settles the result as Skipped and reports no error.
  t.ads.CloseCurrent();
  t.ads.Tick(0);
  EXPECT_EQ(t.recorder.events, (Lines{"started video", "finished video Skipped"}));
}

// --- Settings from JSON ---

TEST(SimulatedAdsSettingsJson, ReadsEveryKey) {
  auto s = SimulatedAdsSettings::FromJson(nlohmann::json::parse(R"({
    "initDelay": 2, "readyDelay": 0.25, "duration": 5.5, "result": "skipped",
    "defaultPlacement": "rewardedVideo", "failureRate": 0.1, "seed": 42 })"));
  EXPECT_DOUBLE_EQ(s.initDelay, 2);
  EXPECT_DOUBLE_EQ(s.readyDelay, 0.25);
  EXPECT_DOUBLE_EQ(s.duration, 5.5);
  EXPECT_EQ(s.result, ShowResult::Skipped);
  EXPECT_EQ(s.defaultPlacement, "rewardedVideo");
  EXPECT_DOUBLE_EQ(s.failureRate, 0.1);
  EXPECT_EQ(s.seed, 42u);
  // The capital here and the small letter in "skipped" above show that both spellings of a result
  // are read.
  EXPECT_EQ(SimulatedAdsSettings::FromJson({{"result", "Failed"}}).result, ShowResult::Failed);
}

TEST(SimulatedAdsSettingsJson, MissingKeysKeepTheDefaults) {
  auto s = SimulatedAdsSettings::FromJson(nlohmann::json::object());
  // Comparing with a default-built object instead of numbers keeps this test right when a default
  // changes.
  SimulatedAdsSettings d;
  EXPECT_EQ(s.initDelay, d.initDelay);
  EXPECT_EQ(s.readyDelay, d.readyDelay);
  EXPECT_EQ(s.duration, d.duration);
  EXPECT_EQ(s.result, d.result);
  EXPECT_EQ(s.defaultPlacement, d.defaultPlacement);
  EXPECT_EQ(s.failureRate, d.failureRate);
  EXPECT_EQ(s.seed, d.seed);
}

// An accepted input gives "", in which no key can be found, so the tests below then fail. Only
// std::runtime_error is caught: the JSON library's own exceptions are not of that type and would
// escape and fail the test.
std::string ErrorOf(const nlohmann::json& json) {
  try {
    SimulatedAdsSettings::FromJson(json);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(SimulatedAdsSettingsJson, UnknownKeyIsAnErrorNamingTheKey) {
  // A valid key stands beside the misspelt one, so the message has to pick out the right one.
  std::string error = ErrorOf({{"duration", 1}, {"initDelai", 2}});
  EXPECT_NE(error.find("initDelai"), std::string::npos) << error;
  EXPECT_NE(error.find("unknown"), std::string::npos) << error;
}

TEST(SimulatedAdsSettingsJson, BadValuesAreErrorsNamingTheKey) {
  // Out of range values are refused here, while the setters clamp them: SetInitDelay(-5) counts as
  // 0, but an "initDelay" of -1 in JSON is an error.
  EXPECT_NE(ErrorOf({{"duration", "long"}}).find("duration"), std::string::npos);
  EXPECT_NE(ErrorOf({{"initDelay", -1}}).find("initDelay"), std::string::npos);
  EXPECT_NE(ErrorOf({{"failureRate", 1.5}}).find("failureRate"), std::string::npos);
  EXPECT_NE(ErrorOf({{"seed", -3}}).find("seed"), std::string::npos);
  EXPECT_NE(ErrorOf({{"result", "won"}}).find("result"), std::string::npos);
  EXPECT_NE(ErrorOf({{"defaultPlacement", ""}}).find("defaultPlacement"), std::string::npos);
  // An array has no key to name, so any message will do.
  EXPECT_NE(ErrorOf(nlohmann::json::array()), "");
}

// --- Banner and state dump ---

TEST(SimulatedAdsBanner, ShownWithPlacementAndPosition) {
  SimulatedAds ads;
  EXPECT_FALSE(ads.bannerShown());
  // The position has a value before any banner is shown. The banner also needs no Initialize and
  // no Tick: its calls take effect at once.
  EXPECT_EQ(ads.bannerPosition(), static_cast<int>(BannerPosition::BottomCenter));
  ads.ShowBanner("banner");
  EXPECT_TRUE(ads.bannerShown());
  EXPECT_EQ(ads.bannerPlacement(), "banner");
  ads.SetBannerPosition(BannerPosition::TopRight);
  EXPECT_EQ(ads.bannerPosition(), 2);
}

TEST(SimulatedAdsDump, HasTheFourKeys) {
  ReadyAds t;
  nlohmann::json empty = SimulatedAds().DumpJson();
  EXPECT_EQ(empty["initialised"], false);
  // An empty() check alone would not do, since a null JSON value counts as empty too; a reader of
  // the dump can rely on finding an object.
  EXPECT_TRUE(empty["shows"].is_object());
  EXPECT_TRUE(empty["shows"].empty());

  t.ads.Show("video");
  t.ads.Show("video");
  t.ads.Show("rewardedVideo");
  t.ads.ShowBanner("banner");
  t.ads.SetBannerPosition(BannerPosition::Center);
  nlohmann::json dump = t.ads.DumpJson();
  std::vector<std::string> keys;
  for (const auto& item : dump.items()) keys.push_back(item.key());
  // Sorting frees the comparison from the order in which the dump lists its keys.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (Lines{"bannerPosition", "bannerShown", "initialised", "shows"}));
  EXPECT_EQ(dump["initialised"], true);
  // No Tick has run since the shows were asked for, so these are counts of accepted calls, not of
  // finished shows.
  EXPECT_EQ(dump["shows"], (nlohmann::json{{"rewardedVideo", 1}, {"video", 2}}));
  EXPECT_EQ(dump["bannerShown"], true);
  EXPECT_EQ(dump["bannerPosition"], 6);
  EXPECT_EQ(t.ads.showCounts().size(), 2u);
}

}  // namespace
}  // namespace ll
