#pragma once
// The AppLovin MAX SDK as our code calls it: the SDK start with its SDK-initialised event, the
// full-screen formats (interstitial, rewarded, app-open) loaded, queried and shown per ad unit id,
// the view formats (banner, MREC) created at a preset position, shown, hidden, moved and destroyed,
// and the screen density.
//
// Callback events are global per format: one event serves every unit id of the format and each
// callback names its unit id. Every event is raised on the SDK's own thread, never inside the call
// that caused it. The records a callback receives by pointer belong to the SDK and are released when
// the callback returns: copy what is needed before handing work to another thread.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "platform/sdk/sdk_event.h"

namespace platform {

// What the SDK tells about one ad.
struct MaxAdInfo {
  std::string AdUnitIdentifier;
  std::string AdFormat;
  std::string NetworkName;
  std::string NetworkPlacement;
  std::string Placement;
  std::string CreativeIdentifier;
  // In US dollars.
  double Revenue = 0;
  // The SDK's one-line description.
  std::string ToString() const;
};

// A load or display failure.
struct MaxErrorInfo {
  int Code = 0;
  std::string Message;
  std::string ToString() const;
};

struct MaxReward {
  std::string Label;
  int Amount = 0;
};

// What the SDK-initialised event carries.
struct MaxSdkConfiguration {
  bool IsSuccessfullyInitialized = true;
  std::string CountryCode;
};

enum class MaxFullScreenFormat { Interstitial, Rewarded, AppOpen };
enum class MaxViewFormat { Banner, MRec };
std::string_view MaxFormatName(MaxFullScreenFormat format);
std::string_view MaxFormatName(MaxViewFormat format);

// The SDK's view positions by their published numbers.
enum class MaxViewPosition {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  Centered = 3,
  CenterLeft = 4,
  CenterRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};
// The SDK's name of a position number; the number itself for one it does not know.
std::string MaxViewPositionName(int position);

// The global callback events of one full-screen format.
struct MaxFullScreenEvents {
  AdEvent<std::string, const MaxAdInfo*> OnAdLoadedEvent;
  AdEvent<std::string, const MaxErrorInfo*> OnAdLoadFailedEvent;
  AdEvent<std::string, const MaxAdInfo*> OnAdDisplayedEvent;
  AdEvent<std::string, const MaxAdInfo*> OnAdClickedEvent;
  AdEvent<std::string, const MaxAdInfo*> OnAdRevenuePaidEvent;
  AdEvent<std::string, const MaxAdInfo*> OnAdHiddenEvent;
  AdEvent<std::string, const MaxErrorInfo*, const MaxAdInfo*> OnAdDisplayFailedEvent;
  // Rewarded only.
  AdEvent<std::string, const MaxReward*, const MaxAdInfo*> OnAdReceivedRewardEvent;

  void Clear();
};

// The global callback events of one view format.
struct MaxViewEvents {
  AdEvent<std::string, const MaxAdInfo*> OnAdLoadedEvent;
  AdEvent<std::string, const MaxErrorInfo*> OnAdLoadFailedEvent;
  AdEvent<std::string, const MaxAdInfo*> OnAdClickedEvent;
  AdEvent<std::string, const MaxAdInfo*> OnAdRevenuePaidEvent;

  void Clear();
};

// The SDK's entry points.
class IMaxSdk {
 public:
  virtual ~IMaxSdk() = default;

  virtual AdEvent<const MaxSdkConfiguration*>& OnSdkInitializedEvent() = 0;
  // Takes the SDK key from the SDK's own settings.
  virtual void InitializeSdk(const std::vector<std::string>& adUnitIds) = 0;
  virtual bool IsInitialized() = 0;

  virtual MaxFullScreenEvents& FullScreenEvents(MaxFullScreenFormat format) = 0;
  virtual MaxViewEvents& ViewEvents(MaxViewFormat format) = 0;

  virtual void LoadAd(MaxFullScreenFormat format, const std::string& adUnitId) = 0;
  virtual bool IsAdReady(MaxFullScreenFormat format, const std::string& adUnitId) = 0;
  virtual void ShowAd(MaxFullScreenFormat format, const std::string& adUnitId, const std::string& placement,
                      const std::string& customData) = 0;

  // Creates the unit's view at the preset position; it starts loading and refreshes by itself.
  virtual void CreateView(MaxViewFormat format, const std::string& adUnitId, int position) = 0;
  virtual void ShowView(MaxViewFormat format, const std::string& adUnitId) = 0;
  virtual void HideView(MaxViewFormat format, const std::string& adUnitId) = 0;
  virtual void DestroyView(MaxViewFormat format, const std::string& adUnitId) = 0;
  virtual void UpdateViewPosition(MaxViewFormat format, const std::string& adUnitId, int position) = 0;
  // dp from the top-left corner of the safe area.
  virtual void UpdateViewPosition(MaxViewFormat format, const std::string& adUnitId, float x, float y) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, float r, float g, float b, float a) = 0;
  // The banner's layout rectangle in pixels.
  virtual engine::Rect GetBannerLayout(const std::string& adUnitId) = 0;
  // May raise on devices that cannot tell.
  virtual float GetScreenDensity() = 0;
};

}  // namespace platform
