// One try at a store file (internal to platform/store): open it with SQLite, check that it is a
// Lifeline store and read its rows exactly, or read it and its write-ahead log from a copy in
// memory where SQLite cannot open it. The recovery in KeyValueStore::Open decides what to do
// with each outcome; nothing here logs.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/store/store_entry.h"

namespace ll::store_attempt {

// The kinds a row's value is kept as (the table's `kind` column).
inline constexpr int kKindInt = 0;
inline constexpr int kKindFloat = 1;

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

enum class Outcome {
  Ok,           // Open and writable.
  Corrupt,      // Not a Lifeline store, damaged, or cannot be opened: to be set aside.
  Unavailable,  // Cannot be opened or created for another reason: run in memory.
  ReadOnly,     // Readable but not writable: entries loaded, run in memory.
  Newer,        // A store of a newer schema: left untouched, run in memory.
};

struct Attempt {
  Outcome outcome = Outcome::Unavailable;
  std::string reason;
  std::vector<StoreEntry> entries;
  size_t skippedRows = 0;
  bool loose = false;    // the table is not today's exactly (its values were each read exactly)
  int code = SQLITE_OK;  // the SQLite result that made it fail, if one did
  int systemErrno = 0;   // the system's error behind it, if there was one
};

// Opens, checks and loads the store file; on Outcome::Ok `out` holds the open connection (not
// for a loose table: that one is read and closed, to be migrated). Whatever a failed open made
// beside the file is removed again.
Attempt TryOpen(const std::string& path, Connection& out);

// Reads the file and its write-ahead log without writing anything (Outcome::ReadOnly at best).
Attempt ReadSnapshot(const std::string& path);

}  // namespace ll::store_attempt
