#include "framework/ads/bridge/native_wrappers.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/json/json_utility.h"
#include "engine/text/format.h"
#include "engine/text/strings.h"
#include "engine/text/unicode.h"
#include "framework/ads/bridge/text_lists.h"

namespace tarn {

using platform::JavaValue;

namespace {

BridgeWrapperClass& BannerClass() {
  static BridgeWrapperClass cls("BNNAInstance", "banner_");
  return cls;
}
BridgeWrapperClass& FullscreenClass() {
  static BridgeWrapperClass cls("FSNAInstance", "fullscreen_");
  return cls;
}
BridgeWrapperClass& CollapseClass() {
  static BridgeWrapperClass cls("ONACollapseReloadByTimeClickInstance", "collapse_reload_");
  return cls;
}
BridgeWrapperClass& PopupClass() {
  static BridgeWrapperClass cls("ONAPopupInstance", "popup_");
  return cls;
}

}  // namespace

// ---- Shared ----

NativeBridgeWrapper::NativeBridgeWrapper(BridgeWrapperClass& cls, std::string_view createType, std::string logTag,
                                         const AndroidNAConfig& config, platform::JavaProxyRef proxy,
                                         SetCallbackCall setCallback)
    : cls(cls), logTag(std::move(logTag)), proxy(std::move(proxy)) {
  cls.EnsureSetUp();
  alias = cls.NextAlias();
  const std::string json = engine::JsonUtility::ToJson(config);
  const bool created = cls.CallFlag("create", {cls.Activity(), JavaText(createType), JavaText(alias), JavaText(json)});
  const bool registered =
      setCallback.withActivity
          ? cls.CallFlag(setCallback.method, {cls.Activity(), JavaText(alias), JavaValue::Proxy(this->proxy)})
          : cls.CallFlag(setCallback.method, {JavaText(alias), JavaValue::Proxy(this->proxy)});
  engine::Debug::Log([&] {
    return engine::text::Format("{0} create={1} setCallback={2} alias={3} config={4}", this->logTag, created,
                                registered, alias, json);
  });
}

bool NativeBridgeWrapper::IsReady() const { return cls.CallFlag("isReady", {JavaText(alias)}); }

std::optional<std::string> NativeBridgeWrapper::GetLatestNativeMediationAdapter() const {
  return cls.CallText("getLatestNativeMediationAdapter", {JavaText(alias)});
}

void NativeBridgeWrapper::PreloadAll() {
  const bool ok = cls.CallFlag("preloadAll", {cls.Activity(), JavaText(alias)});
  engine::Debug::Log([&] { return engine::text::Format("{0} preloadAll={1} alias={2}", logTag, ok, alias); });
}

void NativeBridgeWrapper::PreloadOne(const std::string& adUnitId) {
  (void)cls.CallFlag("preloadOne", {cls.Activity(), JavaText(alias), JavaText(adUnitId)});
}

void NativeBridgeWrapper::Clear() { SendAliasOnly("destroy"); }

std::vector<std::string> NativeBridgeWrapper::NormalizeLayoutNames(const std::vector<std::string>& layoutNames) {
  return CleanTextList(layoutNames, true);
}

std::vector<std::string> NativeBridgeWrapper::NormalizeLayoutNamesKeepingDuplicates(
    const std::vector<std::string>& layoutNames) {
  return CleanTextList(layoutNames, false);
}

bool NativeBridgeWrapper::SendShow(std::string_view label, const std::string& optionsJson) {
  const bool ok = cls.CallFlag("show", {cls.Activity(), JavaText(alias), JavaText(optionsJson)});
  engine::Debug::Log([&] {
    return engine::text::Format("{0} {1}={2} alias={3} options={4}", logTag, label, ok, alias, optionsJson);
  });
  return ok;
}

void NativeBridgeWrapper::SendWithActivity(std::string_view method) {
  (void)cls.CallFlag(method, {cls.Activity(), JavaText(alias)});
}

void NativeBridgeWrapper::SendAliasOnly(std::string_view method) { (void)cls.CallFlag(method, {JavaText(alias)}); }

// ---- Banner ----

BNNAInstance::BannerShowOptions::BannerShowOptions(std::vector<std::string> layoutNames, std::int32_t timeReload,
                                                   std::int32_t timeCountdown)
    : layoutNames(std::move(layoutNames)), timeReload(timeReload), timeCountdown(std::max(0, timeCountdown)) {}

BNNAInstance::BNNAInstance(const AndroidNAConfig& config)
    : NativeBridgeWrapper(BannerClass(), "BANNER", "[BNNAInstance]", config, std::make_shared<BNNACallback>(),
                          {"setBannerNativeCallback", true}) {}

BNNAInstance::BNNAInstance(std::vector<std::string> ids) : BNNAInstance(AndroidNAConfig(std::move(ids), true)) {}

void BNNAInstance::LoadAd(const std::optional<std::string>& adUnitId) {
  if (!adUnitId || engine::text::IsNullOrWhiteSpace(*adUnitId))
    PreloadAll();
  else
    PreloadOne(*adUnitId);
}

void BNNAInstance::Show(const std::vector<std::string>& layoutNames, std::int32_t timeReloadSeconds,
                        std::int32_t timeCountdownSeconds) {
  const BannerShowOptions options(NormalizeLayoutNames(layoutNames), timeReloadSeconds, timeCountdownSeconds);
  SendShow("show", engine::JsonUtility::ToJson(options));
}

bool BNNAInstance::Expand(bool enableClick) {
  const bool ok = cls.CallFlag("expandBanner", {cls.Activity(), JavaText(alias), JavaValue::Bool(enableClick)});
  engine::Debug::Log([&] {
    return engine::text::Format("[BNNAInstance] expandBanner={0} alias={1} enableClick={2}", ok, alias, enableClick);
  });
  return ok;
}

// ---- Full screen ----

FSNAInstance::FullscreenShowOptions::FullscreenShowOptions(std::string mode, std::vector<std::string> layoutNames,
                                                           std::int32_t duration, std::vector<std::int32_t> durations,
                                                           std::string orientation, bool pauseGameplay,
                                                           bool enableAdComeback)
    : mode(std::move(mode)),
      layoutNames(std::move(layoutNames)),
      duration(duration),
      durations(std::move(durations)),
      orientation(std::move(orientation)),
      pauseGameplay(pauseGameplay),
      enableAdComeback(enableAdComeback) {}

FSNAInstance::FullscreenShowOptions::FullscreenShowOptions(std::string mode, std::vector<std::string> layoutNames,
                                                           std::int32_t duration, std::string orientation,
                                                           bool pauseGameplay, bool enableAdComeback)
    : FullscreenShowOptions(std::move(mode), std::move(layoutNames), duration, {}, std::move(orientation),
                            pauseGameplay, enableAdComeback) {}

FSNAInstance::FSNAInstance(const AndroidNAConfig& config)
    : NativeBridgeWrapper(FullscreenClass(), "FULLSCREEN", "[FSNAInstance]", config, std::make_shared<FSNACallback>(),
                          {"setFullscreenNativeCallback", false}) {}

std::vector<std::int32_t> FSNAInstance::NormalizeDurations(const std::vector<std::int32_t>& durations) {
  std::vector<std::int32_t> out;
  std::copy_if(durations.begin(), durations.end(), std::back_inserter(out), [](std::int32_t d) { return d > 0; });
  return out;
}

std::string FSNAInstance::ResolveSingleMode(const std::vector<std::string>& layoutNames, bool useCtrMode) {
  if (layoutNames.empty()) return useCtrMode ? "CTR" : "SINGLE";
  bool overlay = false;
  bool transparent = false;
  for (const auto& name : layoutNames) {
    if (engine::text::IsNullOrWhiteSpace(name)) continue;
    const std::string lower = engine::text::ToLowerInvariant(name);
    overlay = overlay || lower.find("overlay") != std::string::npos;
    transparent = transparent || lower.find("transparent") != std::string::npos;
  }
  if (useCtrMode) return overlay ? "OVERLAY_CTR" : "CTR";
  if (overlay && transparent) return "OVERLAY_TRANSPARENT";
  if (overlay) return "OVERLAY";
  if (transparent) return "TRANSPARENT";
  return "SINGLE";
}

void FSNAInstance::Send(std::string_view label, const FullscreenShowOptions& options) {
  SendShow(label, engine::JsonUtility::ToJson(options));
}

void FSNAInstance::ShowSingle(const std::vector<std::string>& layoutNames, std::int32_t durationSeconds,
                              const std::string& orientation) {
  std::vector<std::string> names = NormalizeLayoutNames(layoutNames);
  std::string mode = ResolveSingleMode(names, false);
  Send("showSingle", FullscreenShowOptions(std::move(mode), std::move(names), durationSeconds, orientation, false, true));
}

void FSNAInstance::ShowSingleWithPauseOption(const std::vector<std::string>& layoutNames, std::int32_t durationSeconds,
                                             bool enablePause, const std::string& orientation, bool enableAdComeback) {
  std::vector<std::string> names = NormalizeLayoutNames(layoutNames);
  std::string mode = ResolveSingleMode(names, false);
  Send("showSinglePause", FullscreenShowOptions(std::move(mode), std::move(names), durationSeconds, orientation,
                                                enablePause, enableAdComeback));
}

void FSNAInstance::ShowMultiple(const std::vector<std::string>& layoutNames, std::int32_t durationSeconds,
                                const std::string& orientation, bool pauseGameplay, bool enableAdComeback) {
  Send("showMultiple", FullscreenShowOptions("MULTIPLE", NormalizeLayoutNamesKeepingDuplicates(layoutNames),
                                             durationSeconds, orientation, pauseGameplay, enableAdComeback));
}

void FSNAInstance::ShowSequence(const std::vector<std::string>& layoutNames,
                                const std::vector<std::int32_t>& durationsSeconds, const std::string& orientation,
                                bool pauseGameplay, bool enableAdComeback) {
  std::vector<std::int32_t> durations = NormalizeDurations(durationsSeconds);
  const std::int32_t first = durations.empty() ? 0 : durations.front();
  Send("showSequence", FullscreenShowOptions("SEQUENCE", NormalizeLayoutNamesKeepingDuplicates(layoutNames), first,
                                             std::move(durations), orientation, pauseGameplay, enableAdComeback));
}

// ---- Collapsible ----

ONACollapseReloadByTimeClickInstance::ONACollapseReloadByTimeClickInstance(const AndroidNAConfig& config)
    : NativeBridgeWrapper(CollapseClass(), "COLLAPSE", "[ONACollapseReloadInstance]", config,
                          std::make_shared<ONACollapseReloadByTimeClickCallback>(), {"setCollapseNativeCallback", true}) {}

std::string ONACollapseReloadByTimeClickInstance::ResolveHeightMode(const std::string& layoutName) {
  const std::string lower = engine::text::ToLowerInvariant(layoutName);
  if (lower.find("_45") != std::string::npos) return "HEIGHT_45";
  if (lower.find("_25") != std::string::npos) return "HEIGHT_25";
  return "HEIGHT_35";
}

void ONACollapseReloadByTimeClickInstance::Send(const std::string& layoutName, std::string mode, std::int32_t timeClose,
                                                std::int32_t timeReload, bool enableReload, std::int32_t threshold) {
  const CollapseReloadShowOptions options{layoutName, std::move(mode), timeClose, timeReload, enableReload, threshold};
  SendShow("show", engine::JsonUtility::ToJson(options));
}

void ONACollapseReloadByTimeClickInstance::ShowCollapseReloadAuto(const std::string& layoutName,
                                                                  std::int32_t timeCloseSeconds,
                                                                  std::int32_t timeReloadSeconds, bool enableReload,
                                                                  std::int32_t thresholdOrClick) {
  Send(layoutName, ResolveHeightMode(layoutName), timeCloseSeconds, timeReloadSeconds, enableReload, thresholdOrClick);
}

void ONACollapseReloadByTimeClickInstance::ShowCollapseReload45(const std::string& layoutName,
                                                                std::int32_t timeCloseSeconds,
                                                                std::int32_t timeReloadSeconds, bool enableReload,
                                                                std::int32_t timeClickToReload) {
  Send(layoutName, "HEIGHT_45", timeCloseSeconds, timeReloadSeconds, enableReload, timeClickToReload);
}

void ONACollapseReloadByTimeClickInstance::ShowCollapseReload35(const std::string& layoutName,
                                                                std::int32_t timeCloseSeconds,
                                                                std::int32_t timeReloadSeconds, bool enableReload,
                                                                std::int32_t closeThreshold) {
  Send(layoutName, "HEIGHT_35", timeCloseSeconds, timeReloadSeconds, enableReload, closeThreshold);
}

// ---- Pop-up ----

ONAPopupInstance::ONAPopupInstance(const AndroidNAConfig& config)
    : NativeBridgeWrapper(PopupClass(), "POPUP", "[ONAPopupInstance]", config, std::make_shared<ONAPopupCallback>(),
                          {"setPopupNativeCallback", true}) {}

void ONAPopupInstance::Send(std::string_view label, const std::string& layoutName, std::int32_t timeShow,
                            std::int32_t timeReload, float xDp, float yDp, float widthDp, float heightDp,
                            bool autoClose) {
  const PopupShowOptions options{layoutName, timeShow, timeReload, xDp, yDp, widthDp, heightDp, autoClose, false};
  SendShow(label, engine::JsonUtility::ToJson(options));
}

void ONAPopupInstance::ShowManualClose(const std::string& layoutName, std::int32_t timeShowSeconds,
                                       std::int32_t timeReload, float xDp, float yDp, float widthDp, float heightDp) {
  Send("showManual", layoutName, timeShowSeconds, timeReload, xDp, yDp, widthDp, heightDp, false);
}

void ONAPopupInstance::ShowAutoClose(const std::string& layoutName, std::int32_t timeShowSeconds,
                                     std::int32_t timeReload, float xDp, float yDp, float widthDp, float heightDp) {
  Send("showAuto", layoutName, timeShowSeconds, timeReload, xDp, yDp, widthDp, heightDp, true);
}

}  // namespace tarn
