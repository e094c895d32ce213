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
#include <string>
#include <utility>

#include "platform/store/store_files.h"
#include "platform/store/store_schema.h"
#include "platform/store/store_snapshot.h"

namespace ll {
namespace {

constexpr int kBusyTimeoutMs = 1000;
// "LLKV", written to the file header by kCreateSchema: marks a file as a Lifeline store.
constexpr int kApplicationId = 0x4C4C4B56;
constexpr int kSchemaVersion = 1;  // PRAGMA user_version of kCreateSchema (store_schema.h).
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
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
  bool loose = false;    // the table is not today's exactly (its values were each read exactly)
  int code = SQLITE_OK;  // the SQLite result that made it fail, if one did
  int systemErrno = 0;   // the system's error behind it, if there was one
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
    LoadedEntry entry{std::string(static_cast<const char*>(bytes ? bytes : ""), static_cast<size_t>(keyBytes)), false, 0,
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

// Opens, checks and loads the store file; on Outcome::Ok `out` holds the open connection.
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
  std::string mode;
  if (!QueryOne(db.db, "PRAGMA journal_mode = WAL", attempt, &mode, nullptr)) {
    attempt.systemErrno = sqlite3_system_errno(db.db);
    return failed();
  }
  if (mode != "wal") {
    attempt.outcome = Outcome::Unavailable;
    attempt.reason = "cannot use a write-ahead log (journal mode stays " + mode + ")";
    return failed();
  }
  rc = sqlite3_exec(db.db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Fail(attempt, db.db, rc, "cannot set synchronous = FULL");
    return failed();
  }
  if (fresh) {
    rc = sqlite3_exec(db.db, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      Fail(attempt, db.db, rc, "cannot create the table");
      attempt.systemErrno = sqlite3_system_errno(db.db);
      if (!sqlite3_get_autocommit(db.db)) sqlite3_exec(db.db, "ROLLBACK", nullptr, nullptr, nullptr);
      attempt.outcome = Outcome::Unavailable;  // The file was fine; the disk is not.
      return failed();
    }
  }
  rc = sqlite3_prepare_v3(db.db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &db.upsert, nullptr);
  if (rc != SQLITE_OK) {
    Fail(attempt, db.db, rc, "cannot prepare the write statement");
    return failed();
  }
  attempt.outcome = Outcome::Ok;
  std::swap(out.db, db.db);
  std::swap(out.upsert, db.upsert);
  return attempt;
}

// Reads the file and its write-ahead log without writing anything (Outcome::ReadOnly at best).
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

// Why writes fail, as the player is told it.
std::string TroubleOf(int code, int systemErrno) {
  const int primary = code & 0xff;
  if (primary == SQLITE_FULL || systemErrno == ENOSPC) return "the disk is full";
  if (systemErrno == EDQUOT) return "the disk quota is used up";
  if (primary == SQLITE_READONLY || systemErrno == EROFS || systemErrno == EACCES || systemErrno == EPERM)
    return "the save folder is read-only";
  return "the save file cannot be written";
}

// A failure that may pass by itself: space on the disk coming back.
bool MayPass(int code, int systemErrno) {
  const int primary = code & 0xff;
  return primary == SQLITE_FULL || primary == SQLITE_IOERR || systemErrno == ENOSPC || systemErrno == EDQUOT;
}

constexpr const char* kCannotSave = "Progress cannot be saved: ";

// The reason in a "Progress cannot be saved: ..." line.
std::string ReasonIn(const std::string& trouble) {
  const size_t prefix = std::strlen(kCannotSave);
  return trouble.compare(0, prefix, kCannotSave) == 0 ? trouble.substr(prefix) : trouble;
}

}  // namespace

struct KeyValueStore::Db : Connection {};

KeyValueStore::KeyValueStore(std::string path, Log& log) : path_(std::move(path)), log_(log) {}

KeyValueStore::~KeyValueStore() {
  if (!pending_.empty() && (db_ || reopenable_) && !RetryPending()) {
    log_.Error("store: " + std::to_string(pending_.size()) + " changes could not be saved to " + path_ + " (" +
               ReasonIn(trouble_) + ") and are lost as the game closes");
  }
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
    store->trouble_ = kCannotSave + std::string("no save file was given");
    return store;
  }
  std::string folderError;
  const std::string folder = store_files::ParentDirectory(path);
  store_files::MakeDirectories(folder, 0700, &folderError);
  if (!store->TakeLock()) return store;

  auto db = std::make_unique<Db>();
  Attempt attempt;
  // In a folder that cannot take files SQLite could not keep the write-ahead log's index beside
  // the file: it is read as it stands instead, log included, and nothing there is touched.
  const bool folderWritable = store_files::CanCreateFilesIn(folder);
  const bool isFile = store_files::KindOf(path) == store_files::FileKind::Regular;
  if (folderWritable || !isFile) {
    attempt = TryOpen(path, *db);
  } else {
    attempt.reason = "is in a folder that cannot be written";
  }
  // Where SQLite cannot open the file (a full disk, a read-only file or folder), the progress in
  // it is still read, from a copy in memory.
  if (isFile && (attempt.outcome == Outcome::Unavailable || attempt.outcome == Outcome::ReadOnly)) {
    Attempt read = ReadSnapshot(path);
    if (read.outcome == Outcome::ReadOnly) {
      read.reason = attempt.reason;
      read.code = attempt.code;
      read.systemErrno = attempt.systemErrno;
      store->trouble_ = kCannotSave + (!folderWritable                       ? std::string("the save folder is read-only")
                                       : attempt.outcome == Outcome::ReadOnly ? std::string("the save file is read-only")
                                                                              : TroubleOf(attempt.code, attempt.systemErrno));
      attempt = std::move(read);
    } else if (!folderWritable) {
      attempt = std::move(read);
      if (attempt.outcome == Outcome::Corrupt) attempt.outcome = Outcome::Unavailable;  // cannot be set aside here
    }
  }
  // After a full disk the store takes up the file again once there is room (RetryPending).
  store->reopenable_ = folderWritable && attempt.outcome != Outcome::Ok && attempt.outcome != Outcome::Corrupt &&
                       attempt.outcome != Outcome::Newer && MayPass(attempt.code, attempt.systemErrno);
  if (attempt.outcome == Outcome::Corrupt) {
    std::string moveError;
    std::string aside = store_files::MoveAside(path, "corrupt", static_cast<int64_t>(std::time(nullptr)), &moveError);
    if (aside.empty()) {
      log.Error("store: " + path + " " + attempt.reason + ", and it cannot be set aside (" + moveError + ")" +
                memoryOnly);
      store->trouble_ = kCannotSave + std::string("the save file is damaged");
      return store;
    }
    log.Error("store: " + path + " " + attempt.reason + "; moved it aside to " + aside +
              " and started a fresh store at " + path);
    if (!store->TakeLock()) return store;  // the lock went aside with the old file
    attempt = TryOpen(path, *db);
    if (attempt.outcome == Outcome::Corrupt) attempt.outcome = Outcome::Unavailable;
  }
  // A loose table read exactly: the entries go to a fresh file of today's table, and the
  // original stays beside it as it was.
  std::string migratedFrom;
  if (attempt.outcome == Outcome::Ok && attempt.loose) {
    std::string moveError;
    migratedFrom = store_files::MoveAside(path, "loose", static_cast<int64_t>(std::time(nullptr)), &moveError);
    if (!migratedFrom.empty() && !store->TakeLock()) return store;
    Attempt fresh = migratedFrom.empty() ? Attempt{} : TryOpen(path, *db);
    if (migratedFrom.empty() || fresh.outcome != Outcome::Ok) {
      attempt.outcome = Outcome::ReadOnly;
      attempt.reason = "holds an older table and cannot be migrated (" +
                       (migratedFrom.empty() ? moveError : fresh.reason) + ")";
      store->trouble_ = kCannotSave + std::string("the save file cannot be migrated");
    }
  }

  auto load = [&] {
    store->values_.reserve(attempt.entries.size());
    for (LoadedEntry& e : attempt.entries) {
      const bool saved = migratedFrom.empty();
      if (!saved) store->pending_.push_back(e.key);
      store->values_.insert_or_assign(std::move(e.key), Value{e.isFloat, saved, e.intValue, e.floatValue});
    }
    if (attempt.skippedRows > 0) {
      log.Warning("store: " + path + ": skipped " + std::to_string(attempt.skippedRows) +
                  " entries whose value cannot be read exactly as their kind" +
                  (migratedFrom.empty() ? std::string() : "; they stay in " + migratedFrom));
    }
  };
  switch (attempt.outcome) {
    case Outcome::Ok:
      load();
      store->db_ = std::move(db);
      if (!migratedFrom.empty()) {
        log.Warning("store: " + path + " held its entries in an older, looser table; moved it aside to " +
                    migratedFrom + " and copied " + std::to_string(store->values_.size()) + " entries to a fresh store");
        store->Flush(false);
      }
      break;
    case Outcome::ReadOnly:
      load();
      log.Error("store: " + path + " " + attempt.reason + "; loaded " + std::to_string(store->values_.size()) +
                " entries, changes are kept in memory" +
                (store->reopenable_ ? " until it can be written again" : " for this run only"));
      break;
    case Outcome::Newer:
      log.Error("store: " + path + " " + attempt.reason + "; it is left untouched" + memoryOnly);
      store->trouble_ = kCannotSave + std::string("the save file is from a newer version of the game");
      break;
    case Outcome::Corrupt:
    case Outcome::Unavailable:
      log.Error("store: " + path + " " + attempt.reason +
                (folderError.empty() ? std::string() : " (" + folderError + ")") + memoryOnly);
      store->trouble_ = kCannotSave + TroubleOf(attempt.code, attempt.systemErrno);
      break;
  }
  if (store->reopenable_) store->trouble_ = kCannotSave + TroubleOf(attempt.code, attempt.systemErrno);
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
    const bool waiting = !old.saved;
    old = value;
    if (waiting) {
      unlogged_.push_back(key);
      if (together_ == 0) Flush(false);
      return;
    }
  }
  if (!db_ && !reopenable_) return;  // a store in memory only: nothing waits for a file
  pending_.push_back(key);
  unlogged_.push_back(key);
  if (together_ == 0) Flush(false);
}

KeyValueStore::Entry KeyValueStore::EntryOf(const std::string& key, const Value& v) const {
  return Entry{key, v.isFloat, v.isFloat ? 0 : v.intValue, v.isFloat ? v.floatValue : 0.0f};
}

bool KeyValueStore::Flush(bool quiet) {
  std::vector<std::string> setNow;
  setNow.swap(unlogged_);
  if (pending_.empty()) return true;
  if (!db_) {
    if (!quiet && !setNow.empty()) {
      log_.Error("store: cannot save " + Quoted(setNow.front()) + " to " + path_ + ": " + ReasonIn(trouble_) +
                 "; " + std::to_string(pending_.size()) + " changes wait in memory until it can be written");
    }
    return false;
  }
  std::vector<Entry> batch;
  batch.reserve(pending_.size());
  for (const std::string& key : pending_) batch.push_back(EntryOf(key, values_.find(key)->second));
  if (observer_)
    for (const Entry& e : batch) observer_(e, false);

  sqlite3* db = db_->db;
  sqlite3_stmt* stmt = db_->upsert;
  int rc = [&]() -> int {
    const bool alone = batch.size() == 1;  // one statement is a transaction of its own
    int rc = alone ? SQLITE_OK : sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (size_t i = 0; rc == SQLITE_OK && i < batch.size(); ++i) {
      const Entry& e = batch[i];
      sqlite3_bind_text(stmt, 1, e.key.data(), static_cast<int>(e.key.size()), SQLITE_STATIC);
      sqlite3_bind_int(stmt, 2, e.isFloat ? kKindFloat : kKindInt);
      if (!e.isFloat) {
        sqlite3_bind_int(stmt, 3, e.intValue);
      } else if (std::isnan(e.floatValue)) {
        sqlite3_bind_null(stmt, 3);
      } else {
        sqlite3_bind_double(stmt, 3, static_cast<double>(e.floatValue));
      }
      rc = sqlite3_step(stmt);
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK && !alone) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return rc;
  }();
  std::string message;
  int systemErrno = 0;
  if (rc != SQLITE_OK) {
    message = sqlite3_errmsg(db);
    systemErrno = sqlite3_system_errno(db);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) {
    for (const std::string& key : pending_) values_.find(key)->second.saved = true;
    pending_.clear();
    trouble_.clear();
    if (observer_)
      for (const Entry& e : batch) observer_(e, true);
    return true;
  }
  trouble_ = kCannotSave + TroubleOf(rc, systemErrno);
  if (!quiet && !setNow.empty()) {
    std::string keys;
    for (const std::string& key : setNow) keys += (keys.empty() ? "" : ", ") + Quoted(key);
    log_.Error("store: cannot save " + keys + " to " + path_ + ": " + message + " (SQLite code " +
               std::to_string(rc) + "); " + std::to_string(pending_.size()) +
               " changes wait in memory and go to the file with the next save that works");
  }
  return false;
}

bool KeyValueStore::TakeLock() {
  using State = store_files::StoreLock::State;
  lock_ = std::make_unique<store_files::StoreLock>(path_);
  const State state = lock_->state();
  if (state == State::Held || state == State::NoFile) return true;  // NoFile: nothing can be written there
  const std::string keepsNothing = "; this run starts on an empty store in memory and keeps nothing";
  values_.clear();
  pending_.clear();
  if (state == State::InUse) {
    unlockedReason_ = "is in use by another game";
    log_.Error("store: " + path_ + " " + unlockedReason_ + " (it holds the file's lock)" + keepsNothing);
    inUseElsewhere_ = true;
    trouble_ = "Progress is not saved: another game is using " + path_;
  } else {
    unlockedReason_ = "cannot be locked (" + lock_->reason() + ")";
    log_.Error("store: " + path_ + " " + unlockedReason_ + ", so another game could write it too" + keepsNothing);
    trouble_ = "Progress is not saved: " + path_ + " cannot be locked";
  }
  return false;
}

bool KeyValueStore::Reopen() {
  // A file that was not there to lock at launch is locked before anything is written to it.
  if (lock_->state() != store_files::StoreLock::State::Held) {
    auto lock = std::make_unique<store_files::StoreLock>(path_);
    if (lock->state() != store_files::StoreLock::State::Held) return false;
    lock_ = std::move(lock);
  }
  auto db = std::make_unique<Db>();
  Attempt attempt = TryOpen(path_, *db);
  if (attempt.outcome != Outcome::Ok || attempt.loose) return false;
  // What the file holds that this run has not changed (say, when it could not be read at all).
  std::unordered_map<std::string, bool> changed;
  for (const std::string& key : pending_) changed[key] = true;
  for (LoadedEntry& e : attempt.entries) {
    if (changed.count(e.key)) continue;
    values_.insert_or_assign(std::move(e.key), Value{e.isFloat, true, e.intValue, e.floatValue});
  }
  db_ = std::move(db);
  reopenable_ = false;
  log_.Info("store: " + path_ + " can be written again");
  return true;
}

bool KeyValueStore::RetryPending() {
  if (!db_ && (!reopenable_ || !Reopen())) return pending_.empty();
  const size_t waiting = pending_.size();
  if (!Flush(true)) return false;
  trouble_.clear();
  if (waiting > 0) log_.Info("store: saved " + std::to_string(waiting) + " waiting changes to " + path_);
  return true;
}

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, v] : values_) entries.push_back(EntryOf(key, v));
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
