// The store's copy in memory (internal to platform/store): every key's value, whether the file
// holds it, and the keys whose value waits to be written, oldest first. Every read of the store
// comes from here, with no I/O.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/store/store_entry.h"

namespace ll {

struct StoredValue {
  bool isFloat = false;
  bool saved = false;  // Whether the file holds this exact value (false after a failed write).
  int intValue = 0;
  float floatValue = 0.0f;

  // Bit for bit, so that NaN, infinities and -0 count as themselves.
  bool SameAs(const StoredValue& other) const;
};

class StoreValues {
 public:
  // The int under key; 0 when never written or when the key holds a float.
  int GetInt(std::string_view key) const;
  // The float under key; 0 when never written or when the key holds an int.
  float GetFloat(std::string_view key) const;
  bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }
  // The value under key, or null when it was never written.
  StoredValue* Find(std::string_view key);
  // Puts the value under key, in place of any it held.
  void Put(std::string key, const StoredValue& value) { values_.insert_or_assign(std::move(key), value); }
  void Reserve(size_t count) { values_.reserve(count); }
  size_t size() const { return values_.size(); }
  // Forgets every value and every waiting key.
  void Clear();

  // Every entry, sorted by key (byte order).
  std::vector<StoreEntry> Entries() const;

  // Marks key's value as one the file does not hold yet.
  void Wait(const std::string& key) { waiting_.push_back(key); }
  const std::vector<std::string>& waiting() const { return waiting_; }
  // The waiting entries, oldest first, to be written in one go.
  std::vector<StoreEntry> WaitingEntries() const;
  // The file holds every waiting value now.
  void AllSaved();

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };
  using Map = std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>>;

  StoreEntry EntryOf(const std::string& key, const StoredValue& v) const;

  Map values_;
  std::vector<std::string> waiting_;  // keys whose value the file does not hold yet, oldest first
};

}  // namespace ll
