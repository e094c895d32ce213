// The persistent key-value store: SQLite (WAL, synchronous=FULL) behind an in-memory copy. This
// file holds its lifetime and its reads (from the copy: no I/O); key_value_store_open.cpp opens it,
// key_value_store_write.cpp writes it.
#include "platform/store/key_value_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/key_value_store_db.h"
#include "platform/store/store_files.h"
#include "platform/store/store_trouble.h"

namespace ll {

KeyValueStore::KeyValueStore(std::string path, Log& log) : path_(std::move(path)), log_(log) {}

KeyValueStore::~KeyValueStore() {
  if (!pending_.empty() && (db_ || reopenable_) && !RetryPending()) {
    log_.Error("store: " + std::to_string(pending_.size()) + " changes could not be saved to " + path_ + " (" +
               store_trouble::ReasonIn(trouble_) + ") and are lost as the game closes");
  }
  if (!db_) return;
  int rc = db_->Close();
  if (rc != SQLITE_OK) {
    log_.Warning("store: closing " + path_ + " failed: " + sqlite3_errstr(rc));
  }
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory(Log& log) {
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::string(), log));
}

int KeyValueStore::GetInt(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() || it->second.isFloat ? 0 : it->second.intValue;
}

float KeyValueStore::GetFloat(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() || !it->second.isFloat ? 0.0f : it->second.floatValue;
}

bool KeyValueStore::Has(const std::string& key) const { return values_.find(key) != values_.end(); }

KeyValueStore::Entry KeyValueStore::EntryOf(const std::string& key, const Value& v) const {
  return Entry{key, v.isFloat, v.isFloat ? 0 : v.intValue, v.isFloat ? v.floatValue : 0.0f};
}

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, v] : values_) entries.push_back(EntryOf(key, v));
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return entries;
}

std::string DefaultStorePath() {
  std::string base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') {  // XDG base directories must be absolute; a relative one is ignored.
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    std::string homeDir = home && home[0] ? home : "";
    if (homeDir.empty()) {
      struct passwd pw;
      struct passwd* found = nullptr;
      char buffer[4096];
      if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir) {
        homeDir = found->pw_dir;
      }
    }
    base = (homeDir.empty() ? std::string(".") : homeDir) + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string dir = base + "/lifeline";
  store_files::MakeDirectories(dir, 0700, nullptr);
  return dir + "/progress.db";
}

}  // namespace ll
