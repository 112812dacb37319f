#include "app/runner/ad_operations.h"

#include <string>

#include "app/runner/operations.h"
#include "engine/core/log.h"
#include "framework/ads/api/net_caller_api.h"

namespace app {

namespace {
std::string TextArg(const nlohmann::json& args, std::size_t index) {
  if (args.is_array() && args.size() > index && args[index].is_string()) return args[index].get<std::string>();
  if (args.is_string() && index == 0) return args.get<std::string>();
  return {};
}
}  // namespace

void RegisterAdOperations() {
  Operations::Register("FA_Show", [](const nlohmann::json& args) -> nlohmann::json {
    std::string pos = TextArg(args, 0);
    // The completion action the game would pass: it tells the trace when, and how often, it ran.
    return tarn::NetCallerAPI::FA_Show(pos, [pos] { engine::Debug::Log("[Scenario] FA_Show done: " + pos); });
  });
  Operations::Register("FA_AbleToShow", [](const nlohmann::json& args) -> nlohmann::json {
    return tarn::NetCallerAPI::FA_AbleToShow(TextArg(args, 0));
  });
  Operations::Register("FA_StartBreakAd", [](const nlohmann::json&) -> nlohmann::json {
    tarn::NetCallerAPI::FA_StartBreakAd();
    return nullptr;
  });
  Operations::Register("FA_StopBreakAd", [](const nlohmann::json&) -> nlohmann::json {
    tarn::NetCallerAPI::FA_StopBreakAd();
    return nullptr;
  });
  Operations::Register("RW_Show", [](const nlohmann::json& args) -> nlohmann::json {
    std::string pos = TextArg(args, 0);
    return tarn::NetCallerAPI::RW_Show(pos, [pos] { engine::Debug::Log("[Scenario] RW_Show rewarded: " + pos); });
  });
  Operations::Register("RW_AbleToShow", [](const nlohmann::json&) -> nlohmann::json {
    return tarn::NetCallerAPI::RW_AbleToShow();
  });
}

}  // namespace app
