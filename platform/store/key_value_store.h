// The game's persistent progress: named 32-bit int and float entries kept in one SQLite file.
// Reads come from a copy in memory (no I/O); every set that changes a value is committed to disk
// before it returns. Failures never throw: they are logged and the store keeps going in memory.
// A write that fails waits and goes to the file with the next write that works (or a retry), in
// one transaction, so the file never holds a newer value without the older ones. One game at a
// time uses a store file: it holds an exclusive lock on the file itself (whatever link it was
// reached by) while it is open, and never writes a file it could not lock.
// Not thread-safe: use one store from one thread (the game's main thread).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/store_entry.h"

namespace ll {

class StoreValues;
class StoreWriter;

class KeyValueStore {
 public:
  // Opens (creating when missing) the store file; a file that cannot be opened or is corrupt is
  // renamed aside to "<path>.corrupt-<unix seconds>" (never overwritten or deleted), an error
  // line naming both paths goes to the log, and the store starts empty on a fresh file at path.
  // If the folder is unwritable / the file can't be created at all, an error line is logged and
  // the store runs in memory for the run (persistent() false) - the game goes on. A file that
  // exists is still read where SQLite cannot open it (a full disk, a read-only folder), with its
  // write-ahead log, and left untouched; after a full disk the store takes up the file again
  // once a retry finds room. A file of the store's own kind whose table is looser than today's
  // is read exactly and migrated to a fresh file (the original kept as "<path>.loose-<seconds>").
  // A store another game holds open, or one whose file cannot be locked, is not touched: the
  // store runs empty in memory and unlockedReason() says why (inUseElsewhere() for the first). `log`
  // must outlive the store.
  static std::unique_ptr<KeyValueStore> Open(const std::string& path, Log& log);
  // A store that keeps nothing on disk (tests, fallback); its path() is empty.
  static std::unique_ptr<KeyValueStore> InMemory(Log& log);

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // The int stored under key; 0 when never written or when the key holds a float.
  int GetInt(const std::string& key) const;
  // The float stored under key; 0 when never written or when the key holds an int.
  float GetFloat(const std::string& key) const;
  // Stores an int under key, committed to disk when it returns (a write failure is logged and the
  // value is kept in memory for the run); setting the value a key already holds writes nothing.
  void SetInt(const std::string& key, int value);
  // Stores a float under key, as SetInt does (NaN, infinities and -0 are kept exactly).
  void SetFloat(const std::string& key, float value);
  // Whether key was ever written (as either kind).
  bool Has(const std::string& key) const;

  // While one of these lives, sets are kept back and go to the file together, in one
  // transaction, when the outermost ends (one player action that changes several keys, such as
  // a purchase: the vehicle and the balance).
  class WriteTogether {
   public:
    explicit WriteTogether(KeyValueStore& store);
    ~WriteTogether();
    WriteTogether(const WriteTogether&) = delete;
    WriteTogether& operator=(const WriteTogether&) = delete;

   private:
    StoreWriter& writer_;
  };

  // Tries again to write what failed writes left waiting (and, after a full disk at launch, to
  // open the file); the engine calls it now and then. True when nothing waits.
  bool RetryPending();
  // How many changed keys wait to be written.
  size_t pendingWrites() const;
  // One line for the player while progress is not being saved ("" while it is), saying why.
  const std::string& trouble() const;
  // Whether another game holds this store file open (this store then runs empty in memory).
  bool inUseElsewhere() const { return inUseElsewhere_; }
  // Why the store could not lock the file it was given ("is in use by another game", "cannot be
  // locked (...)"), or "": without the lock it runs empty in memory and never writes the file.
  const std::string& unlockedReason() const { return unlockedReason_; }

  using Entry = StoreEntry;
  // All entries sorted by key (byte order), for the state dump.
  std::vector<Entry> Entries() const;

  // The file the store was asked to use (kept even when it fell back to memory); empty for InMemory.
  const std::string& path() const { return path_; }
  // Whether sets reach a file on disk (false for InMemory and for the in-memory fallback).
  bool persistent() const;

  // For tests that watch durability from another process: called with an entry just before its
  // write goes to the file (`committed` false) and again once that write has committed
  // (`committed` true). Sets that change nothing or keep to memory are not reported.
  using WriteObserver = std::function<void(const Entry& entry, bool committed)>;
  void SetWriteObserver(WriteObserver observer);

 private:
  struct Opening;  // The steps of Open, one for each case of recovery (key_value_store_open.cpp).

  KeyValueStore(std::string path, Log& log);

  std::string path_;
  Log& log_;
  std::unique_ptr<StoreValues> values_;  // the copy in memory, which every read comes from
  std::unique_ptr<StoreWriter> writer_;  // what goes to the file, and what waits for it
  bool inUseElsewhere_ = false;
  std::string unlockedReason_;
};

// $XDG_DATA_HOME/lifeline/progress.db, or ~/.local/share/lifeline/progress.db when XDG_DATA_HOME
// is unset/empty (or not absolute); creates the folders (mode 0700).
std::string DefaultStorePath();

}  // namespace ll
