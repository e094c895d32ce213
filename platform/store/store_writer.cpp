// Writing the store: see store_writer.h.
#include "platform/store/store_writer.h"

#include <sqlite3.h>

#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/store/store_trouble.h"

namespace ll {
namespace {

using store_attempt::Attempt;
using store_attempt::Outcome;
using store_attempt::TryOpen;
using store_trouble::kCannotSave;
using store_trouble::ReasonIn;
using store_trouble::TroubleOf;

std::string Quoted(const std::string& key) { return "\"" + key + "\""; }

// Writes `batch` through the connection's write statement, in one transaction; the SQLite result.
int WriteInOneTransaction(store_attempt::Connection& connection, const std::vector<StoreEntry>& batch) {
  sqlite3* db = connection.db;
  sqlite3_stmt* stmt = connection.upsert;
  const bool alone = batch.size() == 1;  // one statement is a transaction of its own
  // IMMEDIATE takes the write lock here, so a competing writer shows up before any row is written.
  int rc = alone ? SQLITE_OK : sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  // The first failure ends the loop and skips COMMIT; a transaction still open is left for Flush
  // to roll back.
  for (size_t i = 0; rc == SQLITE_OK && i < batch.size(); ++i) {
    const StoreEntry& e = batch[i];
    // SQLITE_STATIC makes no copy of the key: the batch must outlive the step, and the bindings
    // are cleared right after it.
    sqlite3_bind_text(stmt, 1, e.key.data(), static_cast<int>(e.key.size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, e.isFloat ? store_attempt::kKindFloat : store_attempt::kKindInt);
    if (!e.isFloat) {
      sqlite3_bind_int(stmt, 3, e.intValue);
    } else if (std::isnan(e.floatValue)) {
      // SQLite cannot store NaN as a number, so it goes in as NULL beside the float kind.
      sqlite3_bind_null(stmt, 3);
    } else {
      sqlite3_bind_double(stmt, 3, static_cast<double>(e.floatValue));
    }
    rc = sqlite3_step(stmt);
    // A stepped statement must be reset before it can be bound again for the next entry.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc == SQLITE_OK && !alone) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  return rc;
}

}  // namespace

// The log and the values are kept by reference and must outlive the writer, whose destructor uses
// both.
StoreWriter::StoreWriter(std::string path, Log& log, StoreValues& values)
    : path_(std::move(path)), log_(log), values_(values) {}

StoreWriter::~StoreWriter() {
  const size_t waiting = values_.waiting().size();
  // RetryPending comes last because it does the writing, and it may also open the file, so
  // connection_ is looked at again below.
  if (waiting > 0 && (connection_ || reopenable_) && !RetryPending()) {
    log_.Error("store: " + std::to_string(values_.waiting().size()) + " changes could not be saved to " + path_ + " (" +
               ReasonIn(trouble_) + ") and are lost as the game closes");
  }
  if (!connection_) return;
  int rc = connection_->Close();
  if (rc != SQLITE_OK) {
    log_.Warning("store: closing " + path_ + " failed: " + sqlite3_errstr(rc));
  }
}

// The value should come with saved false, its default, because it is copied whole over the old
// one.
void StoreWriter::Set(const std::string& key, const StoredValue& value) {
  if (StoredValue* old = values_.Find(key)) {
    if (old->saved && old->SameAs(value)) return;  // The file already holds exactly this.
    if (old->isFloat != value.isFloat) {
      log_.Warning("store: key " + Quoted(key) + " changes from " + (old->isFloat ? "float" : "int") + " to " +
                   (value.isFloat ? "float" : "int"));
    }
    // Read before the assignment overwrites saved. With a file, an unsaved key is already in the
    // waiting list, so it keeps its place and is not added twice: 5 fails, 6 is set, and one entry
    // with 6 is written.
    const bool waiting = !old->saved;
    *old = value;
    if (waiting) {
      unlogged_.push_back(key);
      if (held_ == 0) Flush(false);
      return;
    }
  } else {
    values_.Put(key, value);
  }
  if (!connection_ && !reopenable_) return;  // a store in memory only: nothing waits for a file
  // The value is in the map by now, as WaitingEntries requires.
  values_.Wait(key);
  unlogged_.push_back(key);
  if (held_ == 0) Flush(false);
}

bool StoreWriter::Flush(bool quiet) {
  std::vector<std::string> setNow;
  // Emptied before any return, so an error line names just the keys set since the last try.
  setNow.swap(unlogged_);
  const size_t waiting = values_.waiting().size();
  if (waiting == 0) return true;
  if (!connection_) {
    if (!quiet && !setNow.empty()) {
      log_.Error("store: cannot save " + Quoted(setNow.front()) + " to " + path_ + ": " + ReasonIn(trouble_) + "; " +
                 std::to_string(waiting) + " changes wait in memory until it can be written");
    }
    return false;
  }
  // A copy, because AllSaved empties the waiting list before the observer hears of the commit.
  const std::vector<StoreEntry> batch = values_.WaitingEntries();
  if (observer_)
    for (const StoreEntry& e : batch) observer_(e, false);

  sqlite3* db = connection_->db;
  int rc = WriteInOneTransaction(*connection_, batch);
  if (rc == SQLITE_OK) {
    values_.AllSaved();
    trouble_.clear();
    if (observer_)
      for (const StoreEntry& e : batch) observer_(e, true);
    return true;
  }
  // Both are read before ROLLBACK, which would replace the connection's error state.
  const std::string message = sqlite3_errmsg(db);
  const int systemErrno = sqlite3_system_errno(db);
  // SQLite may have rolled back by itself, as it can on a full disk. A transaction left open would
  // make the next BEGIN fail. The keys stay waiting either way.
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  trouble_ = kCannotSave + TroubleOf(rc, systemErrno);
  if (!quiet && !setNow.empty()) {
    std::string keys;
    for (const std::string& key : setNow) keys += (keys.empty() ? "" : ", ") + Quoted(key);
    log_.Error("store: cannot save " + keys + " to " + path_ + ": " + message + " (SQLite code " + std::to_string(rc) +
               "); " + std::to_string(waiting) +
               " changes wait in memory and go to the file with the next save that works");
  }
  return false;
}

bool StoreWriter::Reopen() {
  // A file that was not there to lock at launch is locked before anything is written to it.
  if (lock_->state() != store_files::StoreLock::State::Held) {
    // The new lock replaces the old one only once it is held. KeepLock must have been called
    // before, as lock_ is used unchecked.
    auto lock = std::make_unique<store_files::StoreLock>(path_);
    if (lock->state() != store_files::StoreLock::State::Held) return false;
    lock_ = std::move(lock);
  }
  // Kept local until the opening has worked, so a failed try leaves connection_ null and the next
  // retry starts afresh.
  auto connection = std::make_unique<store_attempt::Connection>();
  Attempt attempt = TryOpen(path_, *connection);
  if (attempt.outcome != Outcome::Ok || attempt.loose) return false;
  // What the file holds that this run has not changed (say, when it could not be read at all).
  std::unordered_set<std::string> changed(values_.waiting().begin(), values_.waiting().end());
  for (StoreEntry& e : attempt.entries) {
    // This run's value wins over the file's and is written by the Flush that follows in
    // RetryPending; other keys take the file's value and count as saved.
    if (changed.count(e.key)) continue;
    values_.Put(std::move(e.key), StoredValue{e.isFloat, true, e.intValue, e.floatValue});
  }
  connection_ = std::move(connection);
  reopenable_ = false;
  log_.Info("store: " + path_ + " can be written again");
  return true;
}

bool StoreWriter::RetryPending() {
  // Without a file to open again, the answer is whether anything waits, which is true for a store
  // in memory only.
  if (!connection_ && (!reopenable_ || !Reopen())) return values_.waiting().empty();
  // Counted first, since a Flush that works empties the list.
  const size_t waiting = values_.waiting().size();
  if (!Flush(true)) return false;
  // Flush returns early when nothing waits and leaves the trouble line standing, so a reopening
  // with no changes clears it here.
  trouble_.clear();
  if (waiting > 0) log_.Info("store: saved " + std::to_string(waiting) + " waiting changes to " + path_);
  return true;
}

}  // namespace ll
