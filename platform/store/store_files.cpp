// File-system helpers of the store.
#include "platform/store/store_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ll::store_files {
namespace {

// SQLite finds these files by adding the suffix to the database's name, so MoveAside has to rename
// them together with the store file.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
constexpr int kMaxAsideTries = 1000;

// rename() that fails with EEXIST instead of replacing `to`.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  // Here the kernel checks and renames in one step. The errno values tested next mean that the
  // flag or the call is not supported, and only those fall through to the separate check.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;
#endif
  // The file system cannot rename without replacing: check first (racy, but only with ourselves).
  if (Exists(to)) {
    errno = EEXIST;
    return -1;
  }
  return rename(from.c_str(), to.c_str());
}

}  // namespace

bool Exists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a dangling symbolic link counts as taken here, while KindOf,
  // which uses stat, calls it Missing.
  return lstat(path.c_str(), &st) == 0 || errno != ENOENT;  // Unknown counts as taken.
}

bool MakeDirectories(const std::string& dir, unsigned mode, std::string* error) {
  if (dir.empty()) return true;
  size_t pos = 0;
  while (pos != std::string::npos) {
    // Each round takes a longer prefix: "a/b/c" gives "a", "a/b", then the whole string once find
    // returns npos, which also ends the loop.
    pos = dir.find('/', pos + 1);
    std::string part = dir.substr(0, pos);
    if (part.empty() || part == "/") continue;
    if (mkdir(part.c_str(), mode) == 0 || errno == EEXIST) continue;
    // mkdir can fail for another reason on a folder that already exists, say on a read-only file
    // system, so stat decides. errno is saved first because stat may overwrite it.
    int err = errno;
    struct stat st;
    if (stat(part.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    if (error) *error = "cannot create folder " + part + ": " + std::strerror(err);
    return false;
  }
  // mkdir reports EEXIST for a plain file too, so the full path must still prove to be a folder.
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (error) *error = dir + " is not a folder";
    return false;
  }
  return true;
}

std::string ParentDirectory(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

FileKind KindOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return errno == ENOENT ? FileKind::Missing : FileKind::Unknown;
  return S_ISREG(st.st_mode) ? FileKind::Regular : FileKind::Other;
}

bool IsNonEmptyFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

bool HasSqliteHeader(const std::string& path) {
  static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  char head[sizeof kMagic];
  size_t got = 0;
  while (got < sizeof head) {
    ssize_t n = read(fd, head + got, sizeof head - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  // Zero bytes means an empty file or a failed first read. One to fifteen bytes give false below,
  // since the header needs all sixteen.
  if (got == 0) return true;
  return got == sizeof head && std::memcmp(head, kMagic, sizeof kMagic) == 0;
}

std::string MoveAside(const std::string& path, const std::string& label, int64_t unix_seconds, std::string* error) {
  const std::string base = path + "." + label + "-" + std::to_string(unix_seconds);
  for (int n = 0; n < kMaxAsideTries; ++n) {
    std::string aside = n == 0 ? base : base + "." + std::to_string(n);
    bool free = !Exists(aside);
    for (const char* suffix : kCompanions) free = free && !Exists(aside + suffix);
    if (!free) continue;
    if (RenameNoReplace(path, aside) != 0) {
      if (errno == EEXIST) continue;
      if (error) *error = "cannot rename " + path + " to " + aside + ": " + std::strerror(errno);
      return "";
    }
    // A stale write-ahead log or journal left at path would be replayed into the fresh store:
    // it goes with the file it belongs to.
    for (const char* suffix : kCompanions) {
      std::string from = path + suffix;
      if (!Exists(from)) continue;
      if (RenameNoReplace(from, aside + suffix) != 0) {
        if (error) {
          *error = "moved " + path + " to " + aside + " but cannot rename " + from + ": " + std::strerror(errno);
        }
        return "";
      }
    }
    return aside;
  }
  if (error) *error = "no free name beside " + base;
  return "";
}

bool CanCreateFilesIn(const std::string& dir) { return access(dir.c_str(), W_OK | X_OK) == 0; }

void RemoveIfNew(const std::string& path, bool existedBefore) {
  if (!existedBefore && Exists(path)) unlink(path.c_str());
}

StoreLock::StoreLock(const std::string& storePath) {
  // O_NONBLOCK: a pipe at the store's path must not hang the game here. 0644 as SQLite makes its
  // files, so that what a game of one user saved stays readable as before.
  const int flags = O_CLOEXEC | O_NONBLOCK;
  fd_ = open(storePath.c_str(), O_RDWR | O_CREAT | flags, 0644);
  if (fd_ < 0 && errno != ENOENT) fd_ = open(storePath.c_str(), O_RDONLY | flags);  // a read-only file or folder
  if (fd_ < 0) {
    // Missing and not to be made, or closed to this game: it cannot write there either.
    state_ = errno == ENOENT || errno == EACCES || errno == EPERM ? State::NoFile : State::Unavailable;
    reason_ = std::strerror(errno);
    return;
  }
  struct stat st;
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason_ = "is not a regular file";
  } else {
    int rc;
    while ((rc = flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc == 0) {
      state_ = State::Held;
      return;
    }
    if (errno == EWOULDBLOCK) state_ = State::InUse;
    reason_ = std::strerror(errno);
  }
  close(fd_);
  fd_ = -1;
}

StoreLock::~StoreLock() {
  // Closing drops the lock. SQLite's own connection to the file is closed by then: closing any
  // descriptor of a file drops the process's fcntl locks on it, SQLite's included.
  if (fd_ >= 0) close(fd_);
}

}  // namespace ll::store_files
