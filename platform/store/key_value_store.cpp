// The persistent key-value store: SQLite (WAL, synchronous=FULL) behind an in-memory copy. This
// file holds its face: its lifetime, and its reads from the copy (store_values.cpp, no I/O);
// key_value_store_open.cpp opens it, and store_writer.cpp writes it.
#include "platform/store/key_value_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/store_files.h"
#include "platform/store/store_values.h"
#include "platform/store/store_writer.h"

namespace ll {

// Each call is handed to one of two parts: reads go to the values in memory, while sets, retries
// and the player's trouble line go to the writer. The writer is built on those same values, so a
// set made through it is what the next read finds. The constructor opens no file; Open runs the
// recovery steps afterwards. Members are built in declaration order, so path_ and values_ exist
// before the writer that takes them, and the writer is destroyed first.
KeyValueStore::KeyValueStore(std::string path, Log& log)
    : path_(std::move(path)),
      log_(log),
      values_(std::make_unique<StoreValues>()),
      writer_(std::make_unique<StoreWriter>(path_, log_, *values_)) {}

// Defined here because the header only forward-declares StoreValues and StoreWriter, and
// unique_ptr needs the complete types to delete them.
KeyValueStore::~KeyValueStore() = default;

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory(Log& log) {
  // The constructor is private, which make_unique could not reach.
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::string(), log));
}

int KeyValueStore::GetInt(const std::string& key) const { return values_->GetInt(key); }

float KeyValueStore::GetFloat(const std::string& key) const { return values_->GetFloat(key); }

bool KeyValueStore::Has(const std::string& key) const { return values_->Has(key); }

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() const { return values_->Entries(); }

void KeyValueStore::SetInt(const std::string& key, int value) {
  // The second field is the saved flag: false, since the file does not hold this value yet.
  writer_->Set(key, StoredValue{false, false, value, 0.0f});
}

void KeyValueStore::SetFloat(const std::string& key, float value) {
  writer_->Set(key, StoredValue{true, false, 0, value});
}

// Holds the store's writer by reference, so the store must outlive this object.
KeyValueStore::WriteTogether::WriteTogether(KeyValueStore& store) : writer_(*store.writer_) { writer_.Hold(); }

KeyValueStore::WriteTogether::~WriteTogether() { writer_.Release(); }

bool KeyValueStore::RetryPending() { return writer_->RetryPending(); }

size_t KeyValueStore::pendingWrites() const { return values_->waiting().size(); }

const std::string& KeyValueStore::trouble() const { return writer_->trouble(); }

bool KeyValueStore::persistent() const { return writer_->persistent(); }

void KeyValueStore::SetWriteObserver(WriteObserver observer) { writer_->SetObserver(std::move(observer)); }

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
      // A missing user also returns 0, with found left null, so both are checked. pw_dir points
      // into buffer and is copied before buffer goes out of scope.
      if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir) {
        homeDir = found->pw_dir;
      }
    }
    base = (homeDir.empty() ? std::string(".") : homeDir) + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // Trailing slashes are gone by now: "/data//" gives "/data/lifeline".
  std::string dir = base + "/lifeline";
  // A failure is not reported here; Open makes the folder again and keeps the error for its log
  // line.
  store_files::MakeDirectories(dir, 0700, nullptr);
  return dir + "/progress.db";
}

}  // namespace ll
