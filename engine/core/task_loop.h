#pragma once
// Resumes waiting tasks from the frame loop. Internal to engine/core.

#include <coroutine>
#include <memory>
#include <vector>

#include "engine/core/task.h"

namespace engine::detail {

class TaskLoop {
 public:
  void Add(LoopWait* wait, std::coroutine_handle<> h);
  // Resumes the waits that are due; endOfFrame selects the end-of-frame waits.
  void Poll(bool endOfFrame);
  // Resumes every waiting task with a cancellation, and fails every open completion source.
  void CancelAll();
  void RegisterCompletion(const std::shared_ptr<CompletionStateBase>& state);
  std::size_t count() const { return entries_.size(); }

 private:
  struct Entry {
    LoopWait* wait;
    std::coroutine_handle<> handle;
    int frameSet;
    double until;
  };
  bool Due(Entry& e, bool endOfFrame);
  std::vector<Entry> entries_;
  std::vector<std::weak_ptr<CompletionStateBase>> completions_;
};

}  // namespace engine::detail
