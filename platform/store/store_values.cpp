// The store's copy in memory: see store_values.h.
#include "platform/store/store_values.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace ll {

// Only the number that isFloat selects is compared, and saved is left out. Under == a NaN would
// never match itself and would be written again on every set.
bool StoredValue::SameAs(const StoredValue& other) const {
  if (isFloat != other.isFloat) return false;
  return isFloat ? std::bit_cast<uint32_t>(floatValue) == std::bit_cast<uint32_t>(other.floatValue)
                 : intValue == other.intValue;
}

int StoreValues::GetInt(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() || it->second.isFloat ? 0 : it->second.intValue;
}

float StoreValues::GetFloat(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() || !it->second.isFloat ? 0.0f : it->second.floatValue;
}

// The pointer stays good while other keys are added, as unordered_map never moves its elements,
// but not past Clear. Writing through it does not make the key wait.
StoredValue* StoreValues::Find(std::string_view key) {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void StoreValues::Clear() {
  values_.clear();
  waiting_.clear();
}

StoreEntry StoreValues::EntryOf(const std::string& key, const StoredValue& v) const {
  return StoreEntry{key, v.isFloat, v.isFloat ? 0 : v.intValue, v.isFloat ? v.floatValue : 0.0f};
}

std::vector<StoreEntry> StoreValues::Entries() const {
  std::vector<StoreEntry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, v] : values_) entries.push_back(EntryOf(key, v));
  // The hash map's own order is unspecified.
  std::sort(entries.begin(), entries.end(), [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
  return entries;
}

std::vector<StoreEntry> StoreValues::WaitingEntries() const {
  std::vector<StoreEntry> batch;
  batch.reserve(waiting_.size());
  // Each key must have been Put before it waits, since the lookup is not checked. The value is
  // read now, so a key set twice while waiting goes out once, with the latest.
  for (const std::string& key : waiting_) batch.push_back(EntryOf(key, values_.find(key)->second));
  return batch;
}

void StoreValues::AllSaved() {
  for (const std::string& key : waiting_) values_.find(key)->second.saved = true;
  waiting_.clear();
}

}  // namespace ll
