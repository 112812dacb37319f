/*
 * Declares the record kept for each routine and the scheduler that owns those records. entries_
 * owns them in start order, while byId_ indexes the unfinished ones, so an id may be kept longer
 * than its routine but a pointer may not.
 */
#pragma once
// Runs the timed routines of behaviours. Internal to engine/core.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/routine.h"

namespace engine {
class MonoBehaviour;
namespace detail {

enum class RoutinePhase { Fixed, Update, EndOfFrame };

struct RoutineEntry {
  std::uint64_t id = 0;
  std::coroutine_handle<Routine::promise_type> handle;
  MonoBehaviour* owner = nullptr;
  WaitKind wait = WaitKind::None;
  // Deadline on the scaled or the real clock, depending on wait.
  double until = 0;
  std::function<bool()> predicate;
  std::uint64_t target = 0;
  int frameSet = 0;
  std::uint64_t fixedSet = 0;
  // Child this routine started and awaits; it is stopped along with this routine. Zero means none.
  std::uint64_t nestedChild = 0;
  std::vector<std::uint64_t> waiters;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
};

class Scheduler {
 public:
  Coroutine Start(MonoBehaviour* owner, std::coroutine_handle<Routine::promise_type> h);
  // Starts a routine nested in parent; answers whether it is still running.
  bool StartNested(RoutineEntry* parent, std::coroutine_handle<Routine::promise_type> h);
  void Stop(std::uint64_t id);
  void StopAll(MonoBehaviour* owner);
  void RunPhase(RoutinePhase phase);
  bool IsRunning(std::uint64_t id) const;
  RoutineEntry* Find(std::uint64_t id) const;
  void Clear();
  std::size_t count() const { return byId_.size(); }

 private:
  RoutineEntry* Create(MonoBehaviour* owner, std::coroutine_handle<Routine::promise_type> h);
  void Resume(RoutineEntry* e);
  void Finish(RoutineEntry* e);
  bool Ready(RoutineEntry* e, RoutinePhase phase);
  void Compact();

  std::vector<std::unique_ptr<RoutineEntry>> entries_;
  std::unordered_map<std::uint64_t, RoutineEntry*> byId_;
  std::uint64_t nextId_ = 1;
  // Depth of nested passes; Compact is called only at zero, since outer calls may still hold entry
  // pointers.
  int passDepth_ = 0;
  bool dirty_ = false;
};

}  // namespace detail
}  // namespace engine
