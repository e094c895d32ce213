// File-system helpers of the store (internal to platform/store): folders, and setting a bad
// store file aside without ever overwriting or deleting anything.
#pragma once

#include <cstdint>
#include <string>

namespace ll::store_files {

// Creates `dir` and any missing parents with `mode` (existing folders are left as they are).
// False, with a reason in *error, when a folder could not be made.
bool MakeDirectories(const std::string& dir, unsigned mode, std::string* error);

// The folder part of `path` ("." when it has none, "/" for a file at the root).
std::string ParentDirectory(const std::string& path);

enum class FileKind { Missing, Regular, Other, Unknown };
// What `path` names (Unknown when it cannot be looked at, e.g. a folder we may not search).
FileKind KindOf(const std::string& path);

// Whether `path` is a regular file holding at least one byte.
bool IsNonEmptyFile(const std::string& path);

// False when `path` is a non-empty file that does not start with the SQLite header
// ("SQLite format 3\0"); true for an empty file and for one that cannot be read (SQLite decides).
bool HasSqliteHeader(const std::string& path);

// Renames `path` (with its SQLite companions "-wal", "-shm" and "-journal" when they exist) to
// "<path>.<label>-<unix_seconds>", or "<path>.<label>-<unix_seconds>.<n>" when that name is
// taken: never replaces an existing file. Returns the new path, or "" with a reason in *error.
std::string MoveAside(const std::string& path, const std::string& label, int64_t unix_seconds, std::string* error);

// Whether the folder `dir` lets this process create files in it.
bool CanCreateFilesIn(const std::string& dir);

// Removes `path` when it exists now but did not before (`existedBefore`): what a failed open
// left behind (say a log index a full disk cut short).
void RemoveIfNew(const std::string& path, bool existedBefore);

// Whether anything exists at `path` (a file that cannot be looked at counts as existing).
bool Exists(const std::string& path);

// An exclusive lock on the store file itself (flock), held while the object lives. The lock
// belongs to the file, not to the name it was opened by: a second game reaching the same file
// through a symbolic or a hard link finds it taken. It goes with the process, so a killed game
// never leaves a store locked. A missing store file is created (empty) to be locked.
class StoreLock {
 public:
  // Held: this process has it; InUse: another game holds it; Unavailable: the file is there (or
  // could be) but cannot be locked (it is no regular file, or the file system refuses), so the
  // store must not be written; NoFile: there is no file this game can open (none, and none can be
  // made there, or one closed to it), so it cannot write one either: a fresh file that takes its
  // place (a damaged one set aside) is locked then.
  enum class State { Held, InUse, Unavailable, NoFile };
  explicit StoreLock(const std::string& storePath);
  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  State state() const { return state_; }
  // Why the lock is Unavailable or NoFile ("is not a regular file", "No locks available").
  const std::string& reason() const { return reason_; }

 private:
  int fd_ = -1;
  State state_ = State::Unavailable;
  std::string reason_;
};

}  // namespace ll::store_files
