// Opening the store, and the recovery when its file cannot simply be opened: one named step
// for each case, run in order by KeyValueStore::Open. docs/reliability.md tells the cases.
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "platform/store/key_value_store.h"
#include "platform/store/store_attempt.h"
#include "platform/store/store_files.h"
#include "platform/store/store_trouble.h"
#include "platform/store/store_values.h"
#include "platform/store/store_writer.h"

namespace ll {

using store_attempt::Attempt;
using store_attempt::Outcome;
using store_attempt::ReadSnapshot;
using store_attempt::TryOpen;
using store_trouble::kCannotSave;
using store_trouble::MayPass;
using store_trouble::TroubleOf;

// What the recovery has found so far. Each step returns false when the store is settled as it
// must stay (say, without the lock it keeps to memory), so that no later step runs.
struct KeyValueStore::Opening {
  explicit Opening(KeyValueStore& opened)
      : store(opened), values(*opened.values_), writer(*opened.writer_), path(opened.path_), log(opened.log_) {}

  // Runs the steps in order until one has settled the store.
  void Run();

  // No path, no file: the store keeps to memory.
  bool RequireAPath();
  // The store's folder is made when missing; why it could not be goes into the error line.
  bool MakeTheFolder();
  // One game per store file: another game's file, or one that cannot be locked, is not touched;
  // false, with the error logged and the player's line set (the store then keeps to memory).
  // Taken again on the fresh file that takes a set-aside one's place.
  bool TakeTheLock();
  // SQLite opens, checks and reads the file (not in a folder that cannot take its log index).
  bool OpenTheFile();
  // Where SQLite cannot open it (a full disk, a read-only file or folder), the file and its log
  // are read from a copy in memory.
  bool ReadWhatSqliteCannot();
  // After a full disk the file is taken up again once a retry finds room.
  bool NoteWhetherItMayReopen();
  // A damaged file, or one that is not a Lifeline store, is set aside for a fresh one.
  bool SetAsideADamagedFile();
  // A loose table read exactly goes to a fresh file of today's table; the original stays.
  bool MigrateALooseTable();
  // What was read becomes the store's entries, and the log says what the store does now.
  bool KeepWhatWasRead();
  // While the file may come back, the player's line says why nothing is saved.
  bool SayWhyItWaits();

  // Puts the entries read into the store (waiting to be written when they were migrated).
  void TakeUpTheEntries();

  KeyValueStore& store;
  StoreValues& values;
  StoreWriter& writer;
  const std::string& path;
  Log& log;
  const std::string memoryOnly = "; progress is kept in memory for this run only";
  std::string folder;
  std::string folderError;
  bool folderWritable = false;
  bool isFile = false;
  std::unique_ptr<store_attempt::Connection> db = std::make_unique<store_attempt::Connection>();
  Attempt attempt;
  std::string migratedFrom;  // where a loose table was set aside, once its entries are copied
};

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path, Log& log) {
  std::unique_ptr<KeyValueStore> store(new KeyValueStore(path, log));
  Opening(*store).Run();
  return store;
}

void KeyValueStore::Opening::Run() {
  using Step = bool (Opening::*)();
  static constexpr Step kSteps[] = {
      &Opening::RequireAPath,         &Opening::MakeTheFolder,        &Opening::TakeTheLock,
      &Opening::OpenTheFile,          &Opening::ReadWhatSqliteCannot, &Opening::NoteWhetherItMayReopen,
      &Opening::SetAsideADamagedFile, &Opening::MigrateALooseTable,   &Opening::KeepWhatWasRead,
      &Opening::SayWhyItWaits,
  };
  for (Step step : kSteps) {
    if (!(this->*step)()) return;
  }
}

bool KeyValueStore::Opening::RequireAPath() {
  if (!path.empty()) return true;
  log.Error("store: no store file given" + memoryOnly);
  writer.SetTrouble(kCannotSave + std::string("no save file was given"));
  return false;
}

bool KeyValueStore::Opening::MakeTheFolder() {
  folder = store_files::ParentDirectory(path);
  store_files::MakeDirectories(folder, 0700, &folderError);
  return true;
}

bool KeyValueStore::Opening::TakeTheLock() {
  using State = store_files::StoreLock::State;
  auto lock = std::make_unique<store_files::StoreLock>(path);
  const State state = lock->state();
  const std::string lockReason = lock->reason();
  writer.KeepLock(std::move(lock));
  if (state == State::Held || state == State::NoFile) return true;  // NoFile: nothing can be written there
  const std::string keepsNothing = "; this run starts on an empty store in memory and keeps nothing";
  values.Clear();
  if (state == State::InUse) {
    store.unlockedReason_ = "is in use by another game";
    log.Error("store: " + path + " " + store.unlockedReason_ + " (it holds the file's lock)" + keepsNothing);
    store.inUseElsewhere_ = true;
    writer.SetTrouble("Progress is not saved: another game is using " + path);
  } else {
    store.unlockedReason_ = "cannot be locked (" + lockReason + ")";
    log.Error("store: " + path + " " + store.unlockedReason_ + ", so another game could write it too" + keepsNothing);
    writer.SetTrouble("Progress is not saved: " + path + " cannot be locked");
  }
  return false;
}

bool KeyValueStore::Opening::OpenTheFile() {
  // In a folder that cannot take files SQLite could not keep the write-ahead log's index beside
  // the file: it is read as it stands instead, log included, and nothing there is touched.
  folderWritable = store_files::CanCreateFilesIn(folder);
  isFile = store_files::KindOf(path) == store_files::FileKind::Regular;
  if (folderWritable || !isFile) {
    attempt = TryOpen(path, *db);
  } else {
    attempt.reason = "is in a folder that cannot be written";
  }
  return true;
}

bool KeyValueStore::Opening::ReadWhatSqliteCannot() {
  if (!isFile || (attempt.outcome != Outcome::Unavailable && attempt.outcome != Outcome::ReadOnly)) return true;
  Attempt read = ReadSnapshot(path);
  if (read.outcome == Outcome::ReadOnly) {
    read.reason = attempt.reason;
    read.code = attempt.code;
    read.systemErrno = attempt.systemErrno;
    writer.SetTrouble(kCannotSave + (!folderWritable ? std::string("the save folder is read-only")
                                     : attempt.outcome == Outcome::ReadOnly
                                         ? std::string("the save file is read-only")
                                         : TroubleOf(attempt.code, attempt.systemErrno)));
    attempt = std::move(read);
  } else if (!folderWritable) {
    attempt = std::move(read);
    if (attempt.outcome == Outcome::Corrupt) attempt.outcome = Outcome::Unavailable;  // cannot be set aside here
  }
  return true;
}

bool KeyValueStore::Opening::NoteWhetherItMayReopen() {
  writer.SetReopenable(folderWritable && attempt.outcome != Outcome::Ok && attempt.outcome != Outcome::Corrupt &&
                       attempt.outcome != Outcome::Newer && MayPass(attempt.code, attempt.systemErrno));
  return true;
}

bool KeyValueStore::Opening::SetAsideADamagedFile() {
  if (attempt.outcome != Outcome::Corrupt) return true;
  std::string moveError;
  std::string aside = store_files::MoveAside(path, "corrupt", static_cast<int64_t>(std::time(nullptr)), &moveError);
  if (aside.empty()) {
    log.Error("store: " + path + " " + attempt.reason + ", and it cannot be set aside (" + moveError + ")" +
              memoryOnly);
    writer.SetTrouble(kCannotSave + std::string("the save file is damaged"));
    return false;
  }
  log.Error("store: " + path + " " + attempt.reason + "; moved it aside to " + aside +
            " and started a fresh store at " + path);
  if (!TakeTheLock()) return false;  // the lock went aside with the old file
  attempt = TryOpen(path, *db);
  if (attempt.outcome == Outcome::Corrupt) attempt.outcome = Outcome::Unavailable;
  return true;
}

bool KeyValueStore::Opening::MigrateALooseTable() {
  if (attempt.outcome != Outcome::Ok || !attempt.loose) return true;
  std::string moveError;
  migratedFrom = store_files::MoveAside(path, "loose", static_cast<int64_t>(std::time(nullptr)), &moveError);
  if (!migratedFrom.empty() && !TakeTheLock()) return false;
  Attempt fresh = migratedFrom.empty() ? Attempt{} : TryOpen(path, *db);
  if (migratedFrom.empty() || fresh.outcome != Outcome::Ok) {
    attempt.outcome = Outcome::ReadOnly;
    attempt.reason =
        "holds an older table and cannot be migrated (" + (migratedFrom.empty() ? moveError : fresh.reason) + ")";
    writer.SetTrouble(kCannotSave + std::string("the save file cannot be migrated"));
  }
  return true;
}

void KeyValueStore::Opening::TakeUpTheEntries() {
  values.Reserve(attempt.entries.size());
  for (StoreEntry& e : attempt.entries) {
    const bool saved = migratedFrom.empty();
    if (!saved) values.Wait(e.key);
    values.Put(std::move(e.key), StoredValue{e.isFloat, saved, e.intValue, e.floatValue});
  }
  if (attempt.skippedRows > 0) {
    log.Warning("store: " + path + ": skipped " + std::to_string(attempt.skippedRows) +
                " entries whose value cannot be read exactly as their kind" +
                (migratedFrom.empty() ? std::string() : "; they stay in " + migratedFrom));
  }
}

bool KeyValueStore::Opening::KeepWhatWasRead() {
  switch (attempt.outcome) {
    case Outcome::Ok:
      TakeUpTheEntries();
      writer.Use(std::move(db));
      if (!migratedFrom.empty()) {
        log.Warning("store: " + path + " held its entries in an older, looser table; moved it aside to " +
                    migratedFrom + " and copied " + std::to_string(values.size()) + " entries to a fresh store");
        writer.Flush(false);
      }
      break;
    case Outcome::ReadOnly:
      TakeUpTheEntries();
      log.Error("store: " + path + " " + attempt.reason + "; loaded " + std::to_string(values.size()) +
                " entries, changes are kept in memory" +
                (writer.reopenable() ? " until it can be written again" : " for this run only"));
      break;
    case Outcome::Newer:
      log.Error("store: " + path + " " + attempt.reason + "; it is left untouched" + memoryOnly);
      writer.SetTrouble(kCannotSave + std::string("the save file is from a newer version of the game"));
      break;
    case Outcome::Corrupt:
    case Outcome::Unavailable:
      log.Error("store: " + path + " " + attempt.reason +
                (folderError.empty() ? std::string() : " (" + folderError + ")") + memoryOnly);
      writer.SetTrouble(kCannotSave + TroubleOf(attempt.code, attempt.systemErrno));
      break;
  }
  return true;
}

bool KeyValueStore::Opening::SayWhyItWaits() {
  if (writer.reopenable()) writer.SetTrouble(kCannotSave + TroubleOf(attempt.code, attempt.systemErrno));
  return true;
}

}  // namespace ll
