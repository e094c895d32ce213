// One try at a store file: SQLite's open, the checks that make a file a Lifeline store, and
// reading its rows exactly; or the same checks on a copy in memory of the file and its log.
#include "platform/store/store_attempt.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

#include "platform/store/store_files.h"
#include "platform/store/store_schema.h"
#include "platform/store/store_snapshot.h"

namespace ll::store_attempt {
namespace {

constexpr int kBusyTimeoutMs = 1000;
// "LLKV", written to the file header by kCreateSchema: marks a file as a Lifeline store.
constexpr int kApplicationId = 0x4C4C4B56;
constexpr int kSchemaVersion = 1;  // PRAGMA user_version of kCreateSchema (store_schema.h).
static_assert(kApplicationId == 1280068438);

constexpr const char* kUpsert =
    "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

Outcome OutcomeOf(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Outcome::Corrupt : Outcome::Unavailable;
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

// Whether the file's only object is the table kCreateSchema makes, word for word.
bool SchemaIsExact(sqlite3* db, Attempt& attempt, bool* exact) {
  std::string sql;
  int64_t others = 0;
  if (!QueryOne(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'entries'", attempt, &sql,
                nullptr) ||
      !QueryOne(db, "SELECT count(*) FROM sqlite_schema WHERE name <> 'entries'", attempt, nullptr, &others)) {
    return false;
  }
  *exact = sql == EntriesTableText() && others == 0;
  return true;
}

// A table "entries" of the columns key, kind and value, whatever their types and constraints:
// a store of the game's own kind whose values can still be read, each checked on its own.
bool SchemaIsRecognisable(sqlite3* db, Attempt& attempt) {
  static constexpr const char* kColumns[] = {"key", "kind", "value"};
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('entries') ORDER BY cid", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return Fail(attempt, db, rc, "cannot read the schema");
  }
  size_t columnsRead = 0;
  bool match = true;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const char* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    match = match && columnsRead < std::size(kColumns) && name && std::string(name) == kColumns[columnsRead];
    ++columnsRead;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return Fail(attempt, db, rc, "cannot read the schema");
  if (match && columnsRead == std::size(kColumns)) return true;
  attempt.outcome = Outcome::Corrupt;
  attempt.reason = "does not have the expected table";
  return false;
}

// The int a loose table's value stands for exactly, if it stands for one.
bool ExactInt(sqlite3_stmt* stmt, int column, int type, int* out) {
  if (type == SQLITE_INTEGER) {
    int64_t stored = sqlite3_column_int64(stmt, column);
    if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max()) return false;
    *out = static_cast<int>(stored);
    return true;
  }
  if (type != SQLITE_FLOAT) return false;
  double stored = sqlite3_column_double(stmt, column);
  if (!(stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max()) ||
      stored != std::trunc(stored))
    return false;
  *out = static_cast<int>(stored);
  return true;
}

// The float a value stands for exactly, if it stands for one (a whole number a loose table
// turned into an integer included).
bool ExactFloat(sqlite3_stmt* stmt, int column, int type, float* out) {
  if (type == SQLITE_NULL) {
    *out = std::numeric_limits<float>::quiet_NaN();
    return true;
  }
  if (type == SQLITE_INTEGER) {
    int64_t stored = sqlite3_column_int64(stmt, column);
    float asFloat = static_cast<float>(stored);
    if (!(std::fabs(asFloat) < 0x1p63f) || static_cast<int64_t>(asFloat) != stored) return false;
    *out = asFloat;
    return true;
  }
  if (type != SQLITE_FLOAT) return false;
  double stored = sqlite3_column_double(stmt, column);
  float asFloat = static_cast<float>(stored);
  if (!(static_cast<double>(asFloat) == stored || (std::isinf(stored) && std::isinf(asFloat)))) return false;
  *out = asFloat;
  return true;
}

// Reads every row; a row whose key, kind or value cannot be read exactly is counted in
// skippedRows, never guessed at.
bool LoadEntries(sqlite3* db, Attempt& attempt) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM entries", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return Fail(attempt, db, rc, "cannot read the entries");
  }
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const int keyType = sqlite3_column_type(stmt, 0);
    const int kindType = sqlite3_column_type(stmt, 1);
    const int type = sqlite3_column_type(stmt, 2);
    const void* bytes = keyType == SQLITE_BLOB ? sqlite3_column_blob(stmt, 0) : sqlite3_column_text(stmt, 0);
    const int keyBytes = sqlite3_column_bytes(stmt, 0);
    const int kind = sqlite3_column_int(stmt, 1);
    StoreEntry entry{std::string(static_cast<const char*>(bytes ? bytes : ""), static_cast<size_t>(keyBytes)), false, 0,
                     0.0f};
    bool ok = (keyType == SQLITE_TEXT || keyType == SQLITE_BLOB) && kindType == SQLITE_INTEGER;
    if (ok && kind == kKindInt) {
      ok = ExactInt(stmt, 2, type, &entry.intValue);
    } else if (ok && kind == kKindFloat) {
      entry.isFloat = true;
      ok = ExactFloat(stmt, 2, type, &entry.floatValue);
    } else {
      ok = false;
    }
    if (!ok) {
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

// Checks that an open connection holds a Lifeline store (or nothing yet: *fresh) and loads its
// entries; false with the attempt filled in when it does not.
bool CheckAndLoad(sqlite3* db, Attempt& attempt, bool* fresh) {
  if (!QuickCheck(db, attempt)) return false;
  int64_t objects = 0, applicationId = 0, userVersion = 0;
  if (!QueryOne(db, "SELECT count(*) FROM sqlite_schema", attempt, nullptr, &objects) ||
      !QueryOne(db, "PRAGMA application_id", attempt, nullptr, &applicationId) ||
      !QueryOne(db, "PRAGMA user_version", attempt, nullptr, &userVersion)) {
    return false;
  }
  *fresh = objects == 0 && applicationId == 0 && userVersion == 0;
  if (*fresh) return true;
  if (applicationId != kApplicationId) {
    attempt.outcome = Outcome::Corrupt;
    attempt.reason = "is not a Lifeline progress store (application_id " + std::to_string(applicationId) + ")";
    return false;
  }
  if (userVersion > kSchemaVersion) {
    attempt.outcome = Outcome::Newer;
    attempt.reason = "was written by a newer version of the game (schema " + std::to_string(userVersion) + ")";
    return false;
  }
  if (userVersion != kSchemaVersion) {
    attempt.outcome = Outcome::Corrupt;
    attempt.reason = "has an unknown schema version " + std::to_string(userVersion);
    return false;
  }
  bool exact = false;
  if (!SchemaIsExact(db, attempt, &exact)) return false;
  if (!exact && !SchemaIsRecognisable(db, attempt)) return false;
  attempt.loose = !exact;
  return LoadEntries(db, attempt);
}

// Sets an open connection up for the store's writes: a write-ahead log, full syncs, the table
// on a fresh file and the write statement. False with the attempt filled in when one fails.
bool PrepareWrites(Connection& db, Attempt& attempt, bool fresh) {
  std::string mode;
  if (!QueryOne(db.db, "PRAGMA journal_mode = WAL", attempt, &mode, nullptr)) {
    attempt.systemErrno = sqlite3_system_errno(db.db);
    return false;
  }
  if (mode != "wal") {
    attempt.outcome = Outcome::Unavailable;
    attempt.reason = "cannot use a write-ahead log (journal mode stays " + mode + ")";
    return false;
  }
  int rc = sqlite3_exec(db.db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Fail(attempt, db.db, rc, "cannot set synchronous = FULL");
    return false;
  }
  if (fresh) {
    rc = sqlite3_exec(db.db, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      Fail(attempt, db.db, rc, "cannot create the table");
      attempt.systemErrno = sqlite3_system_errno(db.db);
      if (!sqlite3_get_autocommit(db.db)) sqlite3_exec(db.db, "ROLLBACK", nullptr, nullptr, nullptr);
      attempt.outcome = Outcome::Unavailable;  // The file was fine; the disk is not.
      return false;
    }
  }
  rc = sqlite3_prepare_v3(db.db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &db.upsert, nullptr);
  if (rc != SQLITE_OK) {
    Fail(attempt, db.db, rc, "cannot prepare the write statement");
    return false;
  }
  return true;
}

}  // namespace

Attempt TryOpen(const std::string& path, Connection& out) {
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
  // What SQLite makes beside the file; whatever a failed open left of them goes again.
  const bool hadWal = store_files::Exists(path + "-wal"), hadShm = store_files::Exists(path + "-shm");

  Connection db;
  auto failed = [&] {
    db.Close();
    store_files::RemoveIfNew(path + "-shm", hadShm);
    store_files::RemoveIfNew(path + "-wal", hadWal);
    if (!existed) store_files::RemoveIfNew(path, false);
    return attempt;
  };
  errno = 0;
  int rc = sqlite3_open_v2(sqlitePath.c_str(), &db.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    int err = db.db ? sqlite3_system_errno(db.db) : 0;
    Fail(attempt, db.db, rc, existed ? "cannot be opened" : "cannot be created");
    if (err != 0) attempt.reason += " (" + std::string(std::strerror(err)) + ")";
    // An existing file we may not even read is set aside like a damaged one.
    if (existed && (err == EACCES || err == EPERM)) attempt.outcome = Outcome::Corrupt;
    return failed();
  }
  sqlite3_extended_result_codes(db.db, 1);
  sqlite3_busy_timeout(db.db, kBusyTimeoutMs);

  bool fresh = false;
  if (!CheckAndLoad(db.db, attempt, &fresh)) {
    attempt.systemErrno = sqlite3_system_errno(db.db);
    return failed();
  }
  attempt.entries.shrink_to_fit();
  if (attempt.loose) {  // read, and not to be changed: it is migrated to a fresh file
    attempt.outcome = Outcome::Ok;
    db.Close();
    return attempt;
  }
  const bool readOnly = sqlite3_db_readonly(db.db, "main") == 1;
  if (readOnly) {
    attempt.outcome = Outcome::ReadOnly;
    attempt.reason = "is read-only";
    return failed();
  }
  if (!PrepareWrites(db, attempt, fresh)) return failed();
  attempt.outcome = Outcome::Ok;
  std::swap(out.db, db.db);
  std::swap(out.upsert, db.upsert);
  return attempt;
}

Attempt ReadSnapshot(const std::string& path) {
  Attempt attempt;
  std::string image, error;
  if (!store_snapshot::ReadImage(path, &image, &error)) {
    attempt.reason = error;
    return attempt;
  }
  Connection db;
  int rc = sqlite3_open_v2(":memory:", &db.db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    Fail(attempt, db.db, rc, "cannot be read in memory");
    return attempt;
  }
  if (!image.empty()) {
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    if (!copy) {
      attempt.reason = "cannot be read in memory (out of memory)";
      return attempt;
    }
    std::memcpy(copy, image.data(), image.size());
    rc = sqlite3_deserialize(db.db, "main", copy, static_cast<sqlite3_int64>(image.size()),
                             static_cast<sqlite3_int64>(image.size()),
                             SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (rc != SQLITE_OK) {
      Fail(attempt, db.db, rc, "cannot be read in memory");
      return attempt;
    }
  }
  bool fresh = false;
  if (!CheckAndLoad(db.db, attempt, &fresh)) return attempt;
  attempt.outcome = Outcome::ReadOnly;
  return attempt;
}

}  // namespace ll::store_attempt
