// The crash loop: a child plays the game's own operations (payments, rewards, jobs taken, the job
// board's panel switch) against one store file and is killed with SIGKILL at random moments, a few
// hundred times. After every kill the store must open without setting anything aside, pass
// SQLite's integrity check, and hold for every key the last value whose write had returned.
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/reliability/reliability_support.h"

namespace ll::reliability {
namespace {

// 300 kills in all, in three runs of their own (own store, own seed) that ctest can run side by side.
constexpr int kShards = 3;
constexpr int kKills = 100;
constexpr unsigned kSeed = 20261222;
// Most kills land while the child is writing: once it has confirmed a random number of writes up
// to this many, after a further random pause of up to kMaxPauseMs (so, at any point of a write).
constexpr int kMaxConfirmedBeforeKill = 40;
constexpr double kMaxPauseMs = 3;
// One kill in this many lands while the child is still opening the store and loading the scene.
constexpr int kStartupKillEvery = 8;
constexpr float kFrameSeconds = 0.1f;  // routines (the job board's 0.5 s switch) need frames to run

// One step of play: operations called one after another on the first component of a type.
struct Call {
  const char* type;
  std::string op;
  int arg = 0;
};
using Step = std::vector<Call>;

// Everything the child may do; each step goes through the registry exactly as a button would.
std::vector<Step> PlaySteps() {
  std::vector<Step> steps;
  for (int job = 1; job <= 10; ++job) {
    const std::string n = std::to_string(job);
    steps.push_back({{"Pickjob", "GetMission" + n}, {"Pickjob", "FinishMission1"}, {"Cash", "Mission" + n + "Rew"}});
    steps.push_back({{"Cash", "mis" + n + "dbl", 2}});  // a watched double-reward video
  }
  steps.push_back({{"Cash", "Add100"}});
  steps.push_back({{"Cash", "Refill"}});
  steps.push_back({{"Cash", "freeca", 2}});
  steps.push_back({{"ShowJobs", "misspanelunu"}});
  steps.push_back({{"ShowJobs", "misspanelzero"}});
  return steps;
}

// A write as the child reports it on the pipe: "B key i 42" before it starts, "C ..." once it
// has returned. Floats travel as their bits so that every value compares exactly.
std::string Encode(char what, const KeyValueStore::Entry& e) {
  std::string value = e.isFloat ? std::to_string(std::bit_cast<uint32_t>(e.floatValue)) : std::to_string(e.intValue);
  return std::string(1, what) + " " + e.key + " " + (e.isFloat ? "f " : "i ") + value + "\n";
}

void Send(int fd, const std::string& line) {
  if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(4);
}

[[noreturn]] void PlayUntilKilled(const std::string& path, unsigned seed, int fd) {
  auto engine = MakeEngine(path, seed);
  if (!engine->store().persistent()) {
    Send(fd, "X the store is not persistent: " + ErrorLines(engine->log()));
    _exit(3);
  }
  engine->store().SetWriteObserver(
      [fd](const KeyValueStore::Entry& e, bool committed) { Send(fd, Encode(committed ? 'C' : 'B', e)); });
  if (!engine->LoadSceneNow(1)) {
    Send(fd, "X the driving scene did not load: " + ErrorLines(engine->log()));
    _exit(3);
  }
  engine->Frame(kFrameSeconds);
  Send(fd, "R\n");
  const std::vector<Step> steps = PlaySteps();
  std::mt19937 rng(seed);
  for (;;) {
    for (const Call& call : steps[rng() % steps.size()]) {
      Component* c = engine->scene()->FindFirstOfTypeName(call.type);
      if (!c || !engine->CallOperation(*c->gameObject(), call.op, call.arg)) {
        Send(fd, std::string("X no operation ") + call.type + "." + call.op + "\n");
        _exit(3);
      }
    }
    if (rng() % 3 == 0) engine->Frame(kFrameSeconds);
  }
}

struct Written {
  bool isFloat = false;
  std::string value;
};

struct Round {
  std::map<std::string, Written> committed;                // key -> the last value whose write returned
  std::optional<std::pair<std::string, Written>> pending;  // a write that began and did not return
  bool ready = false;
  std::string childError;
  int commits = 0;
};

// Reads the child's lines (the last may be cut off by the kill: it is ignored).
void Parse(const std::string& text, Round& round) {
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    if (line == "R") {
      round.ready = true;
      continue;
    }
    if (line[0] == 'X') {
      round.childError = line;
      continue;
    }
    std::istringstream in(line.substr(2));
    std::string key, kind, value;
    in >> key >> kind >> value;
    Written w{kind == "f", value};
    if (line[0] == 'B') {
      round.pending = std::make_pair(key, w);
    } else {
      round.committed[key] = w;
      round.pending.reset();
      ++round.commits;
    }
  }
}

// How many writes the child has confirmed so far.
size_t Confirmed(const std::string& text) {
  size_t n = 0;
  for (size_t at = text.find("\nC "); at != std::string::npos; at = text.find("\nC ", at + 1)) ++n;
  return n;
}

Written InFile(const KeyValueStore::Entry& e) {
  return {e.isFloat, e.isFloat ? std::to_string(std::bit_cast<uint32_t>(e.floatValue)) : std::to_string(e.intValue)};
}

bool Same(const Written& a, const Written& b) { return a.isFloat == b.isFloat && a.value == b.value; }

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    result = std::string("cannot open: ") + sqlite3_errmsg(db);
  } else {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(stmt, 0);
        result += (result.empty() ? "" : "; ") + std::string(t ? reinterpret_cast<const char*>(t) : "");
      }
    } else {
      result = std::string("cannot check: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

// When one round's kill lands: while the child starts (after a delay from its fork), or once it
// has confirmed a number of writes and a further pause has passed.
struct KillPlan {
  bool duringStartup = false;
  double startupDelayMs = 0;
  size_t confirmsBeforeKill = 0;
  double pauseMs = 0;
};

KillPlan PlanTheKill(std::mt19937& rng, double readyMs) {
  KillPlan plan;
  plan.duringStartup = rng() % kStartupKillEvery == 0;
  plan.startupDelayMs = std::uniform_real_distribution<double>(0, readyMs)(rng);
  plan.confirmsBeforeKill = rng() % (kMaxConfirmedBeforeKill + 1);
  plan.pauseMs = std::uniform_real_distribution<double>(0, kMaxPauseMs)(rng);
  return plan;
}

// What the parent saw of one killed child.
struct Killed {
  std::string received;           // every line the child sent
  int status = 0;                 // as waitpid gave it
  std::optional<double> readyMs;  // how long it took to be ready, when it got there
};

std::chrono::steady_clock::time_point After(std::chrono::steady_clock::time_point from, double ms) {
  return from + std::chrono::microseconds(static_cast<long>(ms * 1000));
}

// Forks a child that plays on `path`, listens to it until the plan's moment, then kills it with
// SIGKILL and reads what it had sent.
void RunAndKill(const std::string& path, unsigned childSeed, const KillPlan& plan, Killed& out) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const auto forkedAt = std::chrono::steady_clock::now();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    PlayUntilKilled(path, childSeed, fds[1]);
  }
  close(fds[1]);
  std::optional<std::chrono::steady_clock::time_point> deadline;
  if (plan.duringStartup) deadline = After(forkedAt, plan.startupDelayMs);
  for (;;) {
    auto now = std::chrono::steady_clock::now();
    if (deadline && now >= *deadline) break;
    int waitMs =
        deadline ? int(std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - now).count()) + 1 : 5000;
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, waitMs) <= 0) {
      if (!deadline) break;  // a child that says nothing for 5 s is stuck: kill it and look
      continue;
    }
    char buffer[4096];
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;  // the child died on its own
    out.received.append(buffer, static_cast<size_t>(n));
    if (!out.readyMs && out.received.find("R\n") != std::string::npos)
      out.readyMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - forkedAt).count();
    if (out.readyMs && !deadline && Confirmed(out.received) >= plan.confirmsBeforeKill)
      deadline = After(std::chrono::steady_clock::now(), plan.pauseMs);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &out.status, 0);
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.received.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
}

// What the rounds have seen so far, for the checks at the end and the summary line.
struct Tally {
  int kills = 0, killedMidWrite = 0, inFlightLanded = 0, totalCommits = 0, startupKills = 0;
};

// After a kill the store opens as it was left, without an error or a file set aside; it holds
// every key's last returned write (or the write the kill cut short, when that reached the file)
// and no key that was never written. A cut-short write that landed joins `durable`.
void ExpectTheFileHoldsEveryReturnedWrite(const TempDir& dir, const std::string& path, const Round& r, int round,
                                          std::map<std::string, Written>& durable, Tally& tally) {
  Log log;
  log.SetEcho(false);
  auto store = KeyValueStore::Open(path, log);
  ASSERT_TRUE(store->persistent()) << "round " << round << ": " << ErrorLines(log);
  ASSERT_EQ(ErrorLines(log), "") << "round " << round;
  ASSERT_TRUE(FilesStartingWith(dir.path(), "progress.db.corrupt-").empty()) << "round " << round;
  std::map<std::string, Written> file;
  for (const auto& e : store->Entries()) file[e.key] = InFile(e);
  for (const auto& [key, want] : durable) {
    auto it = file.find(key);
    ASSERT_NE(it, file.end()) << "round " << round << ": \"" << key << "\" is gone";
    bool isPending = r.pending && r.pending->first == key && Same(it->second, r.pending->second);
    ASSERT_TRUE(Same(it->second, want) || isPending)
        << "round " << round << ": \"" << key << "\" holds " << it->second.value << ", its last returned write was "
        << want.value;
  }
  for (const auto& [key, got] : file) {
    bool isPending = r.pending && r.pending->first == key && Same(got, r.pending->second);
    ASSERT_TRUE(durable.count(key) || isPending) << "round " << round << ": \"" << key << "\" was never written";
  }
  // A write the kill cut short may have reached the file; then it is what the next run reads.
  if (r.pending) {
    auto it = file.find(r.pending->first);
    if (it != file.end() && Same(it->second, r.pending->second)) {
      durable[r.pending->first] = r.pending->second;
      ++tally.inFlightLanded;
    }
  }
}

class StoreCrashLoop : public ::testing::TestWithParam<int> {};

TEST_P(StoreCrashLoop, EveryReturnedWriteSurvivesSigkill) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  const unsigned seed = kSeed + 1000u * static_cast<unsigned>(GetParam());
  std::mt19937 rng(seed);
  std::map<std::string, Written> durable;  // what the file must hold, carried across kills
  Tally tally;
  double readyMs = 200;  // how long the child takes to start, measured as we go

  for (int round = 0; round < kKills; ++round) {
    const KillPlan plan = PlanTheKill(rng, readyMs);
    Killed killed;
    ASSERT_NO_FATAL_FAILURE(RunAndKill(path, seed + static_cast<unsigned>(round), plan, killed));
    if (killed.readyMs) readyMs = *killed.readyMs;
    Round r;
    Parse(killed.received, r);
    ASSERT_EQ(r.childError, "") << "round " << round;
    ASSERT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGKILL)
        << "round " << round << ": the child ended by itself";
    ++tally.kills;
    if (!r.ready) ++tally.startupKills;
    if (r.pending) ++tally.killedMidWrite;
    tally.totalCommits += r.commits;
    for (auto& [key, w] : r.committed) durable[key] = w;
    ASSERT_NO_FATAL_FAILURE(ExpectTheFileHoldsEveryReturnedWrite(dir, path, r, round, durable, tally));
    ASSERT_EQ(IntegrityCheck(path), "ok") << "round " << round;
  }
  EXPECT_GT(tally.totalCommits, kKills) << "the kills landed too early to test anything";
  EXPECT_LT(tally.killedMidWrite, kKills) << "every kill landed inside a write: the writes did not come through";
  EXPECT_GT(tally.killedMidWrite, 0) << "no kill landed inside a write";
  std::printf(
      "crash loop %d of %d: %d kills survived (%d while starting, %d inside a write, %d of those had committed), "
      "%d writes confirmed\n",
      GetParam() + 1, kShards, tally.kills, tally.startupKills, tally.killedMidWrite, tally.inFlightLanded,
      tally.totalCommits);
}

INSTANTIATE_TEST_SUITE_P(Shards, StoreCrashLoop, ::testing::Range(0, kShards));

}  // namespace
}  // namespace ll::reliability
