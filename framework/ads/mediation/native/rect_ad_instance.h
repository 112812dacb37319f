#pragma once
// The native view ad of one unit in one of three formats (banner, overlay pop-up, overlay collapsible
// banner) over the bridge wrapper of its format. It forwards each operation with the timing values the
// unit record fixed, keeps the pop-up's rectangle, picks the pop-up's layout by the ad source that
// served the loaded ad, and turns the bridge's callbacks into its own events.
//
// Threads: construction and the operations run on the main thread; the events are raised on the
// Java side's callback thread, where the loaded ad's source is also recorded. The wrapper's handlers
// hold only the instance's shared event state, never the instance.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ads/core/configs.h"
#include "framework/ads/mediation/native/native_ad.h"

namespace tarn {

// The native view ad of one ad unit.
class RectAdInstance {
 public:
  enum class E_Format { Banner = 0, PopUp = 1, Collap = 2 };

  // The events of an instance; they outlive it while a callback is still being raised.
  struct Events {
    ConcurrentEvent<const AndroidSDK::AdInfo*> OnAdLoadedEvent;
    // Ad unit, error code, error message.
    ConcurrentEvent<const std::optional<std::string>&, std::int32_t, const std::optional<std::string>&>
        OnAdLoadFailedEvent;
    ConcurrentEvent<const AndroidSDK::AdInfo*> OnAdClicked;
    ConcurrentEvent<const AndroidSDK::AdInfo*, const AndroidSDK::AdValue*> OnPaidAdImpressionEvent;
    ConcurrentEvent<const AndroidSDK::AdInfo*> OnAdDisplayedEvent;
    ConcurrentEvent<const AndroidSDK::AdInfo*> OnAdClosedEvent;
    // The collapsible's close button.
    ConcurrentEvent<const AndroidSDK::AdInfo*> OnAdClickCloseButtonEvent;
    ConcurrentEvent<const AndroidSDK::AdInfo*> OnAdOpenedEvent;
    ConcurrentEvent<> OnAdDisplayableEvent;
  };

  // A banner (isPU false) or a pop-up (isPU true). Ids and layouts are cleaned (blanks and repeats
  // dropped, trimmed); a negative countdown counts as 0. A banner always reloads by itself.
  RectAdInstance(const std::vector<std::string>& ids, std::string layout, const std::vector<std::string>& layouts,
                 std::vector<AdSourceLayout> adSourceLayouts, std::int32_t timeShow, std::int32_t reloadTime, bool isPU,
                 bool autoReload, bool isActiveCtrController, float forceClickRate, std::int32_t timeCountdown);
  // A collapsible banner over one unit.
  RectAdInstance(const std::string& id, std::string layout, const std::vector<std::string>& layouts,
                 std::int32_t timeClose, std::int32_t reloadByClick, std::int32_t reloadByHiddenTime,
                 bool enableHiddenReload);
  ~RectAdInstance();
  RectAdInstance(const RectAdInstance&) = delete;
  RectAdInstance& operator=(const RectAdInstance&) = delete;

  void LoadAd();
  // A blank id loads every unit.
  void LoadAd(const std::string& adUnitId);
  void ShowAd();
  void HideAd();
  // Closes a pop-up; hides the other formats.
  void CloseAd();
  void StopAd();
  // Only a banner expands; the others answer false.
  bool ExpandAd(bool enableClick);
  void DestroyAd();
  bool IsReady() const;
  // Kept for the pop-up's next show; ignored by the other formats.
  void PU_UpdatePos(float xDp, float yDp, float w, float h);

  // The wrapper's adapter when it names one, else the one recorded at the last load, else empty.
  std::string GetLatestNativeMediationAdapter() const;
  std::string LatestNativeMediationAdapter() const { return GetLatestNativeMediationAdapter(); }
  std::string GetLatestNativeAdSource() const;
  std::string LatestNativeAdSource() const { return GetLatestNativeAdSource(); }
  // The layout a pop-up shows in now: the one of the first ad-source entry that lists the loaded ad's
  // source id, else the configured layout.
  std::string GetPuLayout() const;

  Events& events() const;
  // The events, kept alive as long as the handle is held (a callback may still be raising them).
  std::shared_ptr<Events> EventsHandle() const;
  E_Format format() const { return format_; }
  const std::vector<std::string>& ids() const { return ids_; }
  const std::string& layout() const { return layout_; }
  const std::vector<std::string>& layouts() const { return layouts_; }
  std::int32_t reloadTime() const { return reloadTime_; }
  std::int32_t timeCountdown() const { return timeCountdown_; }
  std::int32_t timeShow() const { return timeShow_; }
  float pu_xDp() const { return pu_xDp_; }
  float pu_yDp() const { return pu_yDp_; }
  float pu_w() const { return pu_w_; }
  float pu_h() const { return pu_h_; }
  // The source of the last loaded ad.
  LoadedAdSourceTexts LoadedSource() const;
  // The class name of the format's wrapper, for debug texts.
  static const char* ClassName() { return "RectAdInstance"; }

  // Cleaning shared by the constructors: blanks and repeats dropped, the rest trimmed, order kept.
  static std::vector<std::string> NormalizeIds(const std::vector<std::string>& ids);
  // The fallback first (trimmed, when not blank), then the other layouts cleaned the same way.
  static std::vector<std::string> NormalizeLayouts(const std::string& fallback, const std::vector<std::string>& layouts);

 private:
  struct Shared;
  struct Bridge;

  // Turns the wrapper's callbacks into this instance's events.
  void Wire();

  std::vector<std::string> ids_;
  std::string layout_;
  std::vector<std::string> layouts_;
  std::vector<AdSourceLayout> adSourceLayouts_;
  std::int32_t reloadTime_ = 0;
  std::int32_t timeCountdown_ = 0;
  std::int32_t timeShow_ = 0;
  std::int32_t cl_timeClose_ = 0;
  bool cl_enableHiddenReload_ = false;
  std::int32_t cl_reloadByClick_ = 0;
  std::int32_t cl_reloadByHiddenTime_ = 0;
  E_Format format_ = E_Format::Banner;
  float pu_xDp_ = 0;
  float pu_yDp_ = 0;
  float pu_w_ = 0;
  float pu_h_ = 0;
  bool isActiveCtrController_ = false;
  float forceClickRate_ = 0;
  std::shared_ptr<Shared> shared_;
  std::unique_ptr<Bridge> bridge_;
};

}  // namespace tarn
