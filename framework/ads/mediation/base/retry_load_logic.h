#pragma once
// The back-off reload of a full-screen group: after each failed load the group loads again after 2, 4,
// 8, 16, 32, then 64 s of real time (so a paused game does not hold it back), with no limit on the
// number of attempts. The wait is a timed routine on the ads hub; without a hub the retry is dropped
// and reported. Created by every initialisation of the group. Main thread only.

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace tarn {

class AdsLogic;
class FS_GroupControllerCore;

// Schedules and cancels the retry loads of one full-screen group.
class RetryLoadLogic {
 public:
  // Largest exponent of the back-off, and the largest delay in seconds.
  static constexpr int RETRY_CAP = 6;
  static constexpr float RETRY_DELAY_CAP = 64;

  // The group owns this logic and outlives it.
  explicit RetryLoadLogic(FS_GroupControllerCore& core);
  // Stops a waiting routine, so it never reaches a group that dropped this logic.
  ~RetryLoadLogic();
  RetryLoadLogic(const RetryLoadLogic&) = delete;
  RetryLoadLogic& operator=(const RetryLoadLogic&) = delete;

  // After a failed load: counts one attempt more and starts its timer, unless the group may not retry
  // now (refused with GateBlocked, the count unchanged) or there is no hub to wait on (HostBlocked).
  void Schedule();
  // After a success or a new request, and in a cleanup: the count goes back to 0 and the timer stops.
  void Stop();
  // Ends the waiting timer; the count stays.
  void Cancel();

  // The number of the last scheduled retry; 0 after a success or a reset.
  int Attempt() const { return attempt_; }
  // A retry is scheduled and has not fired.
  bool IsWaiting() const { return isWaiting_; }
  // "RetryLoadLogic | Attempt=<n> | IsWaiting=<True|False>".
  std::string GetDebugInfo() const;

  // The wait before the given attempt: 2 to the power of min(attempt, RETRY_CAP), at most 64 s.
  static float DelayForAttempt(int attempt);

 private:
  // The timer; `alive` lets it see that this logic is gone before it touches anything.
  engine::Routine CO_Retry(float delay, std::weak_ptr<const void> alive);

  FS_GroupControllerCore& core_;
  // The hub the timer runs on; stopping it there is all a cancel needs.
  engine::WeakRef<AdsLogic> host_;
  engine::Coroutine retryCo_;
  int attempt_ = 0;
  bool isWaiting_ = false;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace tarn
