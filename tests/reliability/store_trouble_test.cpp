// The game on a store that cannot take writes: a full disk, and a store folder that became
// read-only. Either way there is an error line naming the store, play goes on, progress made in
// this run stays in memory across scene changes, and the file keeps what it held before.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>


#include "game/state/keys.h"
#include "tests/common/child_process.h"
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
