// The soak: two hours of game time in the driving scene, headless, played through the console as
// a tester would: patient jobs from board to hospital, cargo runs, stretches of driving, rewarded
// videos watched, skipped and failed at random, the time scale changed, scenes reloaded with
// another vehicle. Nothing may crash or fail to run, the balance on disk must match the wallet's,
// and the heap must stay flat: its peak after the first ten minutes of game time grows by less
// than one percent by the end. Built with the sanitizers, the same run also proves no report comes.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include "game/state/keys.h"
#include "tests/reliability/reliability_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define LL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LL_ASAN 1
#endif
#endif
#ifdef LL_ASAN
// From the AddressSanitizer runtime (its header does not come with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace ll::reliability {
namespace {

constexpr double kGameSeconds = 2 * 60 * 60;  // two hours of play
constexpr double kSettledSeconds = 10 * 60;   // memory may grow in the first ten minutes
constexpr double kMaxGrowth = 0.01;           // and by less than this afterwards
constexpr float kStep = 0.1f;                 // the frame time of every step (the largest allowed)
constexpr unsigned kSeed = 7200;
constexpr float kTimeScales[] = {0.5f, 1.0f, 1.0f, 2.0f, 3.0f, 4.0f};
constexpr int kReloadEvery = 12;  // cycles between scene reloads, on average

// The heap the game holds now, in kilobytes: every block handed out and not yet freed, small ones
// from the allocator's arena and large ones from mappings of their own (mallinfo2's uordblks and
// hblkhd), or AddressSanitizer's count of the same. A leak or a list that keeps growing shows in
// it. The resident size does not tell such growth from noise: a freed block's pages stay resident
// in the arena, so a later block that lands on a page not touched before adds a page while the
// heap stays as it was; and a third of it is the program's own code, whose pages the kernel may
// drop and map again as the machine's memory is squeezed. In a full parallel test run the resident
// size once grew by 440 kB after the first ten minutes, where the heap grows by the same 40 to 50
// kB in every run, alone or in the full suite. Under the sanitizer the resident size also counts the
// shadow memory and the quarantine of freed blocks, which fill up by design.
long MemoryKb() {
#ifdef LL_ASAN
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
#endif
}

class Soak {
 public:
  Soak(const std::string& storePath) : engine_(MakeEngine(storePath, kSeed)), rng_(kSeed) {
    // The lowest graphics tier: the town's traffic about all the time, at its smallest numbers, so
    // that two hours of play stay within the sanitizer build's time.
    engine_->SetQualityLevel(0);
  }

  // Plays until two hours of game time have passed; false with a message on the first failure.
  bool Run(std::string& failure) {
    if (!Lines("set int carsel 1\nscene 1\nframes 10 " + Dt() + "\n", failure)) return false;
    while (gameSeconds_ < kGameSeconds) {
      ++cycles_;
      Lines(AdsMood(), failure);
      if (!failure.empty()) return false;
      switch (Pick(4)) {
        case 0:
        case 1:
          if (!PatientJob(failure)) return false;
          break;
        case 2:
          if (!CargoRun(failure)) return false;
          break;
        default:
          if (!Drive(failure)) return false;
      }
      if (Pick(3) == 0) engine_->SetTimeScale(kTimeScales[Pick(std::size(kTimeScales))]);
      if (Pick(kReloadEvery) == 0 && !Reload(failure)) return false;
      Sample();
    }
    return true;
  }

  Engine& engine() { return *engine_; }
  double gameSeconds() const { return gameSeconds_; }
  long settledPeakKb() const { return settledPeakKb_; }
  long peakKb() const { return peakKb_; }
  int cycles() const { return cycles_; }
  int jobs() const { return jobs_; }
  int cargo() const { return cargo_; }
  int reloads() const { return reloads_; }

 private:
  int Pick(size_t n) { return static_cast<int>(rng_() % n); }
  static std::string Dt() { return std::to_string(kStep); }
  std::string Frames(int n) { return "frames " + std::to_string(n) + " " + Dt() + "\n"; }

  bool Shown(const std::string& ref) {
    GameObject* o = engine_->scene() ? engine_->scene()->FindByPath(ref) : nullptr;
    if (!o && engine_->scene()) o = engine_->scene()->FindByName(ref);
    return o && o->activeInHierarchy();
  }

  // Runs console lines; any failed line ends the soak. Game time is counted from the scene clock.
  bool Lines(const std::string& text, std::string& failure) {
    const double before = engine_->time().time;
    std::string error = RunLines(*engine_, text);
    const double after = engine_->time().time;
    gameSeconds_ += after >= before ? after - before : after;  // a reload restarts the clock
    if (!error.empty()) failure = "after " + std::to_string(gameSeconds_) + " s of game time:\n" + text + "\n" + error;
    return error.empty();
  }

  // The ad service's mood for the next cycle: videos ready or not, and how they end.
  std::string AdsMood() {
    static const char* kResults[] = {"finished", "finished", "skipped", "failed"};
    return std::string("ads result ") + kResults[Pick(std::size(kResults))] + "\n" + "ads ready rewardedVideo " +
           (Pick(4) ? "yes" : "no") + "\n" + "ads ready video " + (Pick(4) ? "yes" : "no") + "\n";
  }

  bool PatientJob(std::string& failure) {
    if (!Lines("move #Player to JobBoard\n" + Frames(3), failure)) return false;
    int first = Shown("MissionsPanel1") ? 1 : Shown("MissionsPanel2") ? 6 : 0;
    if (first == 0) return Lines("move #Player to SpawnPos\n" + Frames(5), failure);
    const std::string job = std::to_string(first + Pick(5));
    if (!Lines(
            "press JobButton" + job + "\n" + Frames(2) + "move #Player to Mission" + job + "Obj/Pickup\n" + Frames(3),
            failure))
      return false;
    if (Shown("PickPatientBut") && !Lines("press PickPatientBut\n" + Frames(35), failure)) return false;
    if (!Lines("move #Player to DropPatient\n" + Frames(3), failure)) return false;
    const std::string panel = "FinishMission" + job + "Panel";
    if (Shown(panel)) {
      ++jobs_;
      const std::string button = Pick(2) ? "DoubleReward" + job : "CloseFinish" + job;
      if (Shown(button) && !Lines("press " + button + "\n", failure)) return false;
    }
    return Lines(Frames(60) + "move #Player to SpawnPos\n" + Frames(5), failure);
  }

  // A load point puts a piece on the vehicle; the unload point, brought to it, pays for it.
  bool CargoRun(std::string& failure) {
    static const char* kLoads[] = {"LoadIcon_East", "LoadIcon_Center", "LoadIcon_West", "LoadIcon_North",
                                   "LoadIcon_South"};
    GameObject* player = engine_->scene()->FindWithTag("Player");
    GameObject* load = engine_->scene()->FindByName(kLoads[Pick(std::size(kLoads))]);
    if (!player || !load || !load->activeInHierarchy()) return Lines(Frames(20), failure);
    GameObject* deck = engine_->scene()->FindByPath(player->Path() + "/LoadArea/CargoDeck");
    if (!deck) return Lines(Frames(20), failure);
    const Vec3 home = load->position();
    char back[160];
    std::snprintf(back, sizeof back, "move %s %g %g %g\n", load->name.c_str(), home.x, home.y, home.z);
    if (!Lines("move " + load->name + " to " + deck->Path() + "\n" + Frames(3) + back + Frames(10), failure))
      return false;
    if (engine_->scene()->FindWithTag("Unload")) {
      if (!Lines("move #Unload to " + deck->Path() + "\n" + Frames(3), failure)) return false;
      ++cargo_;
    }
    return Lines(Frames(50), failure);
  }

  // A stretch of driving under the vehicle's own power, then a stop back at the start.
  bool Drive(std::string& failure) {
    const std::string throttle = std::to_string(0.3 + 0.1 * Pick(7));
    const std::string steer = std::to_string(-0.5 + 0.25 * Pick(5));
    return Lines("set #Player throttleInput " + throttle + "\nset #Player steerInput " + steer + "\n" + Frames(150) +
                     "set #Player throttleInput 0\nset #Player steerInput 0\nset #Player brakeInput 1\n" + Frames(30) +
                     "set #Player brakeInput 0\nmove #Player to SpawnPos\n" + Frames(5),
                 failure);
  }

  // Back to the menu, or straight into the driving scene again, with another vehicle.
  bool Reload(std::string& failure) {
    ++reloads_;
    std::string text = "set int carsel " + std::to_string(1 + Pick(6)) + "\n";
    if (Pick(2)) text += "scene 0\n" + Frames(10);
    return Lines(text + "scene 1\n" + Frames(10), failure);
  }

  void Sample() {
    const long now = MemoryKb();
    peakKb_ = std::max(peakKb_, now);
    if (gameSeconds_ <= kSettledSeconds) settledPeakKb_ = peakKb_;
  }

  std::unique_ptr<Engine> engine_;
  std::mt19937 rng_;
  double gameSeconds_ = 0;
  long settledPeakKb_ = 0;
  long peakKb_ = 0;
  int cycles_ = 0, jobs_ = 0, cargo_ = 0, reloads_ = 0;
};

TEST(Soak, TwoHoursOfPlayWithoutACrashAndWithFlatMemory) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  const auto started = std::chrono::steady_clock::now();
  int cash = 0;
  {
    Soak soak(path);
    std::string failure;
    ASSERT_TRUE(soak.Run(failure)) << failure;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "soak: %.2f hours of game time in %.0f s: %d cycles, %d jobs delivered, %d cargo pieces, %d reloads; "
        "heap peak %ld kB after ten minutes, %ld kB at the end\n",
        soak.gameSeconds() / 3600, wall, soak.cycles(), soak.jobs(), soak.cargo(), soak.reloads(), soak.settledPeakKb(),
        soak.peakKb());
    EXPECT_GT(soak.jobs(), 0);
    EXPECT_GT(soak.cargo(), 0);
    EXPECT_GT(soak.settledPeakKb(), 0);
    EXPECT_LT(soak.peakKb(), soak.settledPeakKb() * (1 + kMaxGrowth))
        << "the heap grew from " << soak.settledPeakKb() << " kB to " << soak.peakKb() << " kB";
    // The only error lines allowed are the advertising flow's own, for the videos made to fail.
    std::string errors;
    for (const auto& l : soak.engine().log().lines())
      if (l.level == LogLevel::Error && l.text != "The ad failed to be shown.") errors += l.text + "\n";
    EXPECT_EQ(errors, "");
    cash = soak.engine().store().GetInt(keys::kCash);
    EXPECT_GT(cash, 0);
  }
  Log log;
  log.SetEcho(false);
  EXPECT_EQ(KeyValueStore::Open(path, log)->GetInt(keys::kCash), cash) << "the balance on disk is not the wallet's";
}

}  // namespace
}  // namespace ll::reliability
