/*
 * Turns the ad facade into named operations that take JSON arguments and answer JSON, for scenario
 * steps to call. Registration wraps each facade call in a lambda that picks its arguments by
 * index, puts a fallback where one is absent or of the wrong type, and answers null for a void
 * call or else the call's own result. Three templates cover calls with no argument, one text or
 * one banner slot; calls that need a completion, a layout or another fallback are written out.
 * Completions report through log lines, since they may run after the operation has answered.
 */
#include "app/runner/ad_operations.h"

#include <memory>
#include <string>
#include <type_traits>

#include "app/runner/operations.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/ads/api/pu_layout.h"

namespace app {

namespace {
// A bare string counts as argument 0, so "fa0_ms" and ["fa0_ms"] read alike. A missing or
// non-string argument becomes an empty text that goes on to the facade; no error is raised here.
std::string TextArg(const nlohmann::json& args, std::size_t index) {
  if (args.is_array() && args.size() > index && args[index].is_string()) return args[index].get<std::string>();
  if (args.is_string() && index == 0) return args.get<std::string>();
  return {};
}

// Accepts whole numbers, bare or in an array: 3 and [3] both give 3 at index 0, while [2.5] gives
// the fallback.
int IntArg(const nlohmann::json& args, std::size_t index, int fallback) {
  if (args.is_array() && args.size() > index && args[index].is_number_integer()) return args[index].get<int>();
  if (args.is_number_integer() && index == 0) return args.get<int>();
  return fallback;
}

// An operation without arguments whose answer (void or bool) goes into the trace.
template <class F>
void Simple(const char* name, F call) {
  // The callable is captured by value because the registered operation outlives this function.
  Operations::Register(name, [call](const nlohmann::json&) -> nlohmann::json {
    // The branch is chosen at compile time: a void call has no value to turn into JSON, so it
    // answers null instead.
    if constexpr (std::is_void_v<decltype(call())>) {
      call();
      return nullptr;
    } else {
      return call();
    }
  });
}

// Unlike the text and integer readers it takes no bare value: its callers ask for indexes from 1
// up, which a lone value could not fill.
float NumberArg(const nlohmann::json& args, std::size_t index, float fallback) {
  if (args.is_array() && args.size() > index && args[index].is_number()) return args[index].get<float>();
  return fallback;
}

// Places the pop-up of a position over a target rectangle the game would lay out: a screen-space
// canvas with one target of that size (pixels) at that offset from the screen's centre. The layout is
// read at once, so the objects go again after the call.
void PlacePopup(const nlohmann::json& args) {
  engine::GameObject* canvasObject = engine::GameObject::CreateWith<engine::RectTransform>("ScenarioPopupCanvas");
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  engine::GameObject* targetObject =
      engine::GameObject::CreateWith<engine::RectTransform>("ScenarioPopupTarget", canvasObject->transform());
  auto* target = static_cast<engine::RectTransform*>(targetObject->transform());
  // Arguments ["p", 320, 250] give a 320 by 250 target, and the two absent offsets fall back to 0,
  // which leaves it at the centre.
  target->set_sizeDelta({NumberArg(args, 1, 0), NumberArg(args, 2, 0)});
  target->set_anchoredPosition({NumberArg(args, 3, 0), NumberArg(args, 4, 0)});
  auto* layout = targetObject->AddComponent<tarn::PULayout>();
  layout->set_Canvas(canvas);
  layout->set_Target(target);
  tarn::NetCallerAPI::PU_UpdatePos(TextArg(args, 0), layout);
  engine::Object::Destroy(canvasObject);
}

template <class F>
void WithText(const char* name, F call) {
  Operations::Register(name, [call](const nlohmann::json& args) -> nlohmann::json {
    if constexpr (std::is_void_v<decltype(call(std::string()))>) {
      call(TextArg(args, 0));
      return nullptr;
    } else {
      return call(TextArg(args, 0));
    }
  });
}

template <class F>
void WithSlot(const char* name, F call) {
  Operations::Register(name, [call](const nlohmann::json& args) -> nlohmann::json {
    // A missing or non-integer slot becomes 0, so the operation then acts on the placement with
    // that value.
    auto slot = static_cast<tarn::NetCallerBannerPlacement>(IntArg(args, 0, 0));
    if constexpr (std::is_void_v<decltype(call(slot))>) {
      call(slot);
      return nullptr;
    } else {
      return call(slot);
    }
  });
}

}  // namespace

void RegisterAdOperations() {
  Operations::Register("FA_Show", [](const nlohmann::json& args) -> nlohmann::json {
    std::string pos = TextArg(args, 0);
    // The completion action the game would pass: it tells the trace when, and how often, it ran, and
    // whether the show was refused. A refusal runs it before the call answers, so it is told then.
    struct Call {
      bool answered = false;
      bool shown = false;
      // Counts completions that ran while FA_Show had not yet returned, when the outcome was still
      // unknown.
      int early = 0;
    };
    // Shared ownership keeps the state alive for a completion that runs after this operation has
    // returned.
    auto call = std::make_shared<Call>();
    // Reads the outcome when it runs, not when it is made, so it must not be called before the
    // result of FA_Show is stored.
    auto tell = [pos, call] {
      engine::Debug::Log("[Scenario] FA_Show done: " + pos + (call->shown ? "" : " (refused)"));
    };
    call->shown = tarn::NetCallerAPI::FA_Show(pos, [call, tell] {
      if (call->answered) {
        tell();
      } else {
        ++call->early;
      }
    });
    // Set after the result is stored, so later completions log at once with the right ending. For
    // a refusal, the completion runs inside FA_Show and makes early 1, shown becomes false, and
    // the loop below then logs one line ending in "(refused)".
    call->answered = true;
    for (; call->early > 0; --call->early) tell();
    return call->shown;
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
    // The position is copied into the callback, because the reward may come after this operation
    // has returned.
    return tarn::NetCallerAPI::RW_Show(pos, [pos] { engine::Debug::Log("[Scenario] RW_Show rewarded: " + pos); });
  });
  Operations::Register("RW_AbleToShow", [](const nlohmann::json&) -> nlohmann::json {
    return tarn::NetCallerAPI::RW_AbleToShow();
  });
  using API = tarn::NetCallerAPI;
  Simple("AL_InitManually", [] { API::AL_InitManually(); });
  Simple("AL_AbleToShow", [] { return API::AL_AbleToShow(); });
  Simple("AR_InitManually", [] { API::AR_InitManually(); });
  WithText("FA_InitManually", [](const std::string& group) { API::FA_InitManually(group); });
  WithText("FA_ForceInit", [](const std::string& group) { API::FA_ForceInit(group); });
  Simple("RW_InitManually", [] { API::RW_InitManually(); });
  WithSlot("BN_InitManually", [](tarn::NetCallerBannerPlacement p) { API::BN_InitManually(p); });
  WithSlot("BN_Show", [](tarn::NetCallerBannerPlacement p) { API::BN_Show(p); });
  WithSlot("BN_ActivateView", [](tarn::NetCallerBannerPlacement p) { return API::BN_ActivateView(p); });
  WithSlot("BN_Hide", [](tarn::NetCallerBannerPlacement p) { API::BN_Hide(p); });
  WithSlot("BN_AbleToShowAt", [](tarn::NetCallerBannerPlacement p) { return API::BN_AbleToShowAt(p); });
  Simple("Mrec_InitManually", [] { API::Mrec_InitManually(); });
  Simple("Mrec_Show", [] { API::Mrec_Show(); });
  Simple("Mrec_Hide", [] { API::Mrec_Hide(); });
  Simple("Mrec_AbleToShow", [] { return API::Mrec_AbleToShow(); });
  Operations::Register("Mrec_UpdatePos", [](const nlohmann::json& args) -> nlohmann::json {
    // Without an integer argument the position sent is 6, not 0 as for the banner slots.
    API::Mrec_UpdatePos(IntArg(args, 0, 6));
    return nullptr;
  });
  WithText("PU_InitManually", [](const std::string& group) { API::PU_InitManually(group); });
  WithText("PU_ForceInit", [](const std::string& group) { API::PU_ForceInit(group); });
  // args: position, width and height in pixels, optional x and y offset from the screen's centre.
  Operations::Register("PU_UpdatePos", [](const nlohmann::json& args) -> nlohmann::json {
    PlacePopup(args);
    return nullptr;
  });
  WithText("PU_Show", [](const std::string& pos) { API::PU_Show(pos); });
  WithText("PU_Hide", [](const std::string& pos) { API::PU_Hide(pos); });
  WithText("PU_AbleToShow", [](const std::string& pos) { return API::PU_AbleToShow(pos); });
  Simple("CL_InitManually", [] { API::CL_InitManually(); });
  Simple("CL_Show", [] { API::CL_Show(); });
  Simple("CL_Hide", [] { API::CL_Hide(); });
  Simple("CL_AbleToShow", [] { return API::CL_AbleToShow(); });
  WithText("RemoteConfig_GetCustom", [](const std::string& key) { return API::RemoteConfig_GetCustom(key); });
  Simple("RemoteConfig_IsFetchComplete", [] { return API::RemoteConfig_IsFetchComplete(); });
}

}  // namespace app
