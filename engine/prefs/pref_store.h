#pragma once
// Where preference values live: the interface behind PlayerPrefs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// A stored preference; the alternative held is the type it was written with.
using PrefValue = std::variant<std::int32_t, float, std::string>;

// A key-value store of typed preferences. Not thread-safe on its own; PlayerPrefs serialises calls.
class PrefStore {
 public:
  virtual ~PrefStore() = default;

  virtual std::optional<PrefValue> Get(std::string_view key) const = 0;
  virtual void Set(std::string_view key, PrefValue value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Makes every change so far durable. False when that failed; the changes then stay pending.
  virtual bool Save() = 0;
};

}  // namespace engine
