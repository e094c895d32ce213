// The player's line while progress is not being saved, from a failure's codes.
#include "platform/store/store_trouble.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace ll::store_trouble {

// The low byte of an extended SQLite code is its primary code: 778 & 0xff is 10, SQLITE_IOERR. The
// first match wins, so a full disk outranks a read-only folder.
std::string TroubleOf(int code, int systemErrno) {
  const int primary = code & 0xff;
  if (primary == SQLITE_FULL || systemErrno == ENOSPC) return "the disk is full";
  if (systemErrno == EDQUOT) return "the disk quota is used up";
  if (primary == SQLITE_READONLY || systemErrno == EROFS || systemErrno == EACCES || systemErrno == EPERM)
    return "the save folder is read-only";
  return "the save file cannot be written";
}

// An I/O error counts whatever the system code says, even one that TroubleOf reports as read-only.
bool MayPass(int code, int systemErrno) {
  const int primary = code & 0xff;
  return primary == SQLITE_FULL || primary == SQLITE_IOERR || systemErrno == ENOSPC || systemErrno == EDQUOT;
}

// A line without the prefix, the empty one included, comes back whole.
std::string ReasonIn(const std::string& trouble) {
  const size_t prefix = std::strlen(kCannotSave);
  return trouble.compare(0, prefix, kCannotSave) == 0 ? trouble.substr(prefix) : trouble;
}

}  // namespace ll::store_trouble
