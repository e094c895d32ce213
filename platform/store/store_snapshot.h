// Reading a store file as SQLite would see it after recovery, without writing a byte anywhere:
// the file's pages with the committed frames of its write-ahead log laid over them, in memory.
// This is how progress is still read where SQLite itself cannot open the file (a full disk, a
// folder that became read-only with a log but no log index beside the file).
#pragma once

#include <string>

namespace ll::store_snapshot {

// The database image of `path` and "<path>-wal" (when there is one), marked as not using a log,
// so that an in-memory connection can read it. False, with a reason in *error, when the file
// cannot be read or is not an SQLite database; a log that is damaged or belongs to an older
// state of the file is ignored from its first bad frame on, as SQLite does.
bool ReadImage(const std::string& path, std::string* image, std::string* error);

}  // namespace ll::store_snapshot
