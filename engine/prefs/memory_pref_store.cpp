/*
 * Keeps preferences in an ordered map, where reading hands out a copy and deleting an absent key
 * does nothing.
 */
#include "engine/prefs/memory_pref_store.h"

namespace engine {

std::optional<PrefValue> MemoryPrefStore::Get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemoryPrefStore::Set(std::string_view key, PrefValue value) {
  // The map's transparent comparison looks up the view directly; a std::string is made only for a
  // new key.
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

bool MemoryPrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryPrefStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void MemoryPrefStore::DeleteAll() { values_.clear(); }

}  // namespace engine
