// Tests of the persistent key-value store: values and kinds, reopening, corrupt and foreign files
// set aside, unwritable places, write failures, kill -9 durability and the default path.
#include "platform/store/key_value_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/child_process.h"
#include "tests/common/small_disk.h"
#include "tests/common/temp_dir.h"

namespace ll {
namespace {

namespace fs = std::filesystem;
using testing_support::RunInChild;

// A fresh folder for each test, named after this suite.
class TempDir : public testing_support::TempDir {
 public:
  TempDir() : testing_support::TempDir("ll-store-test") {}
};

// Copies the raw bytes of the whole file. A file that is missing or cannot be read gives "", the
// same as an empty one, so a test that needs the file to be there checks that separately.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Replaces the whole file. The ASSERT leaves only this helper, not the test that called it, so
// after a failed write the caller runs on with the failure recorded.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

// The standard fixes the output of mt19937, so a seed gives the same bytes on each run and a
// failure can be repeated. Tests that need two files with different contents pass two different
// seeds.
std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
  return bytes;
}

// Uses lstat, so a symbolic link counts as existing even when its target is gone. Any error, such
// as a folder that may not be searched, reads as "not there".
bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Files in `dir` whose name starts with `prefix`, sorted.
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
  // Returns full paths. The sort matters because a directory iterator has no fixed order, and the
  // tests index the result: a name sorts before the same name with a suffix, so a set-aside file
  // comes before its own "-wal".
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) found.push_back(entry.path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Error lines of `log` that contain every one of `parts`.
int ErrorLinesWith(const Log& log, std::initializer_list<std::string> parts, LogLevel level = LogLevel::Error) {
  // Every part must appear in the same line, in any order. The tests compare the count with 1, so
  // both a missing line and a repeated one fail. Passing another level counts that level's lines
  // instead of the errors.
  int count = 0;
  for (const LogLine& line : log.lines()) {
    if (line.level != level) continue;
    bool all = true;
    for (const std::string& part : parts) all = all && line.text.find(part) != std::string::npos;
    count += all;
  }
  return count;
}

int ErrorCount(const Log& log) {
  int count = 0;
  for (const LogLine& line : log.lines()) count += line.level == LogLevel::Error;
  return count;
}

std::string Dump(const Log& log) {
  std::string text;
  for (const LogLine& line : log.lines()) text += std::string(LogLevelName(line.level)) + ": " + line.text + "\n";
  return text;
}

// Compares floats by their bits where == is too lenient: 0.0f == -0.0f is true, though the bits
// are 0x00000000 and 0x80000000.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// Puts a big-endian 32-bit number at `offset` of a file (the SQLite header keeps its fields so).
void PatchBigEndian(const std::string& path, size_t offset, uint32_t value) {
  std::string bytes = ReadBytes(path);
  ASSERT_GE(bytes.size(), offset + 4);
  // The highest byte goes first: 0x12345678 becomes 12 34 56 78, and the version number 2 becomes
  // 00 00 00 02. The whole file is read and written back, so no store may have it open meanwhile.
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xff);
  WriteBytes(path, bytes);
}

// Makes `path` reachable (and, with `writable`, writable) by an unprivileged child.
void OpenUpFor(const std::string& path, bool writable) { chmod(path.c_str(), writable ? 01777 : 0755); }

// Each test gets its own folder and log. Stores opened through Open() write to the shared log_, so
// a test that counts lines after several opens must trim log_ first or use a second Log. Echo is
// off, and TearDown prints the log only when the test failed.
class StoreTest : public ::testing::Test {
 protected:
  StoreTest() { log_.SetEcho(false); }
  void TearDown() override {
    if (HasFailure()) std::fprintf(stderr, "log of the failed test:\n%s", Dump(log_).c_str());
  }
  std::unique_ptr<KeyValueStore> Open(const std::string& path) { return KeyValueStore::Open(path, log_); }

  TempDir dir_;
  Log log_;
};

// --- Values and kinds -------------------------------------------------------------------------

TEST_F(StoreTest, InMemoryStoreReadsZeroForMissingKeysAndKeepsKinds) {
  auto store = KeyValueStore::InMemory(log_);
  EXPECT_FALSE(store->persistent());
  EXPECT_EQ(store->path(), "");
  EXPECT_EQ(store->GetInt("missing"), 0);
  // Compared by bits so that a missing key must read as positive zero; -0.0f would pass a plain
  // EXPECT_EQ.
  EXPECT_EQ(Bits(store->GetFloat("missing")), Bits(0.0f));
  EXPECT_FALSE(store->Has("missing"));

  store->SetInt("level", 7);
  store->SetFloat("best_time", 12.5f);
  EXPECT_TRUE(store->Has("level"));
  EXPECT_EQ(store->GetInt("level"), 7);
  EXPECT_EQ(store->GetFloat("best_time"), 12.5f);
  // The wrong kind reads 0 and leaves the stored kind alone.
  EXPECT_EQ(Bits(store->GetFloat("level")), Bits(0.0f));
  EXPECT_EQ(store->GetInt("best_time"), 0);
  EXPECT_EQ(store->GetInt("level"), 7);
  EXPECT_EQ(store->GetFloat("best_time"), 12.5f);
  EXPECT_EQ(ErrorCount(log_), 0);
}

// The same contract as the in-memory test, now through a file, so that the two kinds of store
// cannot drift apart in how they treat missing keys and wrong kinds.
TEST_F(StoreTest, FileStoreReadsZeroForMissingKeysAndKeepsKinds) {
  auto store = Open(dir_ / "progress.db");
  ASSERT_TRUE(store->persistent()) << Dump(log_);
  EXPECT_EQ(store->path(), dir_ / "progress.db");
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetFloat("missing"), 0.0f);
  EXPECT_FALSE(store->Has("missing"));
  store->SetInt("level", 3);
  store->SetFloat("fuel", 0.25f);
  EXPECT_EQ(store->GetFloat("level"), 0.0f);
  EXPECT_EQ(store->GetInt("fuel"), 0);
  EXPECT_EQ(store->GetInt("level"), 3);
  EXPECT_EQ(store->GetFloat("fuel"), 0.25f);
  EXPECT_EQ(ErrorCount(log_), 0);
}

// Three keys that differ only in case or in a trailing space must stay three entries. The second
// half repeats the reads from the file, where a table with a NOCASE or RTRIM collation would have
// merged them even if the memory copy had not.
TEST_F(StoreTest, KeysAreExactAndCaseSensitive) {
  auto store = Open(dir_ / "progress.db");
  store->SetInt("Score", 1);
  store->SetInt("score", 2);
  store->SetInt("score ", 3);
  EXPECT_EQ(store->GetInt("Score"), 1);
  EXPECT_EQ(store->GetInt("score"), 2);
  EXPECT_EQ(store->GetInt("score "), 3);
  EXPECT_EQ(store->GetInt("SCORE"), 0);
  // The old store has to go before the new one opens. In a plain "store = Open(...)" the right
  // side runs first, while the old store still holds the file, and the second store would run
  // empty in memory.
  store.reset();
  store = Open(dir_ / "progress.db");
  EXPECT_EQ(store->GetInt("Score"), 1);
  EXPECT_EQ(store->GetInt("score"), 2);
  EXPECT_EQ(store->GetInt("score "), 3);
  EXPECT_FALSE(store->Has("SCORE"));
}

TEST_F(StoreTest, ValuesSurviveCloseAndReopen) {
  const std::string path = dir_ / "progress.db";
  // The length 3 is needed: built from the literal alone, the string would end at the zero byte
  // and be just "a". The later check that "a" reads 0 catches a store that cuts keys there.
  const std::string nulKey("a\0b", 3);
  const std::string longKey(5000, 'k');
  // If a key were pasted into the SQL text, this one would close the literal and drop the table.
  // It must come back as an ordinary key.
  const std::string injection = "x'); DROP TABLE entries; --";
  const float denormal = std::numeric_limits<float>::denorm_min();
  {
    auto store = Open(path);
    ASSERT_TRUE(store->persistent()) << Dump(log_);
    store->SetInt("max", INT_MAX);
    store->SetInt("min", INT_MIN);
    store->SetInt("zero", 0);
    store->SetFloat("pi", 3.14159274f);
    store->SetFloat("negzero", -0.0f);
    store->SetFloat("inf", std::numeric_limits<float>::infinity());
    store->SetFloat("-inf", -std::numeric_limits<float>::infinity());
    // SQLite turns a NaN bound as a double into NULL, so of all these floats this one is the
    // easiest to lose on the way to the file. NaN never equals itself, hence the isnan check after
    // reopening.
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetFloat("denormal", denormal);
    store->SetFloat("fltmax", std::numeric_limits<float>::max());
    store->SetFloat("fzero", 0.0f);
    store->SetInt("", 11);
    store->SetInt(nulKey, 12);
    store->SetInt("k\xc3\xa4y \xf0\x9f\x9a\x91", 13);
    store->SetInt("\xff\xfe not utf-8", 14);
    store->SetInt(longKey, 15);
    store->SetInt(injection, 16);
  }
  EXPECT_FALSE(Exists(path + "-wal")) << "closing checkpoints and removes the write-ahead log";
  auto store = Open(path);
  ASSERT_TRUE(store->persistent()) << Dump(log_);
  EXPECT_EQ(store->GetInt("max"), INT_MAX);
  EXPECT_EQ(store->GetInt("min"), INT_MIN);
  // GetInt alone cannot tell a stored 0 from a missing key, so Has must confirm that the zero was
  // really written.
  EXPECT_TRUE(store->Has("zero"));
  EXPECT_EQ(store->GetInt("zero"), 0);
  EXPECT_EQ(Bits(store->GetFloat("pi")), Bits(3.14159274f));
  EXPECT_EQ(Bits(store->GetFloat("negzero")), Bits(-0.0f));
  EXPECT_EQ(store->GetFloat("inf"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(store->GetFloat("-inf"), -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
  EXPECT_EQ(Bits(store->GetFloat("denormal")), Bits(denormal));
  EXPECT_EQ(store->GetFloat("fltmax"), std::numeric_limits<float>::max());
  EXPECT_TRUE(store->Has("fzero"));
  EXPECT_EQ(store->GetInt(""), 11);
  EXPECT_EQ(store->GetInt(nulKey), 12);
  EXPECT_EQ(store->GetInt("a"), 0);
  EXPECT_EQ(store->GetInt("k\xc3\xa4y \xf0\x9f\x9a\x91"), 13);
  EXPECT_EQ(store->GetInt("\xff\xfe not utf-8"), 14);
  EXPECT_EQ(store->GetInt(longKey), 15);
  EXPECT_EQ(store->GetInt(injection), 16);
  // Kinds survive too.
  EXPECT_EQ(store->GetFloat("max"), 0.0f);
  EXPECT_EQ(store->GetInt("pi"), 0);
  // 3 ints named for their values, 8 floats and 6 odd keys make 17. Two keys merged into one, or a
  // key split or added in the file, would change the count.
  EXPECT_EQ(store->Entries().size(), 17u);
  EXPECT_EQ(ErrorCount(log_), 0) << Dump(log_);
}

TEST_F(StoreTest, OverwritesAndKindChangesPersist) {
  const std::string path = dir_ / "progress.db";
  {
    auto store = Open(path);
    store->SetInt("a", 1);
    store->SetInt("a", 2);
    store->SetInt("a", 2);  // Same value again: nothing to write, still fine.
    store->SetFloat("b", 1.0f);
    store->SetInt("b", 5);  // A kind change is allowed, with a warning.
    EXPECT_EQ(store->GetInt("b"), 5);
    EXPECT_EQ(store->GetFloat("b"), 0.0f);
  }
  // The line must name the key, the old kind and the new one. Exactly one is expected: the
  // repeated int writes to "a" are no kind change, and reading "b" as a float afterwards must not
  // warn again.
  EXPECT_EQ(ErrorLinesWith(log_, {"\"b\"", "float", "int"}, LogLevel::Warning), 1) << Dump(log_);
  auto store = Open(path);
  EXPECT_EQ(store->GetInt("a"), 2);
  EXPECT_EQ(store->GetInt("b"), 5);
  EXPECT_EQ(store->GetFloat("b"), 0.0f);
}

TEST_F(StoreTest, EntriesAreSortedByKeyWithTheirKinds) {
  auto store = Open(dir_ / "progress.db");
  store->SetInt("zeta", 26);
  store->SetFloat("alpha", 1.5f);
  store->SetInt("Mid", -3);
  store->SetInt("mid", 4);
  // The order is by byte value, not alphabetical: 'M' is 0x4D and 'a' is 0x61, so "Mid" comes
  // before "alpha" and "mid" after it. In each entry the field of the other kind stays 0.
  std::vector<KeyValueStore::Entry> entries = store->Entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].key, "Mid");
  EXPECT_EQ(entries[1].key, "alpha");
  EXPECT_EQ(entries[2].key, "mid");
  EXPECT_EQ(entries[3].key, "zeta");
  EXPECT_FALSE(entries[0].isFloat);
  EXPECT_EQ(entries[0].intValue, -3);
  EXPECT_TRUE(entries[1].isFloat);
  EXPECT_EQ(entries[1].floatValue, 1.5f);
  EXPECT_EQ(entries[1].intValue, 0);
  EXPECT_EQ(entries[3].intValue, 26);
  EXPECT_EQ(entries[3].floatValue, 0.0f);
}

TEST_F(StoreTest, ManyKeysSurviveReopen) {
  const std::string path = dir_ / "progress.db";
  {
    auto store = Open(path);
    for (int i = 0; i < 2000; ++i) store->SetInt("mission." + std::to_string(i) + ".stars", i % 4);
  }
  auto store = Open(path);
  // The count has to be checked as well as the values: i % 4 is 0 for 500 of the 2000 keys, and a
  // lost key also reads 0.
  ASSERT_EQ(store->Entries().size(), 2000u);
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(store->GetInt("mission." + std::to_string(i) + ".stars"), i % 4);
}

TEST_F(StoreTest, CreatesMissingFolders) {
  const std::string path = dir_ / "a/b/c/progress.db";
  {
    auto store = Open(path);
    ASSERT_TRUE(store->persistent()) << Dump(log_);
    store->SetInt("x", 1);
  }
  // The temporary store lives to the end of this statement, so it is still open while GetInt runs
  // and closed before the test ends.
  EXPECT_EQ(Open(path)->GetInt("x"), 1);
}

// --- Corrupt and foreign files -----------------------------------------------------------------

// Opens a corrupt `bytes` file and checks it was set aside unchanged and the fresh store works.
void ExpectSetAside(Log& log, const TempDir& dir, const std::string& bytes) {
  // Writes `bytes` over whatever is at the path, opens it twice and leaves one set-aside file. The
  // first open must move the file away and start empty; the second must find the fresh store
  // healthy. The folder may hold no earlier set-aside file, and `log` no earlier line about one,
  // since both are counted as exactly 1.
  const std::string path = dir / "progress.db";
  WriteBytes(path, bytes);
  {
    auto store = KeyValueStore::Open(path, log);
    ASSERT_TRUE(store->persistent()) << Dump(log);
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_EQ(store->GetInt("anything"), 0);
    store->SetInt("after", 42);
    EXPECT_EQ(store->GetInt("after"), 42);
  }
  std::vector<std::string> aside = FilesStartingWith(dir.path(), "progress.db.corrupt-");
  ASSERT_EQ(aside.size(), 1u) << Dump(log);
  EXPECT_EQ(ReadBytes(aside[0]), bytes) << "the set-aside file keeps the original bytes";
  // The space after the path matters. The set-aside name begins with the path, so a search for the
  // bare path would match inside the new name, and a line that named only the new file would pass.
  EXPECT_EQ(ErrorLinesWith(log, {path + " ", aside[0]}), 1) << Dump(log);

  // A separate log, so that the count of 0 errors covers the second open alone and not the error
  // the first one had to write.
  Log again;
  again.SetEcho(false);
  auto store = KeyValueStore::Open(path, again);
  EXPECT_TRUE(store->persistent());
  EXPECT_EQ(store->GetInt("after"), 42) << "the fresh store persists";
  EXPECT_EQ(ErrorCount(again), 0) << Dump(again);
  EXPECT_EQ(FilesStartingWith(dir.path(), "progress.db.corrupt-").size(), 1u);
}

// A store written by this build: `keys` ints under "key number N", or "x" = 1 alone.
void WriteStore(const std::string& path, int keys) {
  Log log;
  log.SetEcho(false);
  auto store = KeyValueStore::Open(path, log);
  if (keys == 0) store->SetInt("x", 1);
  for (int i = 0; i < keys; ++i) store->SetInt("key number " + std::to_string(i), i);
}

// What a store does with a file it cannot use as it stands.
enum class Expected {
  SetAside,       // set aside unchanged, a fresh store in its place
  LeftUntouched,  // not changed and not set aside, the run kept in memory
};

struct DamagedFile {
  const char* name;
  // Makes the file's bytes at `path` (some start from a store this build wrote).
  void (*make)(const std::string& path, std::string* bytes);
  Expected expected;
  const char* errorWords;  // what the error line naming the file must also say ("": anything)
};

const DamagedFile kDamagedFiles[] = {
    {"Garbage", [](const std::string&, std::string* bytes) { *bytes = RandomBytes(8192, 1); }, Expected::SetAside, ""},
    {"Text", [](const std::string&, std::string* bytes) { *bytes = "level=3\nfuel=0.5\nthis is not a database\n"; },
     Expected::SetAside, ""},
    {"SmallGarbage", [](const std::string&, std::string* bytes) { *bytes = RandomBytes(100, 2); }, Expected::SetAside,
     ""},
    {"DamagedPages",
     [](const std::string& path, std::string* bytes) {
       WriteStore(path, 3000);
       const std::string good = ReadBytes(path);
       ASSERT_GT(good.size(), 4 * 4096u);
       // Keep the header page, scribble over the rest.
       *bytes = good.substr(0, 4096) + RandomBytes(good.size() - 4096, 3);
     },
     Expected::SetAside, ""},
    {"ForeignSqlite",
     [](const std::string& path, std::string* bytes) {
       WriteStore(path, 0);
       PatchBigEndian(path, 68, 0x12345678);  // application_id: another program's database.
       *bytes = ReadBytes(path);
     },
     Expected::SetAside, "not a Lifeline progress store"},
    {"NewerVersion",
     [](const std::string& path, std::string* bytes) {
       WriteStore(path, 0);
       PatchBigEndian(path, 60, 2);  // user_version: a schema this build does not know.
       *bytes = ReadBytes(path);
     },
     Expected::LeftUntouched, "newer version"},
};

void PrintTo(const DamagedFile& file, std::ostream* out) { *out << file.name; }

class DamagedFileTest : public StoreTest, public ::testing::WithParamInterface<DamagedFile> {};

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest, ::testing::ValuesIn(kDamagedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DamagedFileTest, IsSetAsideOrLeftUntouched) {
  const DamagedFile& file = GetParam();
  const std::string path = dir_ / "progress.db";
  std::string bytes;
  file.make(path, &bytes);
  if (HasFatalFailure()) return;
  if (file.expected == Expected::SetAside) {
    ExpectSetAside(log_, dir_, bytes);
  } else {
    WriteBytes(path, bytes);
    {
      auto store = Open(path);
      EXPECT_FALSE(store->persistent());
      store->SetInt("y", 2);
      EXPECT_EQ(store->GetInt("y"), 2);
    }
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_TRUE(FilesStartingWith(dir_.path(), "progress.db.corrupt-").empty());
  }
  if (file.errorWords[0]) {
    EXPECT_EQ(ErrorLinesWith(log_, {path, file.errorWords}), 1) << Dump(log_);
  }
}

TEST_F(StoreTest, StaleWriteAheadLogGoesAsideWithItsFile) {
  const std::string path = dir_ / "progress.db";
  const std::string garbage = RandomBytes(4096, 4);
  const std::string wal = RandomBytes(5000, 5);
  WriteBytes(path, garbage);
  // SQLite finds a write-ahead log by adding "-wal" to the database name. Left in place, this one
  // would lie beside the fresh progress.db as if it belonged to it.
  WriteBytes(path + "-wal", wal);
  {
    auto store = Open(path);
    ASSERT_TRUE(store->persistent()) << Dump(log_);
    store->SetInt("fresh", 1);
  }
  std::vector<std::string> aside = FilesStartingWith(dir_.path(), "progress.db.corrupt-");
  ASSERT_EQ(aside.size(), 2u);  // The file and its -wal.
  EXPECT_EQ(ReadBytes(aside[0]), garbage);
  // The suffix comes after the complete new name, so the pair still matches by SQLite's rule and
  // can be opened together for recovery.
  EXPECT_EQ(aside[1], aside[0] + "-wal");
  EXPECT_EQ(ReadBytes(aside[1]), wal);
  EXPECT_EQ(Open(path)->GetInt("fresh"), 1);
}

TEST_F(StoreTest, SetAsideNeverOverwritesAnEarlierOne) {
  const std::string path = dir_ / "progress.db";
  const std::string first = RandomBytes(3000, 6);
  const std::string second = RandomBytes(3000, 7);
  WriteBytes(path, first);
  // Opening sets the first file aside and puts a fresh store in its place; reset() closes that
  // store at once, so the next WriteBytes does not overwrite a file in use.
  Open(path).reset();
  WriteBytes(path, second);  // Within the same second, most likely: same name would be picked.
  Open(path).reset();
  std::vector<std::string> aside = FilesStartingWith(dir_.path(), "progress.db.corrupt-");
  ASSERT_EQ(aside.size(), 2u) << Dump(log_);
  std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
  // The two names need not sort in the order the files were set aside, so either order is
  // accepted. What counts is that both contents survive.
  EXPECT_TRUE((contents[0] == first && contents[1] == second) || (contents[0] == second && contents[1] == first));
}

// --- Places that cannot be written ------------------------------------------------------------

TEST_F(StoreTest, UnwritableFolderFallsBackToMemory) {
  const std::string folder = dir_ / "readonly";
  // Mode 0555 stops nobody who runs as root, which is why the store is opened in an unprivileged
  // child.
  ASSERT_EQ(mkdir(folder.c_str(), 0555), 0);
  OpenUpFor(dir_.path(), false);
  const std::string path = folder + "/progress.db";
  // A gtest failure inside the child would not count in this process. The child therefore returns
  // text, "" for success and otherwise what went wrong, and the parent asserts on that; the
  // child's log has to travel in the same text.
  std::string report = RunInChild(
      [&]() -> std::string {
        Log log;
        log.SetEcho(false);
        auto store = KeyValueStore::Open(path, log);
        if (store->persistent()) return "the store claims to be persistent";
        // A store that fell back to memory still names the file it was asked for, whereas one made
        // by InMemory() has an empty path.
        if (store->path() != path) return "path() is " + store->path();
        store->SetInt("level", 9);
        store->SetFloat("fuel", 0.5f);
        if (store->GetInt("level") != 9 || store->GetFloat("fuel") != 0.5f) return "values not kept in memory";
        if (ErrorLinesWith(log, {path, "memory"}) != 1) return "no error line naming the path:\n" + Dump(log);
        if (Exists(path)) return "a file appeared";
        return "";
      },
      /*unprivileged=*/true);
  EXPECT_EQ(report, "");
}

// A store path that no file can take: the store keeps to memory, says so naming the path, and
// leaves what is there as it was.
struct NoPlaceForAFile {
  const char* name;
  // Makes what stands in the way under `dir`; the store's path.
  std::string (*make)(const std::string& dir);
  // Whether what stood in the way is still there as it was.
  bool (*leftAsItWas)(const std::string& dir, const std::string& path);
};

const NoPlaceForAFile kNoPlaceForAFile[] = {
    {"FolderThatIsAFile",
     [](const std::string& dir) {
       WriteBytes(dir + "/not-a-folder", "x");
       return dir + "/not-a-folder/progress.db";
     },
     [](const std::string& dir, const std::string&) { return ReadBytes(dir + "/not-a-folder") == "x"; }},
    {"PathThatIsAFolder",
     [](const std::string& dir) {
       const std::string path = dir + "/progress.db";
       return mkdir(path.c_str(), 0700) == 0 ? path : std::string();
     },
     [](const std::string& dir, const std::string& path) {
       return fs::is_directory(path) && FilesStartingWith(dir, "progress.db.corrupt-").empty();
     }},
};

void PrintTo(const NoPlaceForAFile& place, std::ostream* out) { *out << place.name; }

class NoPlaceForAFileTest : public StoreTest, public ::testing::WithParamInterface<NoPlaceForAFile> {};

INSTANTIATE_TEST_SUITE_P(Places, NoPlaceForAFileTest, ::testing::ValuesIn(kNoPlaceForAFile),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(NoPlaceForAFileTest, FallsBackToMemory) {
  const std::string path = GetParam().make(dir_.path());
  ASSERT_FALSE(path.empty());
  auto store = Open(path);
  EXPECT_FALSE(store->persistent());
  store->SetInt("level", 9);
  EXPECT_EQ(store->GetInt("level"), 9);
  EXPECT_EQ(ErrorLinesWith(log_, {path, "memory"}), 1) << Dump(log_);
  EXPECT_TRUE(GetParam().leftAsItWas(dir_.path(), path));
}

// A healthy store whose file's mode shuts this game out: a file it may read but not write is
// loaded and the run kept in memory; one it may not even read is set aside for a fresh store.
struct ShutOutFile {
  const char* name;
  mode_t mode;
  bool readable;
};

const ShutOutFile kShutOutFiles[] = {{"ReadOnly", 0444, true}, {"Unreadable", 0, false}};

void PrintTo(const ShutOutFile& file, std::ostream* out) { *out << file.name; }

class ShutOutFileTest : public StoreTest, public ::testing::WithParamInterface<ShutOutFile> {};

INSTANTIATE_TEST_SUITE_P(Modes, ShutOutFileTest, ::testing::ValuesIn(kShutOutFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// What the store gives on a file it may read but not write.
std::string CheckReadOnly(KeyValueStore& store, const Log& log, const std::string& path) {
  if (store.persistent()) return "a read-only file claims to be persistent";
  if (store.GetInt("level") != 4) return "the entries were not loaded:\n" + Dump(log);
  store.SetInt("level", 5);
  if (store.GetInt("level") != 5) return "set not kept in memory";
  if (ErrorLinesWith(log, {path, "read-only"}) != 1) return "no error line:\n" + Dump(log);
  if (!FilesStartingWith(fs::path(path).parent_path().string(), "progress.db.corrupt-").empty()) {
    return "a healthy read-only file was set aside";
  }
  return "";
}

// What the store gives on a file it may not read.
std::string CheckSetAside(KeyValueStore& store, const Log& log, const std::string& path, const std::string& bytes) {
  if (!store.persistent()) return "no fresh store:\n" + Dump(log);
  if (store.Has("level")) return "the fresh store is not empty";
  store.SetInt("level", 5);
  std::vector<std::string> aside = FilesStartingWith(fs::path(path).parent_path().string(), "progress.db.corrupt-");
  if (aside.size() != 1) return "not set aside:\n" + Dump(log);
  if (ErrorLinesWith(log, {path + " ", aside[0]}) != 1) return "no error line naming both:\n" + Dump(log);
  chmod(aside[0].c_str(), 0600);
  if (ReadBytes(aside[0]) != bytes) return "the set-aside file changed";
  return "";
}

TEST_P(ShutOutFileTest, IsLoadedInMemoryOrSetAside) {
  const ShutOutFile& file = GetParam();
  const std::string folder = dir_ / "rw";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  OpenUpFor(dir_.path(), false);
  OpenUpFor(folder, true);
  const std::string path = folder + "/progress.db";
  std::string report = RunInChild(
      [&]() -> std::string {
        Log log;
        log.SetEcho(false);
        {
          auto store = KeyValueStore::Open(path, log);
          if (!store->persistent()) return "cannot create the store:\n" + Dump(log);
          store->SetInt("level", 4);
        }
        const std::string bytes = ReadBytes(path);
        if (chmod(path.c_str(), file.mode) != 0) return "chmod failed";
        log.Trim(0);
        auto store = KeyValueStore::Open(path, log);
        return file.readable ? CheckReadOnly(*store, log, path) : CheckSetAside(*store, log, path, bytes);
      },
      /*unprivileged=*/true);
  EXPECT_EQ(report, "");
  if (!file.readable) {
    EXPECT_EQ(Open(path)->GetInt("level"), 5);
  }
}

// A write that fails (here: the file size limit at 0, so that no file can take a byte, as on a
// full disk) is logged with the key, the path and SQLite's message; it waits in memory, the
// player's line says why, and it goes to the file together with the next write that works: the
// file never holds the later value without the earlier ones. Keys set together go together.
TEST_F(StoreTest, FailedWritesWaitAndGoWithTheNextWriteThatWorks) {
  const std::string path = dir_ / "progress.db";
  std::string report = RunInChild(
      [&]() -> std::string {
        Log log;
        log.SetEcho(false);
        auto store = KeyValueStore::Open(path, log);
        if (!store->persistent()) return "cannot create the store:\n" + Dump(log);
        store->SetInt("saved", 1);
        signal(SIGXFSZ, SIG_IGN);
        rlimit full{0, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) return "setrlimit failed";
        store->SetInt("lost.key", 7);
        store->SetFloat("lost.float", 2.5f);
        {
          KeyValueStore::WriteTogether purchase(*store);
          store->SetInt("vehicle", 1);
          store->SetInt("cash", 500);
        }
        if (store->GetInt("lost.key") != 7 || store->GetFloat("lost.float") != 2.5f) return "value not in memory";
        if (store->GetInt("saved") != 1) return "earlier value lost";
        if (ErrorLinesWith(log, {"\"lost.key\"", path, "disk"}) != 1) return "no error line:\n" + Dump(log);
        if (ErrorLinesWith(log, {"\"lost.float\"", path}) != 1) return "no error line:\n" + Dump(log);
        if (ErrorLinesWith(log, {"\"vehicle\", \"cash\"", path}) != 1)
          return "no error line for the pair:\n" + Dump(log);
        if (store->pendingWrites() != 4) return "waiting: " + std::to_string(store->pendingWrites());
        if (store->trouble().find("cannot be saved") == std::string::npos) return "no line for the player";
        if (store->RetryPending()) return "a retry on a full disk claims success";
        // Room again: the next write carries the waiting ones.
        rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &room) != 0) return "setrlimit failed";
        store->SetInt("later", 3);
        if (store->pendingWrites() != 0 || !store->trouble().empty()) return "still waiting: " + store->trouble();
        return "";
      },
      /*unprivileged=*/false);
  EXPECT_EQ(report, "");
  auto store = Open(path);
  EXPECT_EQ(store->GetInt("saved"), 1);
  EXPECT_EQ(store->GetInt("lost.key"), 7);
  EXPECT_EQ(store->GetFloat("lost.float"), 2.5f);
  EXPECT_EQ(store->GetInt("vehicle"), 1);
  EXPECT_EQ(store->GetInt("cash"), 500);
  EXPECT_EQ(store->GetInt("later"), 3);
}

// Keys set together reach the file in one transaction: a kill between them cannot separate them.
TEST_F(StoreTest, KeysSetTogetherAreOneTransaction) {
  const std::string path = dir_ / "progress.db";
  auto store = Open(path);
  std::vector<std::string> seen;
  store->SetWriteObserver(
      [&](const KeyValueStore::Entry& e, bool committed) { seen.push_back((committed ? "C " : "B ") + e.key); });
  {
    KeyValueStore::WriteTogether purchase(*store);
    store->SetInt("vehicle", 1);
    EXPECT_TRUE(seen.empty()) << "a write inside went out alone";
    store->SetInt("cash", 500);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"B vehicle", "B cash", "C vehicle", "C cash"}));
}

// --- A full disk, for real: a 64 KiB file system of the test's own --------------------------

constexpr size_t kSmallDisk = 64 * 1024;

// A purchase made while the disk is full waits; once there is room, the next write takes it to
// the file with it, so after a restart the money paid has bought the vehicle.
TEST_F(StoreTest, PurchaseOnAFullDiskReachesTheFileWithTheNextWrite) {
  testing_support::SmallDiskRun run =
      testing_support::RunOnSmallDisk(kSmallDisk, [](const std::string& disk) -> std::string {
        const std::string path = disk + "/progress.db";
        Log log;
        log.SetEcho(false);
        {
          auto store = KeyValueStore::Open(path, log);
          store->SetInt("Cash", 2000);
        }
        auto store = KeyValueStore::Open(path, log);
        if (!store->persistent()) return "no store:\n" + Dump(log);
        const std::string filler = testing_support::FillDisk(disk);
        {
          KeyValueStore::WriteTogether purchase(*store);
          store->SetInt("Locked3", 1);
          store->SetInt("Cash", 500);
        }
        if (store->pendingWrites() != 2) return "the purchase did not wait: " + std::to_string(store->pendingWrites());
        if (store->trouble() != "Progress cannot be saved: the disk is full")
          return "player's line: " + store->trouble();
        unlink(filler.c_str());
        store->SetInt("Cash", 510);
        if (store->pendingWrites() != 0 || !store->trouble().empty()) return "still waiting: " + store->trouble();
        store.reset();
        auto again = KeyValueStore::Open(path, log);
        if (again->GetInt("Cash") != 510 || again->GetInt("Locked3") != 1)
          return "after a restart: Cash " + std::to_string(again->GetInt("Cash")) + ", Locked3 " +
                 std::to_string(again->GetInt("Locked3"));
        return "";
      });
  if (!run.skipped.empty()) GTEST_SKIP() << "no small disk here: " << run.skipped;
  EXPECT_EQ(run.report, "");
}

// A game that starts on a full disk still reads the saved progress (a store closed cleanly, and
// one whose last writes are still in its write-ahead log), leaves nothing new beside it, keeps
// the run's changes and writes them once a retry finds room.
TEST_F(StoreTest, FullDiskAtLaunchReadsTheProgressAndSavesOnceThereIsRoom) {
  for (bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed, its log not yet folded in" : "closed cleanly");
    testing_support::SmallDiskRun run =
        testing_support::RunOnSmallDisk(kSmallDisk, [&](const std::string& disk) -> std::string {
          const std::string path = disk + "/progress.db";
          Log log;
          log.SetEcho(false);
          std::string child = RunInChild(
              [&]() -> std::string {
                auto store = KeyValueStore::Open(path, log);
                store->SetInt("Cash", 220);
                store->SetInt("Locked3", 1);
                if (killed) _exit(0);  // no close: the writes stay in the log
                return "";
              },
              false);
          if (!child.empty()) return child;
          const bool hadShm = Exists(path + "-shm");
          const std::string filler = testing_support::FillDisk(disk);
          auto store = KeyValueStore::Open(path, log);
          if (store->GetInt("Cash") != 220 || store->GetInt("Locked3") != 1) return "progress not read:\n" + Dump(log);
          if (!hadShm && Exists(path + "-shm")) return "a log index was left behind";
          store->SetInt("Cash", 320);
          if (store->trouble() != "Progress cannot be saved: the disk is full")
            return "player's line: " + store->trouble();
          if (store->RetryPending()) return "a retry on a full disk claims success";
          unlink(filler.c_str());
          if (!store->RetryPending() || !store->persistent()) return "no save once there was room:\n" + Dump(log);
          store.reset();
          auto again = KeyValueStore::Open(path, log);
          if (again->GetInt("Cash") != 320 || again->GetInt("Locked3") != 1) return "after a restart:\n" + Dump(log);
          return "";
        });
    if (!run.skipped.empty()) GTEST_SKIP() << "no small disk here: " << run.skipped;
    EXPECT_EQ(run.report, "");
  }
}

// --- One game per store ----------------------------------------------------------------------

TEST_F(StoreTest, SecondStoreOnTheSameFileRunsEmptyInMemoryAndSaysWhichFile) {
  const std::string path = dir_ / "progress.db";
  auto first = Open(path);
  first->SetInt("Cash", 220);
  auto second = Open(path);
  EXPECT_TRUE(second->inUseElsewhere());
  EXPECT_FALSE(second->persistent());
  // The second store does not even show the saved value. A copy of the progress would look
  // playable, though nothing done with it could be kept.
  EXPECT_FALSE(second->Has("Cash"));
  EXPECT_NE(second->trouble().find(path), std::string::npos) << second->trouble();
  EXPECT_EQ(ErrorLinesWith(log_, {path, "in use"}), 1) << Dump(log_);
  second->SetInt("Cash", 999);
  second.reset();
  // Written after the second store set 999 and closed. The 230 read at the end shows that the
  // first store kept its hold on the file throughout.
  first->SetInt("Cash", 230);
  first.reset();
  auto third = Open(path);
  EXPECT_FALSE(third->inUseElsewhere()) << "the lock goes with the store that held it";
  EXPECT_EQ(third->GetInt("Cash"), 230);
}

// The lock belongs to the file, whatever name reaches it: a second game through a symbolic or a
// hard link, or beside a "<store>.lock" that is a link to nowhere, finds the file in use and
// writes nothing, so the first game's acknowledged write is never lost.
TEST_F(StoreTest, ASecondStoreThroughALinkFindsTheFileInUseAndCannotLoseTheFirstsWrites) {
  const std::string path = dir_ / "s.db";
  const struct {
    const char* what;
    std::function<std::string()> second;  // the name the second game is given
  } cases[] = {
      {"a symbolic link to the store",
       [&] {
         const std::string link = dir_ / "symlink.db";
         EXPECT_EQ(symlink(path.c_str(), link.c_str()), 0);
         return link;
       }},
      {"a hard link to the store",
       [&] {
         const std::string link = dir_ / "hardlink.db";
         EXPECT_EQ(::link(path.c_str(), link.c_str()), 0);
         return link;
       }},
      {"the store beside a lock file linked to nowhere",
       [&] {
         EXPECT_EQ(symlink((dir_ / "gone/x").c_str(), (path + ".lock").c_str()), 0);
         return path;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"s.db", "s.db-wal", "s.db-shm", "s.db.lock", "symlink.db", "hardlink.db"})
      unlink((dir_ / name).c_str());
    auto first = Open(path);
    ASSERT_TRUE(first->persistent()) << Dump(log_);
    first->SetInt("Cash", 220);
    const std::string name = c.second();
    auto second = Open(name);
    EXPECT_TRUE(second->inUseElsewhere());
    EXPECT_EQ(second->unlockedReason(), "is in use by another game");
    EXPECT_FALSE(second->persistent());
    EXPECT_FALSE(second->Has("Cash"));
    second->SetInt("Cash", 30);
    second.reset();
    first.reset();
    EXPECT_EQ(Open(path)->GetInt("Cash"), 220) << "the first game's write was lost";
  }
}

// Where no lock can be had, the store is never written: it runs empty in memory and says why.
TEST_F(StoreTest, AStoreThatCannotBeLockedIsNeverWritten) {
  const std::string pipe = dir_ / "pipe.db";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  auto store = Open(pipe);
  EXPECT_FALSE(store->persistent());
  EXPECT_FALSE(store->inUseElsewhere());
  EXPECT_EQ(store->unlockedReason(), "cannot be locked (is not a regular file)");
  EXPECT_NE(store->trouble().find(pipe + " cannot be locked"), std::string::npos) << store->trouble();
  store->SetInt("Cash", 30);
  store->RetryPending();
  EXPECT_FALSE(store->persistent());
}

// --- Reading where SQLite cannot write --------------------------------------------------------

// A game killed with its last writes in the log, then the folder made read-only and the log's
// index gone: the values in the log are read, and no file there changes.
TEST_F(StoreTest, ReadOnlyFolderWithALogButNoIndexReadsTheLog) {
  const std::string folder = dir_ / "save";
  const std::string path = folder + "/progress.db";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(RunInChild(
                [&]() -> std::string {
                  Log log;
                  auto store = KeyValueStore::Open(path, log);
                  store->SetInt("Cash", 220);
                  store->SetFloat("gyro", 0.75f);
                  _exit(0);  // killed: no close, the writes stay in the log
                },
                false),
            "");
  unlink((path + "-shm").c_str());
  unlink((path + ".lock").c_str());
  ASSERT_GT(ReadBytes(path + "-wal").size(), 0u);
  const std::string db = ReadBytes(path), wal = ReadBytes(path + "-wal");
  OpenUpFor(dir_.path(), false);
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  std::string report = RunInChild(
      [&]() -> std::string {
        Log log;
        log.SetEcho(false);
        auto store = KeyValueStore::Open(path, log);
        if (store->persistent()) return "a read-only folder claims to keep writes";
        if (store->GetInt("Cash") != 220 || store->GetFloat("gyro") != 0.75f)
          return "the log was not read:\n" + Dump(log);
        if (store->trouble() != "Progress cannot be saved: the save folder is read-only") return store->trouble();
        return "";
      },
      /*asNobody=*/true);
  EXPECT_EQ(report, "");
  chmod(folder.c_str(), 0755);
  EXPECT_TRUE(ReadBytes(path) == db) << "the file changed";
  EXPECT_TRUE(ReadBytes(path + "-wal") == wal) << "the log changed";
  EXPECT_FALSE(Exists(path + "-shm"));
}

// --- Tables of the store's own kind that are not today's exactly -------------------------------

// Runs SQL on a new SQLite file at `path`.
void MakeDatabase(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  // EXPECT and not ASSERT, so that after a failed statement the message is still freed and the
  // database closed. On success `error` stays null, which sqlite3_free accepts.
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

struct LooseTable {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  const char* sql;  // run after the header marks (application_id, user_version)
};

// Joins the store fixture with a table definition, so each test body runs once per table listed in
// INSTANTIATE_TEST_SUITE_P with a folder and a log of its own.
class LooseTableTest : public StoreTest, public ::testing::WithParamInterface<LooseTable> {};

// Each value is read exactly or not at all; the file is migrated to today's table with the
// original kept beside it, and the fresh file opens without a word.
TEST_P(LooseTableTest, IsReadExactlyAndMigratedWithTheOriginalKept) {
  const std::string path = dir_ / "progress.db";
  // The id and version mark the file as the store's own, so only the table's shape is unusual. Of
  // the six rows, kind 0 means int and 1 means float. 'odd' is text under the float kind, and
  // 'big' is 5000000000 where an int ends at 2147483647; these two cannot be read exactly and are
  // skipped, which leaves four.
  MakeDatabase(path, std::string("PRAGMA application_id = 1280068438; PRAGMA user_version = 1;") + GetParam().sql +
                         "INSERT INTO entries VALUES ('Cash', 0, 220), ('speed', 1, 5.0), ('half', 1, 0.5),"
                         " ('whole', 0, 7.0), ('odd', 1, 'not a number'), ('big', 0, 5000000000);");
  const std::string original = ReadBytes(path);
  {
    auto store = Open(path);
    ASSERT_TRUE(store->persistent()) << Dump(log_);
    EXPECT_EQ(store->GetInt("Cash"), 220);
    EXPECT_EQ(Bits(store->GetFloat("speed")), Bits(5.0f)) << "a whole-number float";
    EXPECT_EQ(store->GetFloat("half"), 0.5f);
    // Stored as 7.0 but marked as an int: the kind column decides how it is read, and no fraction
    // is lost, so it counts as exact.
    EXPECT_EQ(store->GetInt("whole"), 7);
    EXPECT_FALSE(store->Has("odd"));
    EXPECT_FALSE(store->Has("big"));
  }
  EXPECT_EQ(ErrorLinesWith(log_, {"skipped 2 entries"}, LogLevel::Warning), 1) << Dump(log_);
  std::vector<std::string> kept = FilesStartingWith(dir_.path(), "progress.db.loose-");
  ASSERT_EQ(kept.size(), 1u) << Dump(log_);
  EXPECT_TRUE(ReadBytes(kept[0]) == original) << "the original changed";
  EXPECT_TRUE(FilesStartingWith(dir_.path(), "progress.db.corrupt-").empty());
  Log again;
  again.SetEcho(false);
  auto store = KeyValueStore::Open(path, again);
  EXPECT_EQ(Bits(store->GetFloat("speed")), Bits(5.0f));
  EXPECT_EQ(store->Entries().size(), 4u);
  // Not one line of any level, so the migration and its warning about skipped entries happen once
  // and not at each start.
  EXPECT_TRUE(again.lines().empty()) << Dump(again);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, LooseTableTest,
    ::testing::Values(LooseTable{"NotStrict",
                                 "CREATE TABLE entries (key TEXT NOT NULL PRIMARY KEY, kind INTEGER NOT NULL,"
                                 " value ANY) WITHOUT ROWID;"},
                      LooseTable{"NoTypes", "CREATE TABLE entries (key, kind, value);"},
                      LooseTable{
                          "StrictWithAnExtraIndex",
                          "CREATE TABLE entries (key TEXT NOT NULL PRIMARY KEY, kind INTEGER NOT NULL, value ANY)"
                          " STRICT; CREATE INDEX by_kind ON entries (kind);"}),
    [](const ::testing::TestParamInfo<LooseTable>& info) { return std::string(info.param.name); });

// --- Durability -------------------------------------------------------------------------------

// A child opens the store, sets a key, tells the parent through a pipe once SetInt has returned,
// and is killed with SIGKILL; the value must be in the file.
TEST_F(StoreTest, ValueSurvivesKillRightAfterSet) {
  const std::string path = dir_ / "progress.db";
  // Each round works on the file the last kill left behind and writes a new number, so a lost
  // write shows up as the previous round's value. This covers the death of the process, not a
  // power cut: what was handed to the kernel outlives a SIGKILL.
  for (int round = 1; round <= 5; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      Log log;
      log.SetEcho(false);
      auto store = KeyValueStore::Open(path, log);
      store->SetInt("round", round);
      store->SetFloat("round.float", round * 0.5f);
      char ok = store->persistent() ? 'y' : 'n';
      ssize_t ignored = write(fds[1], &ok, 1);
      (void)ignored;
      // The child must never return from here. Leaving the test body would destroy the store and
      // close it properly, and the kill would then prove nothing.
      for (;;) pause();
    }
    // With the parent's copy of the write end closed, a child that dies early makes read() return
    // 0 and the test fails. Otherwise the read would wait forever.
    close(fds[1]);
    char got = 0;
    ASSERT_EQ(read(fds[0], &got, 1), 1);
    close(fds[0]);
    kill(pid, SIGKILL);
    int status = 0;
    // Waiting makes sure the child is gone, and its lock on the store with it, before the parent
    // opens the same file. WIFSIGNALED then confirms that it died from the signal and did not exit
    // by itself.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(got, 'y');
    auto store = Open(path);
    ASSERT_TRUE(store->persistent());
    EXPECT_EQ(store->GetInt("round"), round);
    EXPECT_EQ(store->GetFloat("round.float"), round * 0.5f);
  }
  EXPECT_EQ(ErrorCount(log_), 0) << Dump(log_);
}

// A child sets a counter as fast as it can and reports each value once set; killed mid-stream,
// the file holds at least the last reported value.
TEST_F(StoreTest, ValuesSurviveKillDuringAStreamOfSets) {
  const std::string path = dir_ / "progress.db";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    Log log;
    log.SetEcho(false);
    auto store = KeyValueStore::Open(path, log);
    for (int32_t i = 1;; ++i) {
      store->SetInt("counter", i);
      store->SetInt("key." + std::to_string(i % 50), i);
      // Reports i only after both sets have returned, so each number in the pipe stands for two
      // values that must already be durable. Four bytes are written to a pipe in one piece, so the
      // parent never reads half a number.
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  close(fds[1]);
  int32_t last = 0;
  // The child sends 1, 2, 3 and so on, so after 60 reads `last` is 60.
  for (int received = 0; received < 60; ++received) ASSERT_EQ(read(fds[0], &last, sizeof last), 4);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(fds[0]);
  auto store = Open(path);
  ASSERT_TRUE(store->persistent()) << Dump(log_);
  // At least, not equal: the child runs ahead of the pipe and may have set more before the kill.
  // With last = 60 the second key is "key.10", set at 10 and again at 60, so a lost later write
  // would leave 10 there and fail.
  EXPECT_GE(store->GetInt("counter"), last);
  EXPECT_GE(store->GetInt("key." + std::to_string(last % 50)), last);
  EXPECT_EQ(ErrorCount(log_), 0) << Dump(log_);
}

// --- Default path ------------------------------------------------------------------------------

class ScopedEnv {
 public:
  explicit ScopedEnv(const char* name) : name_(name) {
    const char* value = std::getenv(name);
    if (value) old_ = value;
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  void Set(const std::string& value) { setenv(name_, value.c_str(), 1); }
  void Unset() { unsetenv(name_); }

 private:
  const char* name_;
  // Empty when the variable was not set at all, which differs from being set to "". The destructor
  // then removes the variable instead of leaving an empty one for the next test.
  std::optional<std::string> old_;
};

TEST_F(StoreTest, DefaultPathHonoursXdgDataHome) {
  ScopedEnv xdg("XDG_DATA_HOME");
  xdg.Set(dir_ / "data");
  EXPECT_EQ(DefaultStorePath(), dir_ / "data/lifeline/progress.db");
  // Asking for the path already creates its folder; the file itself comes with Open.
  EXPECT_TRUE(fs::is_directory(dir_ / "data/lifeline"));
  auto store = Open(DefaultStorePath());
  EXPECT_TRUE(store->persistent());
}

TEST_F(StoreTest, DefaultPathFallsBackToHomeWhenXdgDataHomeIsUnsetEmptyOrRelative) {
  ScopedEnv xdg("XDG_DATA_HOME");
  ScopedEnv home("HOME");
  // Points HOME at the test's folder, because DefaultStorePath creates directories and would
  // otherwise do so in the real home of whoever runs the tests.
  home.Set(dir_.path());
  const std::string expected = dir_ / ".local/share/lifeline/progress.db";
  xdg.Unset();
  EXPECT_EQ(DefaultStorePath(), expected);
  EXPECT_TRUE(fs::is_directory(dir_ / ".local/share/lifeline"));
  xdg.Set("");
  EXPECT_EQ(DefaultStorePath(), expected);
  // The XDG base directory rules call a relative path invalid and have it ignored. Followed
  // literally, it would make the save's place depend on the folder the game was started from.
  xdg.Set("relative/data");
  EXPECT_EQ(DefaultStorePath(), expected);
}

}  // namespace
}  // namespace ll
