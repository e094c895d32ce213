// The persistent key-value store: SQLite (WAL, synchronous=FULL) behind an in-memory copy.
#include "platform/store/key_value_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <utility>

#include "platform/store/store_files.h"

namespace ll {
namespace {

constexpr int kBusyTimeoutMs = 1000;
// "LLKV", written to the file header by kCreateSchema: marks a file as a Lifeline store.
constexpr int kApplicationId = 0x4C4C4B56;
constexpr int kSchemaVersion = 1;  // PRAGMA user_version of the schema below.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;

// One row per key. The kind is kept with the value; ints are INTEGER, floats REAL (a float is
// exact as a double), NaN is NULL (SQLite turns NaN into NULL anyway). STRICT keeps the types
// exactly as bound; the checks refuse a row whose value does not match its kind.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE entries ("
    "  key   TEXT    NOT NULL PRIMARY KEY,"
    "  kind  INTEGER NOT NULL CHECK (kind IN (0, 1)),"
    "  value ANY,"
    "  CHECK ((kind = 0 AND typeof(value) = 'integer') OR"
    "         (kind = 1 AND typeof(value) IN ('real', 'null')))"
    ") STRICT, WITHOUT ROWID;"
    "PRAGMA application_id = 1280068438;"  // kApplicationId
    "PRAGMA user_version = 1;"             // kSchemaVersion
    "COMMIT;";
static_assert(kApplicationId == 1280068438);

constexpr const char* kUpsert =
    "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

bool SameValue(bool isFloat, int i, float f, bool otherIsFloat, int otherI, float otherF) {
  if (isFloat != otherIsFloat) return false;
  return isFloat ? std::bit_cast<uint32_t>(f) == std::bit_cast<uint32_t>(otherF) : i == otherI;
}

std::string Quoted(const std::string& key) { return "\"" + key + "\""; }

// A connection and its write statement, closed together.
struct Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Close(); }
  // Finalizes the statement and closes the connection (which checkpoints the write-ahead log).
  // Returns the close result; a second call does nothing.
  int Close() {
    sqlite3_finalize(upsert);
    upsert = nullptr;
    int rc = sqlite3_close(db);
    db = nullptr;
    return rc;
  }
};

}  // namespace

namespace {

enum class Outcome {
  Ok,           // Open and writable.
  Corrupt,      // Not a Lifeline store, damaged, or cannot be opened: to be set aside.
  Unavailable,  // Cannot be opened or created for another reason: run in memory.
  ReadOnly,     // Readable but not writable: entries loaded, run in memory.
  Newer,        // A store of a newer schema: left untouched, run in memory.
};

struct LoadedEntry {
  std::string key;
  bool isFloat;
  int intValue;
  float floatValue;
};

struct Attempt {
  Outcome outcome = Outcome::Unavailable;
  std::string reason;
  std::vector<LoadedEntry> entries;
  size_t skippedRows = 0;
  int code = SQLITE_OK;  // the SQLite result that made it fail, if one did
};

Outcome OutcomeOf(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Outcome::Corrupt
                                                               : Outcome::Unavailable;
}

// Fills `attempt` from the last error on `db` and returns false (for `return Fail(...)`).
bool Fail(Attempt& attempt, sqlite3* db, int rc, const std::string& what) {
  attempt.outcome = OutcomeOf(rc);
  attempt.code = rc;
  attempt.reason = what + ": " + sqlite3_errmsg(db) + " (SQLite code " + std::to_string(rc) + ")";
  return false;
}

// Runs a statement without parameters that returns one row with one column (or none).
bool QueryOne(sqlite3* db, const char* sql, Attempt& attempt, std::string* text, int64_t* number) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return Fail(attempt, db, rc, std::string("cannot run ") + sql);
  }
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    if (text) {
      const unsigned char* t = sqlite3_column_text(stmt, 0);
      *text = t ? reinterpret_cast<const char*>(t) : "";
    }
    if (number) *number = sqlite3_column_int64(stmt, 0);
    rc = SQLITE_DONE;
  }
  if (rc != SQLITE_DONE) {
    Fail(attempt, db, rc, std::string("cannot run ") + sql);
    sqlite3_finalize(stmt);
    return false;
  }
  sqlite3_finalize(stmt);
  return true;
}

// PRAGMA quick_check: true when it answers a single "ok".
bool QuickCheck(sqlite3* db, Attempt& attempt) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return Fail(attempt, db, rc, "cannot read the file");
  }
  std::string first;
  int rows = 0;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(stmt, 0);
    if (rows++ == 0) first = t ? reinterpret_cast<const char*>(t) : "";
  }
  if (rc != SQLITE_DONE) {
    Fail(attempt, db, rc, "cannot check the file");
    sqlite3_finalize(stmt);
    return false;
  }
  sqlite3_finalize(stmt);
  if (rows == 1 && first == "ok") return true;
  attempt.outcome = Outcome::Corrupt;
  attempt.reason = "failed its integrity check: " + first;
  return false;
}

// The table must be exactly the one kCreateSchema makes.
bool SchemaMatches(sqlite3* db, Attempt& attempt) {
  struct Column {
    const char* name;
    const char* type;
    int pk;
  };
  static constexpr Column kExpected[] = {{"key", "TEXT", 1}, {"kind", "INTEGER", 0}, {"value", "ANY", 0}};
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('entries') ORDER BY cid",
                              -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return Fail(attempt, db, rc, "cannot read the schema");
  }
  size_t n = 0;
  bool match = true;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const char* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const char* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    int pk = sqlite3_column_int(stmt, 2);
    if (n >= std::size(kExpected) || !name || !type || std::string(name) != kExpected[n].name ||
        std::string(type) != kExpected[n].type || pk != kExpected[n].pk) {
      match = false;
    }
    ++n;
  }
  if (rc != SQLITE_DONE) {
    Fail(attempt, db, rc, "cannot read the schema");
    sqlite3_finalize(stmt);
    return false;
  }
  sqlite3_finalize(stmt);
  if (match && n == std::size(kExpected)) return true;
  attempt.outcome = Outcome::Corrupt;
  attempt.reason = "does not have the expected table";
  return false;
}

bool LoadEntries(sqlite3* db, Attempt& attempt) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM entries", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return Fail(attempt, db, rc, "cannot read the entries");
  }
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    int keyBytes = sqlite3_column_bytes(stmt, 0);
    int kind = sqlite3_column_int(stmt, 1);
    int type = sqlite3_column_type(stmt, 2);
    LoadedEntry entry{text ? std::string(text, static_cast<size_t>(keyBytes)) : std::string(), false, 0, 0.0f};
    if (kind == kKindInt && type == SQLITE_INTEGER) {
      int64_t v = sqlite3_column_int64(stmt, 2);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        ++attempt.skippedRows;
        continue;
      }
      entry.intValue = static_cast<int>(v);
    } else if (kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
      entry.isFloat = true;
      entry.floatValue = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                             : static_cast<float>(sqlite3_column_double(stmt, 2));
    } else {
      ++attempt.skippedRows;
      continue;
    }
    attempt.entries.push_back(std::move(entry));
  }
  if (rc != SQLITE_DONE) {
    Fail(attempt, db, rc, "cannot read the entries");
    sqlite3_finalize(stmt);
    return false;
  }
  sqlite3_finalize(stmt);
  return true;
}

// "file:<path>?immutable=1", the path percent-encoded: SQLite reads the file as it stands, without
// the write-ahead log's index file (which a read-only folder cannot hold).
std::string ImmutableUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    }
  }
  return uri + "?immutable=1";
}

// Opens, checks and loads the store file; on Outcome::Ok `out` holds the open connection. With
// `immutable` the file is only read, as it stands (Outcome::ReadOnly at best).
Attempt TryOpen(const std::string& path, Connection& out, bool immutable = false) {
  Attempt attempt;
  store_files::FileKind kind = store_files::KindOf(path);
  if (kind == store_files::FileKind::Other) {
    attempt.reason = "is not a regular file";
    return attempt;
  }
  const bool existed = kind == store_files::FileKind::Regular;
  // A file that is not SQLite at all is set aside before SQLite sees it: SQLite would otherwise
  // open (and on close may remove) a write-ahead log left beside it, which goes aside with it.
  if (existed && !store_files::HasSqliteHeader(path)) {
    attempt.outcome = Outcome::Corrupt;
    attempt.reason = "is not an SQLite database";
    return attempt;
  }
  // ":memory:" and "file:..." can mean something else to SQLite: a relative name stays a file.
  const std::string sqlitePath = path.front() == '/' ? path : "./" + path;

  Connection db;
  errno = 0;
  int rc = immutable ? sqlite3_open_v2(ImmutableUri(path).c_str(), &db.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                     : sqlite3_open_v2(sqlitePath.c_str(), &db.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    int err = db.db ? sqlite3_system_errno(db.db) : 0;
    Fail(attempt, db.db, rc, existed ? "cannot be opened" : "cannot be created");
    if (err != 0) attempt.reason += " (" + std::string(std::strerror(err)) + ")";
    // An existing file we may not even read is set aside like a damaged one.
    if (existed && (err == EACCES || err == EPERM)) attempt.outcome = Outcome::Corrupt;
    return attempt;
  }
  sqlite3_extended_result_codes(db.db, 1);
  sqlite3_busy_timeout(db.db, kBusyTimeoutMs);

  if (!QuickCheck(db.db, attempt)) return attempt;
  int64_t objects = 0, applicationId = 0, userVersion = 0;
  if (!QueryOne(db.db, "SELECT count(*) FROM sqlite_schema", attempt, nullptr, &objects) ||
      !QueryOne(db.db, "PRAGMA application_id", attempt, nullptr, &applicationId) ||
      !QueryOne(db.db, "PRAGMA user_version", attempt, nullptr, &userVersion)) {
    return attempt;
  }
  const bool fresh = objects == 0 && applicationId == 0 && userVersion == 0;
  if (!fresh) {
    if (applicationId != kApplicationId) {
      attempt.outcome = Outcome::Corrupt;
      attempt.reason = "is not a Lifeline progress store (application_id " + std::to_string(applicationId) + ")";
      return attempt;
    }
    if (userVersion > kSchemaVersion) {
      attempt.outcome = Outcome::Newer;
      attempt.reason = "was written by a newer version of the game (schema " + std::to_string(userVersion) + ")";
      return attempt;
    }
    if (userVersion != kSchemaVersion) {
      attempt.outcome = Outcome::Corrupt;
      attempt.reason = "has an unknown schema version " + std::to_string(userVersion);
      return attempt;
    }
    if (!SchemaMatches(db.db, attempt)) return attempt;
  }

  const bool readOnly = sqlite3_db_readonly(db.db, "main") == 1;
  if (!readOnly) {
    std::string mode;
    if (!QueryOne(db.db, "PRAGMA journal_mode = WAL", attempt, &mode, nullptr)) return attempt;
    if (mode != "wal") {
      attempt.outcome = Outcome::Unavailable;
      attempt.reason = "cannot use a write-ahead log (journal mode stays " + mode + ")";
      return attempt;
    }
    rc = sqlite3_exec(db.db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      Fail(attempt, db.db, rc, "cannot set synchronous = FULL");
      return attempt;
    }
    if (fresh) {
      rc = sqlite3_exec(db.db, kCreateSchema, nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) {
        Fail(attempt, db.db, rc, "cannot create the table");
        if (!sqlite3_get_autocommit(db.db)) sqlite3_exec(db.db, "ROLLBACK", nullptr, nullptr, nullptr);
        attempt.outcome = Outcome::Unavailable;  // The file was fine; the disk is not.
        return attempt;
      }
    }
  }
  if (!fresh && !LoadEntries(db.db, attempt)) return attempt;
  if (readOnly) {
    attempt.outcome = Outcome::ReadOnly;
    attempt.reason = "is read-only";
    return attempt;
  }
  rc = sqlite3_prepare_v3(db.db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &db.upsert, nullptr);
  if (rc != SQLITE_OK) {
    Fail(attempt, db.db, rc, "cannot prepare the write statement");
    return attempt;
  }
  attempt.outcome = Outcome::Ok;
  std::swap(out.db, db.db);
  std::swap(out.upsert, db.upsert);
  return attempt;
}

}  // namespace

struct KeyValueStore::Db : Connection {};

KeyValueStore::KeyValueStore(std::string path, Log& log) : path_(std::move(path)), log_(log) {}

KeyValueStore::~KeyValueStore() {
  if (!db_) return;
  int rc = db_->Close();
  if (rc != SQLITE_OK) {
    log_.Warning("store: closing " + path_ + " failed: " + sqlite3_errstr(rc));
  }
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory(Log& log) {
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::string(), log));
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path, Log& log) {
  std::unique_ptr<KeyValueStore> store(new KeyValueStore(path, log));
  const std::string memoryOnly = "; progress is kept in memory for this run only";
  if (path.empty()) {
    log.Error("store: no store file given" + memoryOnly);
    return store;
  }
  std::string folderError;
  store_files::MakeDirectories(store_files::ParentDirectory(path), 0700, &folderError);

  auto db = std::make_unique<Db>();
  Attempt attempt = TryOpen(path, *db);
  // A healthy store in a folder that became read-only cannot be opened the usual way, since its
  // write-ahead log needs an index file beside it. Read it as it stands, so the player still has
  // their progress this run - unless a log with changes not yet in the file lies beside it.
  if (attempt.outcome == Outcome::Unavailable && (attempt.code & 0xff) == SQLITE_READONLY &&
      store_files::KindOf(path) == store_files::FileKind::Regular && !store_files::IsNonEmptyFile(path + "-wal")) {
    Attempt readOnly = TryOpen(path, *db, /*immutable=*/true);
    if (readOnly.outcome == Outcome::ReadOnly) attempt = std::move(readOnly);
  }
  if (attempt.outcome == Outcome::Corrupt) {
    std::string moveError;
    std::string aside = store_files::MoveAside(path, static_cast<int64_t>(std::time(nullptr)), &moveError);
    if (aside.empty()) {
      log.Error("store: " + path + " " + attempt.reason + ", and it cannot be set aside (" + moveError + ")" +
                memoryOnly);
      return store;
    }
    log.Error("store: " + path + " " + attempt.reason + "; moved it aside to " + aside +
              " and started a fresh store at " + path);
    attempt = TryOpen(path, *db);
    if (attempt.outcome == Outcome::Corrupt) attempt.outcome = Outcome::Unavailable;
  }

  auto load = [&] {
    store->values_.reserve(attempt.entries.size());
    for (LoadedEntry& e : attempt.entries) {
      store->values_.insert_or_assign(std::move(e.key), Value{e.isFloat, true, e.intValue, e.floatValue});
    }
    if (attempt.skippedRows > 0) {
      log.Warning("store: " + path + ": skipped " + std::to_string(attempt.skippedRows) +
                  " entries whose value does not match their kind");
    }
  };
  switch (attempt.outcome) {
    case Outcome::Ok:
      load();
      store->db_ = std::move(db);
      break;
    case Outcome::ReadOnly:
      load();
      log.Error("store: " + path + " " + attempt.reason + "; loaded " + std::to_string(store->values_.size()) +
                " entries, changes are kept in memory for this run only");
      break;
    case Outcome::Newer:
      log.Error("store: " + path + " " + attempt.reason + "; it is left untouched" + memoryOnly);
      break;
    case Outcome::Corrupt:
    case Outcome::Unavailable:
      log.Error("store: " + path + " " + attempt.reason +
                (folderError.empty() ? std::string() : " (" + folderError + ")") + memoryOnly);
      break;
  }
  return store;
}

int KeyValueStore::GetInt(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() || it->second.isFloat ? 0 : it->second.intValue;
}

float KeyValueStore::GetFloat(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() || !it->second.isFloat ? 0.0f : it->second.floatValue;
}

bool KeyValueStore::Has(const std::string& key) const { return values_.find(key) != values_.end(); }

void KeyValueStore::SetInt(const std::string& key, int value) { Set(key, Value{false, false, value, 0.0f}); }

void KeyValueStore::SetFloat(const std::string& key, float value) { Set(key, Value{true, false, 0, value}); }

void KeyValueStore::Set(const std::string& key, const Value& value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(key, value).first;
  } else {
    Value& old = it->second;
    if (old.saved && SameValue(old.isFloat, old.intValue, old.floatValue, value.isFloat, value.intValue,
                               value.floatValue)) {
      return;  // The file already holds exactly this.
    }
    if (old.isFloat != value.isFloat) {
      log_.Warning("store: key " + Quoted(key) + " changes from " + (old.isFloat ? "float" : "int") + " to " +
                   (value.isFloat ? "float" : "int"));
    }
    old = value;
  }
  if (!db_) return;

  const Entry entry{key, value.isFloat, value.isFloat ? 0 : value.intValue, value.isFloat ? value.floatValue : 0.0f};
  if (observer_) observer_(entry, false);
  sqlite3_stmt* stmt = db_->upsert;
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(stmt, 2, value.isFloat ? kKindFloat : kKindInt);
  if (!value.isFloat) {
    sqlite3_bind_int(stmt, 3, value.intValue);
  } else if (std::isnan(value.floatValue)) {
    sqlite3_bind_null(stmt, 3);
  } else {
    sqlite3_bind_double(stmt, 3, static_cast<double>(value.floatValue));
  }
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) {
    sqlite3_reset(stmt);
    it->second.saved = true;
    if (observer_) observer_(entry, true);
    return;
  }
  std::string message = sqlite3_errmsg(db_->db);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (!sqlite3_get_autocommit(db_->db)) sqlite3_exec(db_->db, "ROLLBACK", nullptr, nullptr, nullptr);
  log_.Error("store: cannot save " + Quoted(key) + " to " + path_ + ": " + message + " (SQLite code " +
             std::to_string(rc) + "); the value is kept in memory for this run only");
}

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, v] : values_) {
    entries.push_back(Entry{key, v.isFloat, v.isFloat ? 0 : v.intValue, v.isFloat ? v.floatValue : 0.0f});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return entries;
}

std::string DefaultStorePath() {
  std::string base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') {  // XDG base directories must be absolute; a relative one is ignored.
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    std::string homeDir = home && home[0] ? home : "";
    if (homeDir.empty()) {
      struct passwd pw;
      struct passwd* found = nullptr;
      char buffer[4096];
      if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir) {
        homeDir = found->pw_dir;
      }
    }
    base = (homeDir.empty() ? std::string(".") : homeDir) + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string dir = base + "/lifeline";
  store_files::MakeDirectories(dir, 0700, nullptr);
  return dir + "/progress.db";
}

}  // namespace ll
