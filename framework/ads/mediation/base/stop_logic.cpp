/*
 * Counts down the shows of a group and stops it when none are left. A close goes through
 * ConsumeOneShowBudget, which calls Stop once the count reaches 0; Stop sets the flag and has the
 * group clean up. ShouldIgnore joins that flag and count with the group's own init state.
 */
#include "framework/ads/mediation/base/stop_logic.h"

#include <algorithm>
#include <string_view>

#include "engine/text/format.h"
#include "framework/ads/mediation/base/fs_group_controller_base.h"
#include "framework/diagnostics/net_flow_debug_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
constexpr Layer kLayer = Layer::group;
constexpr Module kModule = Module::fs_group;
constexpr std::string_view kTitle = "FS_StopLogic";

std::string Text(const char* text) { return std::string(text); }

}  // namespace

// A budget of 0 or less means no limit: the count then starts at Unlimited and is never lowered.
StopLogic::StopLogic(FS_GroupControllerCore& core)
    : core_(core), remainingShows_(core.Budget() > 0 ? core.Budget() : Unlimited) {}

bool StopLogic::ShouldIgnore() const { return !core_.IsInit() || isStopped_ || remainingShows_ <= 0; }

void StopLogic::Stop() {
  if (!core_.IsInit()) {
    FDS::Warn(kLayer, kModule, kTitle, [] { return Text("Stop failed. Init not yet"); });
    return;
  }
  if (isStopped_) {
    FDS::Log(kLayer, kModule, kTitle, [] { return Text("Stop failed. Stop already"); });
    return;
  }
  // Set before the cleanup, so a Stop reached from inside it returns at the check above and does
  // not clean up twice.
  isStopped_ = true;
  try {
    core_.DoBestEffortCleanup();
  } catch (...) {
    // Best effort: the group stays stopped whatever the SDK's destroy did.
  }
  FDS::Log(kLayer, kModule, kTitle, [] { return Text("Stop"); });
}

bool StopLogic::ConsumeOneShowBudget() {
  if (core_.Budget() <= 0) return true;
  // With a budget of 2, the first close leaves 1 and returns true, the second leaves 0 and stops
  // the group. A further close stays at 0 and returns false again.
  remainingShows_ = std::max(0, remainingShows_ - 1);
  if (remainingShows_ > 0) return true;
  FDS::Log(kLayer, kModule, kTitle, [] { return Text("RemainingShows = 0. Auto call stop"); });
  Stop();
  return false;
}

std::string StopLogic::GetDebugInfo() const {
  return engine::text::Format("StopLogic | IsStopped={0} | RemainingShows={1} | ShouldIgnore={2}", isStopped_,
                              remainingShows_, ShouldIgnore());
}

}  // namespace tarn
