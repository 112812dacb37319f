#pragma once
// The native view and full-screen bridge wrappers: each owns one native ad object of the SDK under one
// alias and turns our calls into bridge calls with the JSON show options of its format. Load failures
// and everything after a show come back as events, raised on the Java caller's thread. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_fields.h"
#include "framework/ads/bridge/bridge_class.h"
#include "framework/ads/bridge/callback_proxies.h"

namespace tarn {

// The config JSON of create: {"ids": [...], "autoReload": ..}.
struct AndroidNAConfig {
  std::vector<std::string> ids;
  bool autoReload = true;

  AndroidNAConfig(std::vector<std::string> ids, bool autoReload) : ids(std::move(ids)), autoReload(autoReload) {}
  const std::vector<std::string>& Ids() const { return ids; }

  TARN_JSON_FIELDS(ids, autoReload)
};

// What the four native wrappers share: the alias, readiness, the mediation adapter, the preloads and the
// clear.
class NativeBridgeWrapper {
 public:
  virtual ~NativeBridgeWrapper() = default;
  NativeBridgeWrapper(const NativeBridgeWrapper&) = delete;
  NativeBridgeWrapper& operator=(const NativeBridgeWrapper&) = delete;

  const std::string& Alias() const { return alias; }
  bool IsReady() const;
  // The SDK's text unchanged; absent stays absent.
  std::optional<std::string> GetLatestNativeMediationAdapter() const;
  std::optional<std::string> LatestNativeMediationAdapter() const { return GetLatestNativeMediationAdapter(); }
  // preloadAll(activity, alias), logged "<tag> preloadAll={0} alias={1}".
  void PreloadAll();
  // preloadOne(activity, alias, id); not logged, the flag dropped.
  void PreloadOne(const std::string& adUnitId);
  // destroy(alias); not logged, the flag dropped.
  void Clear();

  // Layout names in order with absent and blank ones skipped and the others trimmed; the first form
  // also skips a name equal to one already taken.
  static std::vector<std::string> NormalizeLayoutNames(const std::vector<std::string>& layoutNames);
  static std::vector<std::string> NormalizeLayoutNamesKeepingDuplicates(const std::vector<std::string>& layoutNames);

 protected:
  // How a class registers its proxy: the set-callback method and whether the activity goes first.
  struct SetCallbackCall {
    std::string_view method;
    bool withActivity = true;
  };

  // Sets the class up, takes the next alias, sends create(activity, createType, alias, config JSON)
  // and the set-callback call with the proxy, and logs "<tag> create={0} setCallback={1} alias={2}
  // config={3}". The flags are only logged.
  NativeBridgeWrapper(BridgeWrapperClass& cls, std::string_view createType, std::string logTag,
                      const AndroidNAConfig& config, platform::JavaProxyRef proxy, SetCallbackCall setCallback);

  // show(activity, alias, options JSON), logged "<tag> <label>={0} alias={1} options={2}".
  bool SendShow(std::string_view label, const std::string& optionsJson);
  // A call of (activity, alias) or of (alias) whose flag is dropped.
  void SendWithActivity(std::string_view method);
  void SendAliasOnly(std::string_view method);

  BridgeWrapperClass& cls;
  const std::string logTag;
  std::string alias;
  platform::JavaProxyRef proxy;
};

// The native banner.
class BNNAInstance final : public NativeBridgeWrapper {
 public:
  // {"layoutNames": [...], "timeReload": .., "timeCountdown": ..}; a negative countdown becomes 0.
  struct BannerShowOptions {
    std::vector<std::string> layoutNames;
    std::int32_t timeReload = 0;
    std::int32_t timeCountdown = 0;
    BannerShowOptions(std::vector<std::string> layoutNames, std::int32_t timeReload, std::int32_t timeCountdown);
    TARN_JSON_FIELDS(layoutNames, timeReload, timeCountdown)
  };

  explicit BNNAInstance(const AndroidNAConfig& config);
  // The ids with automatic reload on.
  explicit BNNAInstance(std::vector<std::string> ids);

  void LoadAd() { PreloadAll(); }
  // An absent or blank id preloads all units.
  void LoadAd(const std::optional<std::string>& adUnitId);
  // Layout names cleaned with repeats dropped; logged "[BNNAInstance] show={0} alias={1} options={2}".
  void Show(const std::vector<std::string>& layoutNames, std::int32_t timeReloadSeconds,
            std::int32_t timeCountdownSeconds);
  void ShowAd(const std::vector<std::string>& layoutNames, std::int32_t timeReloadSeconds,
              std::int32_t timeCountdownSeconds) {
    Show(layoutNames, timeReloadSeconds, timeCountdownSeconds);
  }
  // expandBanner(activity, alias, enableClick), logged; answers its flag.
  bool Expand(bool enableClick);
  bool ExpandAd(bool enableClick) { return Expand(enableClick); }
  void Hide() { SendWithActivity("hide"); }
  void HideAd() { Hide(); }
  void Stop() { SendAliasOnly("stopBanner"); }
  void StopAd() { Stop(); }
  void DestroyAd() { Clear(); }

  using InfoEvent = BNNACallback::InfoEvent;
  InfoEvent& OnBannerLoaded() { return Callback().OnBNNALoaded; }
  InfoEvent& OnBannerDisplayed() { return Callback().OnBNNADisplayed; }
  InfoEvent& OnBannerClicked() { return Callback().OnBNNAClicked; }
  InfoEvent& OnBannerClosed() { return Callback().OnBNNAClosed; }
  BNNACallback::FailedEvent& OnBannerFailedToLoad() { return Callback().OnBNNAFailedToLoad; }
  BNNACallback::PaidEvent& OnBannerPaidImpression() { return Callback().OnBNNAPaidImpression; }
  BNNACallback::PlainEvent& OnBannerDisplayable() { return Callback().OnBNNADisplayable; }
  InfoEvent& OnBannerOpened() { return Callback().OnBNNAOpened; }
  // Takes handlers and never raises them.
  NeverRaisedEvent<>& OnBannerCollapsed() { return collapsed; }

 private:
  BNNACallback& Callback() { return static_cast<BNNACallback&>(*proxy); }
  NeverRaisedEvent<> collapsed;
};

// The full-screen native ad; it has no hide and no stop.
class FSNAInstance final : public NativeBridgeWrapper {
 public:
  // {"mode", "layoutNames", "duration", "durations", "orientation", "pauseGameplay", "enableAdComeback"}.
  struct FullscreenShowOptions {
    std::string mode;
    std::vector<std::string> layoutNames;
    std::int32_t duration = 0;
    std::vector<std::int32_t> durations;
    std::string orientation;
    bool pauseGameplay = false;
    bool enableAdComeback = true;
    FullscreenShowOptions(std::string mode, std::vector<std::string> layoutNames, std::int32_t duration,
                          std::vector<std::int32_t> durations, std::string orientation, bool pauseGameplay,
                          bool enableAdComeback);
    // Without durations: an empty list.
    FullscreenShowOptions(std::string mode, std::vector<std::string> layoutNames, std::int32_t duration,
                          std::string orientation, bool pauseGameplay, bool enableAdComeback);
    TARN_JSON_FIELDS(mode, layoutNames, duration, durations, orientation, pauseGameplay, enableAdComeback)
  };

  explicit FSNAInstance(const AndroidNAConfig& config);

  // Names cleaned with repeats dropped, mode from the names, pause off, comeback on; logged
  // "[FSNAInstance] showSingle={0} alias={1} options={2}".
  void ShowSingle(const std::vector<std::string>& layoutNames, std::int32_t durationSeconds,
                  const std::string& orientation);
  // As ShowSingle with the pause and comeback flags given; logged "showSinglePause".
  void ShowSingleWithPauseOption(const std::vector<std::string>& layoutNames, std::int32_t durationSeconds,
                                 bool enablePause, const std::string& orientation, bool enableAdComeback);
  // Names cleaned keeping repeats, mode "MULTIPLE"; logged "showMultiple".
  void ShowMultiple(const std::vector<std::string>& layoutNames, std::int32_t durationSeconds,
                    const std::string& orientation, bool pauseGameplay, bool enableAdComeback);
  // Names cleaned keeping repeats, durations cleaned, duration = the first of them (0 without), mode
  // "SEQUENCE"; logged "showSequence".
  void ShowSequence(const std::vector<std::string>& layoutNames, const std::vector<std::int32_t>& durationsSeconds,
                    const std::string& orientation, bool pauseGameplay, bool enableAdComeback);

  // The values above 0, in order.
  static std::vector<std::int32_t> NormalizeDurations(const std::vector<std::int32_t>& durations);
  // On cleaned names: "SINGLE" (or "CTR") without names; else from whether some name contains "overlay"
  // and some "transparent" (any case): "OVERLAY_TRANSPARENT", "OVERLAY", "TRANSPARENT" or "SINGLE";
  // with useCtrMode "OVERLAY_CTR" or "CTR".
  static std::string ResolveSingleMode(const std::vector<std::string>& layoutNames, bool useCtrMode);

  using InfoEvent = FSNACallback::InfoEvent;
  InfoEvent& OnFSNALoaded() { return Callback().OnFSNALoaded; }
  InfoEvent& OnFSNADisplayed() { return Callback().OnFSNADisplayed; }
  InfoEvent& OnFSNAClosed() { return Callback().OnFSNAClosed; }
  InfoEvent& OnFSNAClicked() { return Callback().OnFSNAClicked; }
  FSNACallback::FailedEvent& OnFSNAFailedToLoad() { return Callback().OnFSNAFailedToLoad; }
  FSNACallback::PaidEvent& OnFSNAPaidImpression() { return Callback().OnFSNAPaidImpression; }
  FSNACallback::PlainEvent& OnFSNADisplayable() { return Callback().OnFSNADisplayable; }
  InfoEvent& OnFSNAOpened() { return Callback().OnFSNAOpened; }

 private:
  void Send(std::string_view label, const FullscreenShowOptions& options);
  FSNACallback& Callback() { return static_cast<FSNACallback&>(*proxy); }
};

// The overlay collapsible banner.
class ONACollapseReloadByTimeClickInstance final : public NativeBridgeWrapper {
 public:
  // {"layoutName", "mode", "timeClose", "timeReload", "enableReload", "threshold"}.
  struct CollapseReloadShowOptions {
    std::string layoutName;
    std::string mode;
    std::int32_t timeClose = 0;
    std::int32_t timeReload = 0;
    bool enableReload = false;
    std::int32_t threshold = 0;
    TARN_JSON_FIELDS(layoutName, mode, timeClose, timeReload, enableReload, threshold)
  };

  explicit ONACollapseReloadByTimeClickInstance(const AndroidNAConfig& config);

  // The height from the layout name (ResolveHeightMode); the name is sent unchanged.
  void ShowCollapseReloadAuto(const std::string& layoutName, std::int32_t timeCloseSeconds,
                              std::int32_t timeReloadSeconds, bool enableReload, std::int32_t thresholdOrClick);
  void ShowCollapseReload45(const std::string& layoutName, std::int32_t timeCloseSeconds, std::int32_t timeReloadSeconds,
                            bool enableReload, std::int32_t timeClickToReload);
  void ShowCollapseReload35(const std::string& layoutName, std::int32_t timeCloseSeconds, std::int32_t timeReloadSeconds,
                            bool enableReload, std::int32_t closeThreshold);
  void Hide() { SendWithActivity("hide"); }
  void Stop() { SendAliasOnly("stopCollapse"); }

  // "HEIGHT_45" when the lower-cased name contains "_45", else "HEIGHT_25" for "_25", else "HEIGHT_35".
  static std::string ResolveHeightMode(const std::string& layoutName);

  using InfoEvent = ONACollapseReloadByTimeClickCallback::InfoEvent;
  InfoEvent& OnCollapseReloadLoaded() { return Callback().OnONACollapseReloadLoaded; }
  InfoEvent& OnCollapseReloadDisplayed() { return Callback().OnONACollapseReloadDisplayed; }
  InfoEvent& OnCollapseReloadClosed() { return Callback().OnONACollapseReloadClosed; }
  InfoEvent& OnCollapseReloadOpened() { return Callback().OnONACollapseReloadOpened; }
  InfoEvent& OnCollapseReloadClicked() { return Callback().OnONACollapseReloadClicked; }
  ONACollapseReloadByTimeClickCallback::FailedEvent& OnCollapseReloadFailedToLoad() {
    return Callback().OnONACollapseReloadFailedToLoad;
  }
  ONACollapseReloadByTimeClickCallback::PaidEvent& OnCollapseReloadPaidImpression() {
    return Callback().OnONACollapseReloadPaidImpression;
  }
  ONACollapseReloadByTimeClickCallback::PlainEvent& OnCollapseReloadDisplayable() {
    return Callback().OnONACollapseReloadDisplayable;
  }
  InfoEvent& OnAdClickCloseButton() { return Callback().OnONACollapseReloadClickCloseButton; }

 private:
  void Send(const std::string& layoutName, std::string mode, std::int32_t timeClose, std::int32_t timeReload,
            bool enableReload, std::int32_t threshold);
  ONACollapseReloadByTimeClickCallback& Callback() { return static_cast<ONACollapseReloadByTimeClickCallback&>(*proxy); }
};

// The overlay pop-up.
class ONAPopupInstance : public NativeBridgeWrapper {
 public:
  // {"layoutName", "timeShow", "timeReload", "xDp", "yDp", "adWidthDp", "adHeightDp", "autoClose",
  // "enableCtrOverlay"}.
  struct PopupShowOptions {
    std::string layoutName;
    std::int64_t timeShow = 0;
    std::int64_t timeReload = 0;
    float xDp = 0;
    float yDp = 0;
    float adWidthDp = 0;
    float adHeightDp = 0;
    bool autoClose = false;
    bool enableCtrOverlay = false;
    TARN_JSON_FIELDS(layoutName, timeShow, timeReload, xDp, yDp, adWidthDp, adHeightDp, autoClose, enableCtrOverlay)
  };

  explicit ONAPopupInstance(const AndroidNAConfig& config);

  // autoClose false, logged "showManual".
  void ShowManualClose(const std::string& layoutName, std::int32_t timeShowSeconds, std::int32_t timeReload, float xDp,
                       float yDp, float widthDp, float heightDp);
  // autoClose true, logged "showAuto".
  void ShowAutoClose(const std::string& layoutName, std::int32_t timeShowSeconds, std::int32_t timeReload, float xDp,
                     float yDp, float widthDp, float heightDp);
  void Hide() { SendWithActivity("hide"); }
  void Close() { SendAliasOnly("closePopup"); }

  using InfoEvent = ONAPopupCallback::InfoEvent;
  InfoEvent& OnONAPopupLoaded() { return Callback().OnONAPopupLoaded; }
  InfoEvent& OnONAPopupDisplayed() { return Callback().OnONAPopupDisplayed; }
  InfoEvent& OnONAPopupClosed() { return Callback().OnONAPopupClosed; }
  InfoEvent& OnONAPopupClicked() { return Callback().OnONAPopupClicked; }
  ONAPopupCallback::FailedEvent& OnONAPopupFailedToload() { return Callback().OnONAPopupFailedToLoad; }
  ONAPopupCallback::PaidEvent& OnONAPopupPaidImpression() { return Callback().OnONAPopupPaidImpression; }
  ONAPopupCallback::PlainEvent& OnONAPopupDisplayable() { return Callback().OnONAPopupDisplayable; }
  InfoEvent& OnONAPopupOpened() { return Callback().OnONAPopupOpened; }

 private:
  void Send(std::string_view label, const std::string& layoutName, std::int32_t timeShow, std::int32_t timeReload,
            float xDp, float yDp, float widthDp, float heightDp, bool autoClose);
  ONAPopupCallback& Callback() { return static_cast<ONAPopupCallback&>(*proxy); }
};

// The pop-up wrapper the view instance builds; it adds nothing.
class ONAPopupInstace final : public ONAPopupInstance {
 public:
  explicit ONAPopupInstace(const AndroidNAConfig& config) : ONAPopupInstance(config) {}
};

}  // namespace tarn
