#pragma once
// The show budget of a full-screen group: only closes use it up, and the close that uses the last
// show stops the group (its ad is destroyed and it loads no more). A stopped logic stays stopped; a
// forced re-initialisation of the group replaces it with a full budget. Main thread only.

#include <cstdint>
#include <string>

namespace tarn {

class FS_GroupControllerCore;

// Holds the remaining shows of one full-screen group and stops the group.
class StopLogic {
 public:
  // RemainingShows of a group without a budget.
  static constexpr std::int32_t Unlimited = 2147483647;

  // Takes the group's Budget; the group owns this logic and outlives it.
  explicit StopLogic(FS_GroupControllerCore& core);
  StopLogic(const StopLogic&) = delete;
  StopLogic& operator=(const StopLogic&) = delete;

  // The group must not load: not initialised, stopped, or no shows left.
  bool ShouldIgnore() const;
  // Marks the group stopped and cleans it up; refused for a group that is not initialised.
  void Stop();
  // From the group's close handler; false when this close used the last allowed show (the group is
  // then stopped). Always true for a group without a budget.
  bool ConsumeOneShowBudget();

  bool IsStopped() const { return isStopped_; }
  std::int32_t RemainingShows() const { return remainingShows_; }
  // "StopLogic | IsStopped=<b> | RemainingShows=<n> | ShouldIgnore=<b>".
  std::string GetDebugInfo() const;

 private:
  FS_GroupControllerCore& core_;
  bool isStopped_ = false;
  std::int32_t remainingShows_;
};

}  // namespace tarn
