/*
 * Drives behaviours' coroutines through the phases of the main loop and implements the awaiters
 * that suspend them. StartCoroutine hands the frame to Start, which runs it up to its first
 * suspension; an awaiter then records in the RoutineEntry what it waits for, and RunPhase resumes
 * it once Ready agrees. A routine waiting on another routine is instead woken by Finish through
 * the waiters list. Finished entries are compacted once passDepth_ is back to zero, so pointers
 * held further up the call stack outlast a nested Finish.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {
namespace detail {

RoutineEntry* Scheduler::Create(MonoBehaviour* owner, std::coroutine_handle<Routine::promise_type> h) {
  auto e = std::make_unique<RoutineEntry>();
  e->id = nextId_++;
  e->handle = h;
  e->owner = owner;
  h.promise().entry = e.get();
  RoutineEntry* raw = e.get();
  entries_.push_back(std::move(e));
  byId_[raw->id] = raw;
  if (owner) ++owner->runningRoutines_;
  return raw;
}

Coroutine Scheduler::Start(MonoBehaviour* owner, std::coroutine_handle<Routine::promise_type> h) {
  RoutineEntry* e = Create(owner, h);
  // Copied first, because Compact may free e if the routine ended during its first run.
  std::uint64_t id = e->id;
  ++passDepth_;
  Resume(e);
  --passDepth_;
  if (passDepth_ == 0) Compact();
  return Coroutine(id);
}

bool Scheduler::StartNested(RoutineEntry* parent, std::coroutine_handle<Routine::promise_type> h) {
  RoutineEntry* child = Create(parent->owner, h);
  std::uint64_t childId = child->id;
  parent->nestedChild = childId;
  parent->wait = WaitKind::Routine;
  parent->target = childId;
  child->waiters.push_back(parent->id);
  ++passDepth_;
  Resume(child);
  --passDepth_;
  // A child that ended in its first run went through Finish, whose Resume(parent) returned early
  // because the parent is still marked running. Its wait is therefore cleared here, and false lets
  // it carry on without suspending.
  if (!IsRunning(childId)) {
    parent->wait = WaitKind::None;
    parent->nestedChild = 0;
    return false;
  }
  return true;
}

void Scheduler::Resume(RoutineEntry* e) {
  // A predicate may stop its own routine just before RunPhase resumes it, and a frame that is
  // already running must not be resumed again.
  if (e->finished || e->running) return;
  e->wait = WaitKind::None;
  e->predicate = nullptr;
  e->running = true;
  e->handle.resume();
  e->running = false;
  if (e->handle.done()) {
    if (e->handle.promise().error) Debug::LogException(e->handle.promise().error);
    Finish(e);
  } else if (e->stopRequested) {
    Finish(e);
  }
}

void Scheduler::Finish(RoutineEntry* e) {
  if (e->finished) return;
  // Marked finished and taken out of byId_ before the frame is destroyed or a waiter resumed, so
  // code reached from there sees the routine as ended.
  e->finished = true;
  dirty_ = true;
  byId_.erase(e->id);
  if (e->owner) --e->owner->runningRoutines_;
  std::uint64_t nested = e->nestedChild;
  auto waiters = std::move(e->waiters);
  if (e->handle) {
    auto h = e->handle;
    e->handle = {};
    h.destroy();
  }
  // The frame that awaited this child is gone, so the child ends with it. Its own Finish no longer
  // finds the parent, whose id has left byId_.
  if (nested) Stop(nested);
  for (std::uint64_t w : waiters) {
    RoutineEntry* we = Find(w);
    if (we && we->wait == WaitKind::Routine && we->target == e->id) {
      we->nestedChild = 0;
      Resume(we);
    }
  }
}

void Scheduler::Stop(std::uint64_t id) {
  RoutineEntry* e = Find(id);
  if (!e || e->finished) return;
  if (e->running) {
    // Ends once it suspends; its owner may be gone by then, so let go of it now.
    e->stopRequested = true;
    if (e->owner) {
      --e->owner->runningRoutines_;
      e->owner = nullptr;
    }
    return;
  }
  ++passDepth_;
  Finish(e);
  --passDepth_;
  if (passDepth_ == 0) Compact();
}

void Scheduler::StopAll(MonoBehaviour* owner) {
  if (!owner || owner->runningRoutines_ == 0) return;
  // Ids are collected first because Stop can run destructors and resume waiters, which may change
  // entries_ during the loop.
  std::vector<std::uint64_t> ids;
  for (const auto& e : entries_)
    if (!e->finished && e->owner == owner) ids.push_back(e->id);
  for (std::uint64_t id : ids) Stop(id);
}

bool Scheduler::IsRunning(std::uint64_t id) const { return byId_.count(id) != 0; }

RoutineEntry* Scheduler::Find(std::uint64_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

namespace {
bool Poll(RoutineEntry* e, bool expect, bool& failed) {
  try {
    return e->predicate && e->predicate() == expect;
  } catch (const std::exception& ex) {
    Debug::LogException(ex);
    failed = true;
    return false;
  }
}
}  // namespace

bool Scheduler::Ready(RoutineEntry* e, RoutinePhase phase) {
  const TimeState& t = Runtime::Get().time;
  switch (e->wait) {
    case WaitKind::None:
      return false;
    case WaitKind::NextFrame:
      return phase == RoutinePhase::Update && t.frameCount > e->frameSet;
    case WaitKind::ScaledSeconds:
      // A wait of 0.5 s set in frame 10 at time 2.0 has until = 2.5 and ends in the first later
      // Update whose time is at least 2.5. A wait of 0 s set there still holds until frame 11.
      return phase == RoutinePhase::Update && t.frameCount > e->frameSet && t.time >= e->until;
    case WaitKind::RealSeconds:
      return phase == RoutinePhase::Update && t.frameCount > e->frameSet && t.realtime >= e->until;
    case WaitKind::EndOfFrame:
      return phase == RoutinePhase::EndOfFrame;
    case WaitKind::FixedUpdate:
      return phase == RoutinePhase::Fixed && t.fixedStepCount > e->fixedSet;
    case WaitKind::Until:
    case WaitKind::While: {
      if (phase != RoutinePhase::Update || t.frameCount <= e->frameSet) return false;
      bool failed = false;
      bool ready = Poll(e, e->wait == WaitKind::Until, failed);
      // A predicate that throws ends its routine. The entry stays allocated meanwhile, because
      // RunPhase keeps passDepth_ above zero.
      if (failed) Stop(e->id);
      return ready && !failed;
    }
    case WaitKind::Routine:
      return false;
  }
  return false;
}

void Scheduler::RunPhase(RoutinePhase phase) {
  ++passDepth_;
  // The count is fixed up front, so routines started during the pass are first polled in a later
  // one. Indexing is used because a push_back may reallocate entries_.
  for (std::size_t i = 0, n = entries_.size(); i < n; ++i) {
    RoutineEntry* e = entries_[i].get();
    if (e->finished || e->running) continue;
    if (Ready(e, phase)) Resume(e);
  }
  --passDepth_;
  if (passDepth_ == 0) Compact();
}

void Scheduler::Compact() {
  if (!dirty_) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const std::unique_ptr<RoutineEntry>& e) { return e->finished; }),
                 entries_.end());
  dirty_ = false;
}

void Scheduler::Clear() {
  // Destroying a frame runs destructors that may start further routines; these land in the emptied
  // entries_ and are taken by the next round, up to eight rounds. Waiters are not resumed here.
  for (int round = 0; round < 8 && !entries_.empty(); ++round) {
    auto entries = std::move(entries_);
    entries_.clear();
    for (auto& e : entries) {
      if (e->finished) continue;
      e->finished = true;
      byId_.erase(e->id);
      if (e->owner) --e->owner->runningRoutines_;
      if (e->handle && !e->running) {
        auto h = e->handle;
        e->handle = {};
        h.destroy();
      }
    }
  }
  byId_.clear();
}

// ---------------------------------------------------------------------------------------------
// Awaiters

bool RoutineWait::await_ready() {
  // A condition already met lets the routine go on without suspending. An exception thrown here
  // surfaces in the routine's own body, unlike one caught in Poll.
  if (kind == WaitKind::Until) return predicate && predicate();
  if (kind == WaitKind::While) return !predicate || !predicate();
  return false;
}

void RoutineWait::await_suspend(std::coroutine_handle<>) noexcept {
  const TimeState& t = Runtime::Get().time;
  entry->wait = kind;
  entry->frameSet = t.frameCount;
  entry->fixedSet = t.fixedStepCount;
  if (kind == WaitKind::ScaledSeconds) entry->until = t.time + seconds;
  if (kind == WaitKind::RealSeconds) entry->until = t.realtime + seconds;
  entry->predicate = std::move(predicate);
}

bool RoutineNested::await_suspend(std::coroutine_handle<>) {
  auto h = std::coroutine_handle<Routine::promise_type>::from_address(child.address());
  return Runtime::Get().scheduler->StartNested(entry, h);
}

bool RoutineJoin::await_ready() const { return !Runtime::Get().scheduler->IsRunning(target); }

void RoutineJoin::await_suspend(std::coroutine_handle<>) noexcept {
  RoutineEntry* t = Runtime::Get().scheduler->Find(target);
  entry->wait = WaitKind::Routine;
  entry->target = target;
  // Unlike StartNested, this leaves nestedChild alone, so stopping the waiting routine does not
  // stop the one it joined.
  if (t) t->waiters.push_back(entry->id);
}

}  // namespace detail

detail::RoutineNested Routine::promise_type::await_transform(Routine&& nested) {
  auto h = nested.release();
  return {entry, h};
}

detail::RoutineWait Routine::promise_type::await_transform(const std::shared_ptr<AsyncOperation>& op) {
  // The predicate holds its own reference, so the operation stays alive while the routine waits. A
  // null operation counts as done.
  std::shared_ptr<AsyncOperation> keep = op;
  return {entry, detail::WaitKind::Until, 0, [keep] { return !keep || keep->isDone(); }};
}

bool Coroutine::running() const { return id_ != 0 && Runtime::Get().scheduler->IsRunning(id_); }

// ---------------------------------------------------------------------------------------------
// MonoBehaviour

MonoBehaviour::~MonoBehaviour() = default;

Coroutine MonoBehaviour::StartCoroutine(Routine routine) {
  if (!routine) return {};
  if (!gameObject() || !gameObject()->activeInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the the game object '" + name() + "' is inactive!");
    return {};
  }
  // The routine runs up to its first wait before this returns, so the result may already have
  // ended.
  return Runtime::Get().scheduler->Start(this, routine.release());
}

void MonoBehaviour::StopCoroutine(const Coroutine& routine) {
  if (routine) Runtime::Get().scheduler->Stop(routine.id());
}

void MonoBehaviour::StopAllCoroutines() { Runtime::Get().scheduler->StopAll(this); }

CancellationToken MonoBehaviour::GetCancellationTokenOnDestroy() {
  if (!destroyCts_) {
    destroyCts_ = std::make_unique<CancellationTokenSource>();
  }
  return destroyCts_->Token();
}

}  // namespace engine
