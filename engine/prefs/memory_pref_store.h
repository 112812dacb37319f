#pragma once
// A preference store that lives only as long as the process.

#include <functional>
#include <map>

#include "engine/prefs/pref_store.h"

namespace engine {

// Keeps preferences in memory; what tests use, and the cache of the persistent store.
class MemoryPrefStore final : public PrefStore {
 public:
  std::optional<PrefValue> Get(std::string_view key) const override;
  void Set(std::string_view key, PrefValue value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  bool Save() override { return true; }

 private:
  std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace engine
