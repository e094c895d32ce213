// Writing the store: a set that changes a value goes to the file before it returns; one that
// fails waits, and goes with the next write that works or with a retry, all waiting keys in one
// transaction. After a full disk at launch a retry takes up the file again.
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/store/key_value_store.h"
#include "platform/store/key_value_store_db.h"
#include "platform/store/store_attempt.h"
#include "platform/store/store_files.h"
#include "platform/store/store_trouble.h"

namespace ll {
namespace {

using store_attempt::Attempt;
using store_attempt::LoadedEntry;
using store_attempt::Outcome;
using store_attempt::TryOpen;
using store_trouble::kCannotSave;
using store_trouble::ReasonIn;
using store_trouble::TroubleOf;

bool SameValue(bool isFloat, int i, float f, bool otherIsFloat, int otherI, float otherF) {
  if (isFloat != otherIsFloat) return false;
  return isFloat ? std::bit_cast<uint32_t>(f) == std::bit_cast<uint32_t>(otherF) : i == otherI;
}

std::string Quoted(const std::string& key) { return "\"" + key + "\""; }

// Writes `batch` through the connection's write statement, in one transaction; the SQLite result.
int WriteInOneTransaction(store_attempt::Connection& connection, const std::vector<KeyValueStore::Entry>& batch) {
  sqlite3* db = connection.db;
  sqlite3_stmt* stmt = connection.upsert;
  const bool alone = batch.size() == 1;  // one statement is a transaction of its own
  int rc = alone ? SQLITE_OK : sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (size_t i = 0; rc == SQLITE_OK && i < batch.size(); ++i) {
    const KeyValueStore::Entry& e = batch[i];
    sqlite3_bind_text(stmt, 1, e.key.data(), static_cast<int>(e.key.size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, e.isFloat ? store_attempt::kKindFloat : store_attempt::kKindInt);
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
}

}  // namespace

void KeyValueStore::SetInt(const std::string& key, int value) { Set(key, Value{false, false, value, 0.0f}); }

void KeyValueStore::SetFloat(const std::string& key, float value) { Set(key, Value{true, false, 0, value}); }

void KeyValueStore::Set(const std::string& key, const Value& value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(key, value).first;
  } else {
    Value& old = it->second;
    if (old.saved &&
        SameValue(old.isFloat, old.intValue, old.floatValue, value.isFloat, value.intValue, value.floatValue)) {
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

bool KeyValueStore::Flush(bool quiet) {
  std::vector<std::string> setNow;
  setNow.swap(unlogged_);
  if (pending_.empty()) return true;
  if (!db_) {
    if (!quiet && !setNow.empty()) {
      log_.Error("store: cannot save " + Quoted(setNow.front()) + " to " + path_ + ": " + ReasonIn(trouble_) + "; " +
                 std::to_string(pending_.size()) + " changes wait in memory until it can be written");
    }
    return false;
  }
  std::vector<Entry> batch;
  batch.reserve(pending_.size());
  for (const std::string& key : pending_) batch.push_back(EntryOf(key, values_.find(key)->second));
  if (observer_)
    for (const Entry& e : batch) observer_(e, false);

  sqlite3* db = db_->db;
  int rc = WriteInOneTransaction(*db_, batch);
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
    log_.Error("store: cannot save " + keys + " to " + path_ + ": " + message + " (SQLite code " + std::to_string(rc) +
               "); " + std::to_string(pending_.size()) +
               " changes wait in memory and go to the file with the next save that works");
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

}  // namespace ll
