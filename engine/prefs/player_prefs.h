#pragma once
// Game-wide access to preferences through the current store, and a trace of every change.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/pref_store.h"

namespace engine {

// One reported preference operation. op is "set_int", "set_float", "set_string", "delete",
// "delete_all" or "save"; value is present for the three sets.
struct PrefChange {
  std::string_view op;
  std::string key;
  std::optional<PrefValue> value;
};

using PrefObserver = std::function<void(const PrefChange&)>;

struct PrefObserverHub;

// Keeps an observer registered until destroyed; harmless if the observers were dropped already.
class PrefObserverRegistration {
 public:
  PrefObserverRegistration() = default;
  PrefObserverRegistration(std::weak_ptr<PrefObserverHub> hub, std::uint64_t id) : hub_(std::move(hub)), id_(id) {}
  PrefObserverRegistration(PrefObserverRegistration&& other) noexcept;
  PrefObserverRegistration& operator=(PrefObserverRegistration&& other) noexcept;
  PrefObserverRegistration(const PrefObserverRegistration&) = delete;
  PrefObserverRegistration& operator=(const PrefObserverRegistration&) = delete;
  ~PrefObserverRegistration();

  bool active() const;

 private:
  void Release() noexcept;

  std::weak_ptr<PrefObserverHub> hub_;
  std::uint64_t id_ = 0;
};

// Static access to the current preference store. Reading a key as a type other than the one it was
// written with gives the default. Thread-safe; observers are called after the change, outside the lock.
class PlayerPrefs {
 public:
  // A null store stands for a fresh in-memory one.
  static void SetStore(std::unique_ptr<PrefStore> store);

  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static void SetInt(std::string_view key, std::int32_t value);
  static float GetFloat(std::string_view key, float defaultValue = 0.f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // False when the store could not make the changes durable.
  static bool Save();

  [[nodiscard]] static PrefObserverRegistration AddObserver(PrefObserver observer);
};

}  // namespace engine
