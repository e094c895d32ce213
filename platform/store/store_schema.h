// The store's one table and the marks of a Lifeline store, made in one step on a fresh file.
// SQLite keeps a CREATE statement's text as written, so a file's table is known by this text:
// the store checks files against it word for word, and the store benchmark builds its bare
// SQLite table with it, so both measure the same rows.
#pragma once

#include <string_view>

namespace ll {

// One row per key. The kind is kept with the value; ints are INTEGER, floats REAL (a float is
// exact as a double), NaN is NULL (SQLite turns NaN into NULL anyway). STRICT keeps the types
// exactly as bound; the checks refuse a row whose value does not match its kind.
inline constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE entries ("
    "  key   TEXT    NOT NULL PRIMARY KEY,"
    "  kind  INTEGER NOT NULL CHECK (kind IN (0, 1)),"
    "  value ANY,"
    "  CHECK ((kind = 0 AND typeof(value) = 'integer') OR"
    "         (kind = 1 AND typeof(value) IN ('real', 'null')))"
    ") STRICT, WITHOUT ROWID;"
    "PRAGMA application_id = 1280068438;"  // "LLKV": marks a file as a Lifeline store
    "PRAGMA user_version = 1;"             // the version of this schema
    "COMMIT;";

// The CREATE TABLE statement of kCreateSchema, as SQLite keeps it in a file's schema.
constexpr std::string_view EntriesTableText() {
  constexpr std::string_view schema = kCreateSchema;
  constexpr size_t from = schema.find("CREATE TABLE");
  return schema.substr(from, schema.find(';', from) - from);
}

}  // namespace ll
