// Store benchmarks: KeyValueStore::SetInt against a bare SQLite prepared insert with the same
// pragmas (WAL, synchronous=FULL) and table, one committed write each; and KeyValueStore::GetInt.
// Targets: set within 1.5x of the bare insert (compare real time: a set waits on fsync), get < 100 ns.
// The files go to a fresh folder under $LL_BENCH_DIR, else $TMPDIR, else /tmp (a real disk gives
// real fsync figures; tmpfs gives none).
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/log.h"
#include "platform/store/key_value_store.h"
#include "platform/store/store_schema.h"

namespace {

using ll::kCreateSchema;

class BenchDir {
 public:
  BenchDir() {
    const char* base = std::getenv("LL_BENCH_DIR");
    if (!base || !base[0]) base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/ll-store-bench-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) path_ = buffer.data();
  }
  ~BenchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  bool ok() const { return !path_.empty(); }
  std::string File(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void BM_StoreSet(benchmark::State& state) {
  BenchDir dir;
  ll::Log log;
  log.SetEcho(false);
  auto store = ll::KeyValueStore::Open(dir.File("progress.db"), log);
  if (!dir.ok() || !store->persistent()) {
    state.SkipWithError("cannot create the store file");
    return;
  }
  const std::string key = "mission.12.best_score";
  int value = 0;
  for (auto _ : state) store->SetInt(key, ++value);  // A new value each time: every set writes.
  if (store->GetInt(key) != value || log.total() != 0) state.SkipWithError("a set failed");  // any line is a failure
}
BENCHMARK(BM_StoreSet)->UseRealTime()->MinTime(2.0);

void BM_BareSqliteInsert(benchmark::State& state) {
  BenchDir dir;
  const std::string path = dir.File("bare.db");
  sqlite3* db = nullptr;
  if (!dir.ok() || sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    state.SkipWithError("cannot open the database");
    return;
  }

  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries (key, kind, value) VALUES (?1, ?2, ?3)", -1, &stmt,
                         nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  const std::string key = "mission.12.best_score";
  int value = 0;
  bool failed = false;
  for (auto _ : state) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, 0);
    sqlite3_bind_int(stmt, 3, ++value);
    failed |= sqlite3_step(stmt) != SQLITE_DONE;
    sqlite3_reset(stmt);
  }
  if (failed) state.SkipWithError("an insert failed");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteInsert)->UseRealTime()->MinTime(2.0);

void BM_StoreGet(benchmark::State& state) {
  BenchDir dir;
  ll::Log log;
  log.SetEcho(false);
  auto store = ll::KeyValueStore::Open(dir.File("progress.db"), log);
  // Keys as the game names them, a realistic count, looked up in turn.
  std::vector<std::string> keys;
  for (int i = 0; i < 500; ++i) keys.push_back("mission." + std::to_string(i) + ".best_score");
  for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->GetInt(keys[i]));
    if (++i == keys.size()) i = 0;
  }
}
BENCHMARK(BM_StoreGet);

void BM_StoreGetMissing(benchmark::State& state) {
  ll::Log log;
  log.SetEcho(false);
  auto store = ll::KeyValueStore::InMemory(log);
  for (int i = 0; i < 500; ++i) store->SetInt("mission." + std::to_string(i) + ".best_score", i);
  const std::string missing = "mission.999.best_score";
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(missing));
}
BENCHMARK(BM_StoreGetMissing);

}  // namespace

BENCHMARK_MAIN();
