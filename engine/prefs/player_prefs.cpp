/*
 * Routes the static preference calls to one replaceable store and reports writes, deletions and
 * saves to registered observers. A function-local state object holds the store, the observer hub
 * and the id counter under one mutex, while the hub guards its observer list with its own. A
 * changing call updates the store under the state mutex, releases it, and then hands the operation
 * to Notify, which copies the list before calling anyone. A statics reset swaps both store and
 * hub, which leaves older registrations inactive.
 */
#include "engine/prefs/player_prefs.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/prefs/memory_pref_store.h"

namespace engine {

// The registered observers; registrations hold it weakly so they outlive a reset safely.
struct PrefObserverHub {
  std::mutex mutex;
  std::vector<std::pair<std::uint64_t, std::shared_ptr<const PrefObserver>>> observers;
};

namespace {

// The current store and observers behind the static facade.
struct PrefsState {
  std::mutex mutex;
  std::unique_ptr<PrefStore> store = std::make_unique<MemoryPrefStore>();
  std::shared_ptr<PrefObserverHub> hub = std::make_shared<PrefObserverHub>();
  // Starts at 1 because id 0 marks an empty registration; a reset leaves the counter running, so
  // ids do not repeat across hubs.
  std::uint64_t nextObserverId = 1;
};

void ResetPrefs();

PrefsState& State() {
  static PrefsState state;
  // A static's initialiser runs once, so the reset hook is registered on the first call alone; the
  // comma expression yields true just to give the variable a value.
  static const bool registered = (Statics::OnReset("engine.prefs", ResetPrefs), true);
  (void)registered;
  return state;
}

// Back to an empty in-memory store with no observers.
void ResetPrefs() {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  s.store = std::make_unique<MemoryPrefStore>();
  s.hub = std::make_shared<PrefObserverHub>();
}

void Notify(std::string_view op, std::string_view key, std::optional<PrefValue> value = std::nullopt) {
  std::shared_ptr<PrefObserverHub> hub;
  {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    // The shared pointer lets the state mutex go before the hub's is taken, and keeps the list
    // alive if a reset swaps the hub meanwhile.
    hub = s.hub;
  }
  std::vector<std::shared_ptr<const PrefObserver>> observers;
  {
    std::lock_guard lock(hub->mutex);
    if (hub->observers.empty()) return;
    observers.reserve(hub->observers.size());
    // With copies, observers run while no lock is held, so one may use preferences or drop
    // registrations without deadlock, and a callable stays alive while it runs.
    for (const auto& entry : hub->observers) observers.push_back(entry.second);
  }
  const PrefChange change{op, std::string(key), std::move(value)};
  for (const auto& observer : observers) {
    try {
      (*observer)(change);
    } catch (const std::exception& e) {
      Debug::LogException(e);
    } catch (...) {
      Debug::LogError("A preference observer threw");
    }
  }
}

template <class T>
T GetAs(std::string_view key, T defaultValue) {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  const std::optional<PrefValue> value = s.store->Get(key);
  if (value) {
    // The pointer is null when the key holds another type: an int read as float gives the caller's
    // default, not a conversion.
    if (const T* typed = std::get_if<T>(&*value)) return *typed;
  }
  return defaultValue;
}

void SetValue(std::string_view op, std::string_view key, PrefValue value) {
  {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    s.store->Set(key, value);
  }
  Notify(op, key, std::move(value));
}

}  // namespace

PrefObserverRegistration::PrefObserverRegistration(PrefObserverRegistration&& other) noexcept
    : hub_(std::move(other.hub_)), id_(std::exchange(other.id_, 0)) {}

PrefObserverRegistration& PrefObserverRegistration::operator=(PrefObserverRegistration&& other) noexcept {
  if (this != &other) {
    // The old observer has to leave its hub before the members are overwritten, or nothing would
    // be left to remove it.
    Release();
    hub_ = std::move(other.hub_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

PrefObserverRegistration::~PrefObserverRegistration() { Release(); }

bool PrefObserverRegistration::active() const {
  auto hub = hub_.lock();
  if (!hub || id_ == 0) return false;
  std::lock_guard lock(hub->mutex);
  for (const auto& entry : hub->observers)
    if (entry.first == id_) return true;
  return false;
}

void PrefObserverRegistration::Release() noexcept {
  // An expired hub took its observers with it. Clearing both members afterwards makes a repeated
  // call do nothing.
  if (auto hub = hub_.lock(); hub && id_ != 0) {
    std::lock_guard lock(hub->mutex);
    std::erase_if(hub->observers, [this](const auto& entry) { return entry.first == id_; });
  }
  hub_.reset();
  id_ = 0;
}

void PlayerPrefs::SetStore(std::unique_ptr<PrefStore> store) {
  if (!store) store = std::make_unique<MemoryPrefStore>();
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  s.store = std::move(store);
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) { return GetAs(key, defaultValue); }

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { SetValue("set_int", key, value); }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return GetAs(key, defaultValue); }

void PlayerPrefs::SetFloat(std::string_view key, float value) { SetValue("set_float", key, value); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return GetAs(key, std::string(defaultValue));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  SetValue("set_string", key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  return s.store->HasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    s.store->DeleteKey(key);
  }
  Notify("delete", key);
}

void PlayerPrefs::DeleteAll() {
  {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    s.store->DeleteAll();
  }
  Notify("delete_all", "");
}

bool PlayerPrefs::Save() {
  bool saved = false;
  {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    saved = s.store->Save();
  }
  // Observers hear of the save whether or not it succeeded; the return value alone carries the
  // outcome.
  Notify("save", "");
  return saved;
}

PrefObserverRegistration PlayerPrefs::AddObserver(PrefObserver observer) {
  PrefsState& s = State();
  std::shared_ptr<PrefObserverHub> hub;
  std::uint64_t id = 0;
  {
    std::lock_guard lock(s.mutex);
    hub = s.hub;
    id = s.nextObserverId++;
  }
  std::lock_guard lock(hub->mutex);
  hub->observers.emplace_back(id, std::make_shared<const PrefObserver>(std::move(observer)));
  return PrefObserverRegistration(hub, id);
}

}  // namespace engine
