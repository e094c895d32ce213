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
// "<path>.corrupt-<unix_seconds>", or "<path>.corrupt-<unix_seconds>.<n>" when that name is
// taken: never replaces an existing file. Returns the new path, or "" with a reason in *error.
std::string MoveAside(const std::string& path, int64_t unix_seconds, std::string* error);

}  // namespace ll::store_files
