// Writing the store (internal to platform/store): a set that changes a value goes to the file
// before it returns; one that fails waits, and goes with the next write that works or with a
// retry, all waiting keys in one transaction, so the file never holds a newer value without the
// older ones. After a full disk at launch a retry takes up the file again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/store_attempt.h"
#include "platform/store/store_entry.h"
#include "platform/store/store_files.h"
#include "platform/store/store_values.h"

namespace ll {

class StoreWriter {
 public:
  // Called with an entry just before its write goes to the file (`committed` false) and again
  // once that write has committed (`committed` true).
  using Observer = std::function<void(const StoreEntry& entry, bool committed)>;

  // Writes `values` to the file at `path` once the opening hands it a connection (Use).
  StoreWriter(std::string path, Log& log, StoreValues& values);
  // Tries a last time to write what waits (the log says what is lost), then closes the file.
  ~StoreWriter();
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;

  // Stores value under key and writes it, unless a Hold is on; a value the file holds already
  // writes nothing, and a store without a file keeps it in memory.
  void Set(const std::string& key, const StoredValue& value);
  // Sets between a Hold and its Release go to the file together when the outermost ends.
  void Hold() { ++held_; }
  void Release() {
    if (--held_ == 0) Flush(false);
  }
  // Writes every waiting key in one transaction; with `quiet` a failure is not logged again.
  bool Flush(bool quiet);
  // Writes what failed writes left waiting (opening the file again after a full disk at
  // launch). True when nothing waits.
  bool RetryPending();

  // The file's open connection, from the opening; from now on sets go to it.
  void Use(std::unique_ptr<store_attempt::Connection> connection) { connection_ = std::move(connection); }
  bool persistent() const { return connection_ != nullptr; }
  // The lock the opening took on the file (held, or there being no file to lock yet).
  void KeepLock(std::unique_ptr<store_files::StoreLock> lock) { lock_ = std::move(lock); }
  // Whether the file could not be opened for a reason that may pass (a full disk), so that a
  // retry opens it again.
  void SetReopenable(bool reopenable) { reopenable_ = reopenable; }
  bool reopenable() const { return reopenable_; }
  // One line for the player while progress is not being saved ("" while it is), saying why.
  const std::string& trouble() const { return trouble_; }
  void SetTrouble(std::string trouble) { trouble_ = std::move(trouble); }
  void SetObserver(Observer observer) { observer_ = std::move(observer); }

 private:
  // Opens the file again after a full disk at launch; true once it can be written.
  bool Reopen();

  std::string path_;
  Log& log_;
  StoreValues& values_;
  std::vector<std::string> unlogged_;  // keys set since the last write was tried, for its error line
  int held_ = 0;
  bool reopenable_ = false;
  std::string trouble_;
  std::unique_ptr<store_files::StoreLock> lock_;
  std::unique_ptr<store_attempt::Connection> connection_;
  Observer observer_;
};

}  // namespace ll
