/*
 * Keeps reset functions in a mutex-guarded list, one per key in order of first registration, and
 * runs them on request.
 */
#include "engine/core/statics.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {
struct Entry {
  std::string key;
  std::function<void()> reset;
};
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

void Statics::OnReset(const std::string& key, std::function<void()> reset) {
  std::lock_guard lock(Mutex());
  for (auto& e : Entries()) {
    if (e.key == key) {
      e.reset = std::move(reset);
      return;
    }
  }
  Entries().push_back({key, std::move(reset)});
}

void Statics::ResetAll() {
  // Run from a copy with the lock released, so a reset function may call OnReset without
  // deadlocking; a key it adds waits for the next ResetAll.
  std::vector<Entry> copy;
  {
    std::lock_guard lock(Mutex());
    copy = Entries();
  }
  for (auto& e : copy) {
    try {
      if (e.reset) e.reset();
    } catch (const std::exception& ex) {
      Debug::LogException(ex);
    }
  }
}

}  // namespace engine
