// The game on a store that cannot take writes: a full disk, and a store folder that became
// read-only. Either way there is an error line naming the store, play goes on, progress made in
// this run stays in memory across scene changes, and the file keeps what it held before. On a
// real full disk (a small file system of the test's own) the player is told on the screen, and
// what waited reaches the file once there is room.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>


#include "game/state/keys.h"
#include "tests/common/child_process.h"
#include "tests/common/small_disk.h"
#include "tests/reliability/reliability_support.h"

namespace ll::reliability {
namespace {

using testing_support::RunInChild;

// Job 4 from the board to the hospital: pays 170.
const std::string kDeliverJob4 =
    "spawn Player Player at SpawnPos\nframes 5\n"
    "move Player to JobBoard\nframes 3\npress JobButton4\n"
    "move Player to Mission4Obj/Pickup\nframes 3\npress PickPatientBut\nwait 3.1\n"
    "move Player to DropPatient\nframes 3\nexpect active FinishMission4Panel\n";

// Error lines that name both `a` and `b`.
int ErrorsNaming(const Log& log, const std::string& a, const std::string& b) {
  int n = 0;
  for (const auto& l : log.lines())
    if (l.level == LogLevel::Error && l.text.find(a) != std::string::npos && l.text.find(b) != std::string::npos) ++n;
  return n;
}

// Plays a delivery and two scene changes on `engine`, whose store takes no writes; the earned
// cash must follow the player through both scenes.
std::string PlayWithoutSaving(Engine& engine, int cashBefore) {
  const int after = cashBefore + 170;
  std::string error = RunLines(engine, "scene 1\n" + kDeliverJob4 + "expect int Cash " + std::to_string(after) + "\n" +
                                           "expect text MoneyText \"" + std::to_string(after) + "$\"\n" +
                                           "scene 0\nframes 10\nscene 1\nframes 10\n" +
                                           "expect int Cash " + std::to_string(after) + "\n" + "expect text MoneyText \"" +
                                           std::to_string(after) + "$\"\nexpect int mission 4\n");
  return error.empty() ? "" : "play failed:\n" + error + ErrorLines(engine.log());
}

TEST(StoreTrouble, FullDiskKeepsTheRunGoingInMemory) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  {
    Log log;
    log.SetEcho(false);
    KeyValueStore::Open(path, log)->SetInt(keys::kCash, 220);
  }
  std::string report = RunInChild([&]() -> std::string {
    auto engine = MakeEngine(path);
    if (!engine->store().persistent()) return "the store did not open:\n" + ErrorLines(engine->log());
    // The disk is full: not one byte more can be written to any file.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{0, RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return "setrlimit failed";
    std::string played = PlayWithoutSaving(*engine, 220);
    if (!played.empty()) return played;
    if (ErrorsNaming(engine->log(), "\"Cash\"", path) < 1) return "no error line for \"Cash\":\n" + ErrorLines(engine->log());
    if (ErrorsNaming(engine->log(), "\"mission\"", path) < 1) return "no error line for \"mission\"";
    return "";
  }, false);
  EXPECT_EQ(report, "");
  Log log;
  log.SetEcho(false);
  auto store = KeyValueStore::Open(path, log);
  EXPECT_TRUE(store->persistent()) << ErrorLines(log);
  EXPECT_EQ(store->GetInt(keys::kCash), 220) << "the file lost what it held";
  EXPECT_TRUE(FilesStartingWith(dir.path(), "progress.db.corrupt-").empty());
  store->SetInt(keys::kCash, 500);  // with room again, saving works
  store.reset();
  EXPECT_EQ(KeyValueStore::Open(path, log)->GetInt(keys::kCash), 500);
}

constexpr size_t kSmallDisk = 64 * 1024;
const std::string kFullDiskLine = "Progress cannot be saved: the disk is full";

// A purchase on a full disk: the vehicle and the price wait together, the screen says why, and
// the next write once there is room takes them to the file, so a restart keeps what was paid for.
TEST(StoreTrouble, PurchaseOnAFullDiskIsSavedWithTheNextWrite) {
  testing_support::SmallDiskRun run = testing_support::RunOnSmallDisk(kSmallDisk, [](const std::string& disk) -> std::string {
    const std::string path = disk + "/progress.db";
    int cash = 0, owned = 0;
    {
      auto engine = MakeEngine(path);
      engine->store().SetInt(keys::kCash, 2000);
      if (std::string e = RunLines(*engine, "scene 0\nframes 3\n"); !e.empty()) return e;
      const std::string filler = testing_support::FillDisk(disk);
      if (std::string e = RunLines(*engine, "call @Cash BuyVehicle3\nframes 2\nexpect label \"" + kFullDiskLine + "\"\n");
          !e.empty())
        return "on the full disk:\n" + e;
      if (engine->store().pendingWrites() != 2) return "waiting: " + std::to_string(engine->store().pendingWrites());
      unlink(filler.c_str());
      if (std::string e = RunLines(*engine, "scene 1\nframes 3\ncall @Cash Add100\nframes 2\n"); !e.empty()) return e;
      if (engine->store().pendingWrites() != 0) return "still waiting after a write with room:\n" + ErrorLines(engine->log());
      cash = engine->store().GetInt(keys::kCash);
      owned = engine->store().GetInt(keys::kLocked[3]);
      if (cash != 2000 - 1500 + 10 || owned == 0) return "the purchase did not happen";
    }
    auto engine = MakeEngine(path);
    if (engine->store().GetInt(keys::kCash) != cash || engine->store().GetInt(keys::kLocked[3]) != owned)
      return "after a restart: " + std::to_string(engine->store().GetInt(keys::kCash)) + "$";
    return "";
  });
  if (!run.skipped.empty()) GTEST_SKIP() << "no small disk here: " << run.skipped;
  EXPECT_EQ(run.report, "");
}

// A game started on a full disk plays on the saved progress, says why nothing is saved, and
// saves by itself a few seconds after room comes back.
TEST(StoreTrouble, FullDiskAtLaunchPlaysOnTheSavedProgressAndSavesOnceThereIsRoom) {
  testing_support::SmallDiskRun run = testing_support::RunOnSmallDisk(kSmallDisk, [](const std::string& disk) -> std::string {
    const std::string path = disk + "/progress.db";
    {
      Log log;
      log.SetEcho(false);
      KeyValueStore::Open(path, log)->SetInt(keys::kCash, 220);
    }
    const std::string filler = testing_support::FillDisk(disk);
    auto engine = MakeEngine(path);
    if (engine->store().GetInt(keys::kCash) != 220) return "the saved progress was not read:\n" + ErrorLines(engine->log());
    if (std::string e = RunLines(*engine, "scene 1\n" + kDeliverJob4 + "expect label \"" + kFullDiskLine + "\"\n");
        !e.empty())
      return "on the full disk:\n" + e;
    unlink(filler.c_str());
    if (std::string e = RunLines(*engine, "wait 6\nexpect int Cash 390\n"); !e.empty()) return e;
    for (const auto& label : engine->gui().labels())
      if (label.text == kFullDiskLine) return "the line stays once progress is saved";
    engine.reset();
    Log log;
    log.SetEcho(false);
    if (KeyValueStore::Open(path, log)->GetInt(keys::kCash) != 390) return "the delivery did not reach the file";
    return "";
  });
  if (!run.skipped.empty()) GTEST_SKIP() << "no small disk here: " << run.skipped;
  EXPECT_EQ(run.report, "");
}

TEST(StoreTrouble, ReadOnlyFolderLoadsProgressAndKeepsTheRunInMemory) {
  TempDir dir;
  const std::string folder = dir / "save";
  const std::string path = folder + "/progress.db";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  {
    Log log;
    log.SetEcho(false);
    auto store = KeyValueStore::Open(path, log);
    store->SetInt(keys::kCash, 220);
    store->SetInt(keys::kMission, 3);
  }
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  std::string report = RunInChild([&]() -> std::string {
    auto engine = MakeEngine(path);
    if (engine->store().persistent()) return "a read-only folder claims to keep writes";
    if (ErrorsNaming(engine->log(), path, "memory") != 1) return "no error line naming the store:\n" + ErrorLines(engine->log());
    if (engine->store().GetInt(keys::kCash) != 220) return "the saved progress was not loaded:\n" + ErrorLines(engine->log());
    return PlayWithoutSaving(*engine, 220);
  }, true);
  EXPECT_EQ(report, "");
  chmod(folder.c_str(), 0755);
  EXPECT_TRUE(FilesStartingWith(folder, "progress.db.corrupt-").empty()) << "the healthy file was set aside";
  Log log;
  log.SetEcho(false);
  auto store = KeyValueStore::Open(path, log);
  EXPECT_EQ(store->GetInt(keys::kCash), 220);
  EXPECT_EQ(store->GetInt(keys::kMission), 3);
}

}  // namespace
}  // namespace ll::reliability
