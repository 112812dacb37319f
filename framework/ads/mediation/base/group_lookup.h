#pragma once
// How a back-end's manager finds one of its named groups for the ad core, with the flow-log lines the
// look-up writes.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/format.h"
#include "framework/diagnostics/net_flow_debug_system.h"

namespace tarn {

// The first group named groupName exactly, or nullptr. Lines go to the layer and module under title;
// emptyWarning is the warning for a manager without such groups, which comes before the name check.
template <class Group>
Group* FindGroupByName(const std::vector<std::unique_ptr<Group>>& groups, std::string_view groupName, Layer layer,
                       Module module, std::string_view title, std::string_view emptyWarning) {
  using FDS = NetFlowDebugSystem;
  FDS::Log(layer, module, title, [groupName] { return "request groupName=" + std::string(groupName); });
  if (groups.empty()) {
    FDS::Warn(layer, module, title, [emptyWarning] { return std::string(emptyWarning); });
    return nullptr;
  }
  if (groupName.empty()) {
    FDS::Warn(layer, module, title, [] { return std::string("groupName null/empty -> return null"); });
    return nullptr;
  }
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const auto& group = groups[i];
    if (!group || group->GroupName() != groupName) continue;
    FDS::Log(layer, module, title,
             [&] { return engine::text::Format("hit index={0} groupName={1}", i, group->GroupName()); });
    return group.get();
  }
  FDS::Warn(layer, module, title, [groupName] { return "miss groupName=" + std::string(groupName) + " -> return null"; });
  return nullptr;
}

}  // namespace tarn
