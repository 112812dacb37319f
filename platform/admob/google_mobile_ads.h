#pragma once
// The Google Mobile Ads SDK (AdMob) as our code calls it: start-up with the adapter states, the request
// configuration, full-screen ads (interstitial, rewarded, app-open) loaded one per request or kept in
// a preloader's pool, their full-screen content, click and paid events, and their response info.
//
// Threads: every callback and every event of an ad runs on the SDK's own thread, never inside the
// call that caused it. The records an answer passes by pointer (errors, the init status, ad values,
// rewards, preloaded response info) belong to the SDK and are released when the callback returns:
// copy what is needed before handing work to another thread. Loaded ads are handed over as shared
// objects that stay valid for as long as anyone holds them. Ads may be asked and shown from the main
// thread while the SDK thread raises their events.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sdk/sdk_event.h"

namespace platform {

// The three full-screen formats.
enum class AdFormat { Interstitial, Rewarded, AppOpen };
std::string_view AdFormatName(AdFormat format);

// Whether a mediation adapter finished starting.
enum class AdapterState { NotReady = 0, Ready = 1 };
std::string_view AdapterStateName(AdapterState state);

// One adapter's start-up result.
struct AdapterStatus {
  AdapterState InitializationState = AdapterState::NotReady;
  std::string Description;
  int Latency = 0;  // milliseconds

  bool operator==(const AdapterStatus&) const = default;
};

// The answer of MobileAds.Initialize: adapter class name -> status.
class InitializationStatus {
 public:
  explicit InitializationStatus(std::map<std::string, AdapterStatus> adapters) : adapters_(std::move(adapters)) {}
  const std::map<std::string, AdapterStatus>& getAdapterStatusMap() const { return adapters_; }

 private:
  std::map<std::string, AdapterStatus> adapters_;
};

enum class MaxAdContentRating { Unspecified, G, PG, T, MA };
enum class TagForChildDirectedTreatment { Unspecified = -1, False = 0, True = 1 };
enum class TagForUnderAgeOfConsent { Unspecified = -1, False = 0, True = 1 };
std::string_view MaxAdContentRatingName(MaxAdContentRating rating);
std::string_view TagName(TagForChildDirectedTreatment tag);
std::string_view TagName(TagForUnderAgeOfConsent tag);

// Settings that apply to every later ad request.
struct RequestConfiguration {
  std::vector<std::string> TestDeviceIds;
  platform::MaxAdContentRating MaxAdContentRating = platform::MaxAdContentRating::Unspecified;
  platform::TagForChildDirectedTreatment TagForChildDirectedTreatment =
      platform::TagForChildDirectedTreatment::Unspecified;
  platform::TagForUnderAgeOfConsent TagForUnderAgeOfConsent = platform::TagForUnderAgeOfConsent::Unspecified;

  bool operator==(const RequestConfiguration&) const = default;
};

// One ad request; ours are always empty.
struct AdRequest {
  std::vector<std::string> Keywords;
};

// The network that served a loaded ad.
struct AdapterResponseInfo {
  std::string AdapterClassName;
  std::string AdSourceId;
  std::string AdSourceName;
  std::string AdSourceInstanceId;
  std::string AdSourceInstanceName;
  std::int64_t LatencyMillis = 0;

  bool operator==(const AdapterResponseInfo&) const = default;
};

// What the SDK tells about one ad response.
class ResponseInfo {
 public:
  ResponseInfo() = default;
  ResponseInfo(std::string responseId, AdapterResponseInfo loaded)
      : responseId_(std::move(responseId)), loaded_(std::move(loaded)) {}

  const std::string& GetResponseId() const { return responseId_; }
  // The loaded adapter's class name; empty when nothing loaded.
  const std::string& GetMediationAdapterClassName() const { return loaded_.AdapterClassName; }
  const AdapterResponseInfo& GetLoadedAdapterResponseInfo() const { return loaded_; }
  // The SDK's JSON text of the response.
  std::string ToString() const;

  bool operator==(const ResponseInfo&) const = default;

 private:
  std::string responseId_;
  AdapterResponseInfo loaded_;
};

// An SDK error: a load, preload or show failure.
class AdError {
 public:
  AdError(int code, std::string domain, std::string message)
      : code_(code), domain_(std::move(domain)), message_(std::move(message)) {}
  virtual ~AdError() = default;
  AdError(const AdError&) = default;
  AdError& operator=(const AdError&) = default;

  int GetCode() const { return code_; }
  const std::string& GetDomain() const { return domain_; }
  const std::string& GetMessage() const { return message_; }
  // The SDK's JSON text of the error.
  virtual std::string ToString() const;

 private:
  int code_;
  std::string domain_;
  std::string message_;
};

// A failed load, with the response that failed.
class LoadAdError final : public AdError {
 public:
  LoadAdError(int code, std::string domain, std::string message, ResponseInfo responseInfo = {})
      : AdError(code, std::move(domain), std::move(message)), responseInfo_(std::move(responseInfo)) {}

  const ResponseInfo& GetResponseInfo() const { return responseInfo_; }
  std::string ToString() const override;

 private:
  ResponseInfo responseInfo_;
};

enum class AdValuePrecision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
std::string_view AdValuePrecisionName(AdValuePrecision precision);

// The revenue of one paid event, in micros of the currency.
struct AdValue {
  AdValuePrecision Precision = AdValuePrecision::Unknown;
  std::int64_t Value = 0;
  std::string CurrencyCode;
};

// What a rewarded ad grants.
struct Reward {
  std::string Type;
  double Amount = 0;
};

// What the three full-screen ad kinds share.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  virtual AdFormat Format() const = 0;
  virtual std::string GetAdUnitID() const = 0;
  // Loaded, not yet shown and not destroyed.
  virtual bool CanShowAd() const = 0;
  virtual void Destroy() = 0;
  virtual ResponseInfo GetResponseInfo() const = 0;

  AdEvent<const AdValue*> OnAdPaid;
  AdEvent<> OnAdClicked;
  AdEvent<> OnAdImpressionRecorded;
  AdEvent<> OnAdFullScreenContentOpened;
  AdEvent<> OnAdFullScreenContentClosed;
  AdEvent<const AdError*> OnAdFullScreenContentFailed;

 protected:
  FullScreenAd() = default;
};

class InterstitialAd : public FullScreenAd {
 public:
  AdFormat Format() const final { return AdFormat::Interstitial; }
  virtual void Show() = 0;
};

class AppOpenAd : public FullScreenAd {
 public:
  AdFormat Format() const final { return AdFormat::AppOpen; }
  virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
 public:
  AdFormat Format() const final { return AdFormat::Rewarded; }
  // The handler runs on the SDK's thread when the user has earned the reward.
  virtual void Show(std::function<void(const Reward*)> userRewardEarnedCallback) = 0;
};

// The SDK's preset positions of a banner view.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
std::string_view AdPositionName(AdPosition position);

// The size of a banner view in dp.
struct AdSize {
  enum class Type { Standard, AnchoredAdaptive };
  // The width that stands for the screen's full width.
  static constexpr int FullWidth = -1;

  int Width = 320;
  int Height = 50;
  Type AdType = Type::Standard;

  static AdSize Banner() { return AdSize{320, 50, Type::Standard}; }
  static AdSize MediumRectangle() { return AdSize{300, 250, Type::Standard}; }
  // The anchored adaptive banner for the current orientation; FullWidth takes the screen's width.
  static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    return AdSize{width, 50, Type::AnchoredAdaptive};
  }
  bool operator==(const AdSize&) const = default;
};

// One banner or MREC view. It is created hidden or shown as the caller asks, loads once and then
// refreshes by itself; every refresh raises loaded or load-failed again.
class BannerView {
 public:
  virtual ~BannerView() = default;
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  virtual std::string GetAdUnitID() const = 0;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  virtual void SetPosition(AdPosition position) = 0;
  // The view's top-left corner in dp from the screen's top-left corner.
  virtual void SetPosition(int x, int y) = 0;
  virtual float GetWidthInPixels() const = 0;
  virtual float GetHeightInPixels() const = 0;
  // The response of the newest load; none before the first answer.
  virtual std::optional<ResponseInfo> GetResponseInfo() const = 0;

  AdEvent<> OnBannerAdLoaded;
  AdEvent<const LoadAdError*> OnBannerAdLoadFailed;
  AdEvent<const AdValue*> OnAdPaid;
  AdEvent<> OnAdClicked;

 protected:
  BannerView() = default;
};

// How a preloader keeps one pool.
struct PreloadConfiguration {
  std::string AdUnitId;
  int BufferSize = 0;
  AdRequest Request;
};

// One format's preloader: pools of ready ads by preload id, refilled by the SDK as ads are taken.
class AdPreloader {
 public:
  using Preloaded = std::function<void(const std::string& preloadId, const ResponseInfo* responseInfo)>;
  using FailedToPreload = std::function<void(const std::string& preloadId, const AdError* error)>;
  using AdsExhausted = std::function<void(const std::string& preloadId)>;

  virtual ~AdPreloader() = default;
  // Starts a pool for the id; false, keeping the pool as it is, when the id already has one.
  virtual bool Preload(const std::string& preloadId, const PreloadConfiguration& configuration,
                       Preloaded onAdPreloaded, FailedToPreload onAdFailedToPreload, AdsExhausted onAdsExhausted) = 0;
  virtual bool IsAdAvailable(const std::string& preloadId) = 0;
  // Takes the oldest ready ad of the pool (of the preloader's format), or nothing.
  virtual std::shared_ptr<FullScreenAd> DequeueAd(const std::string& preloadId) = 0;
  virtual void Destroy(const std::string& preloadId) = 0;
  virtual void DestroyAll() = 0;
};

// The SDK's entry points.
class IGoogleMobileAds {
 public:
  template <class Ad>
  using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, const LoadAdError* error)>;

  virtual ~IGoogleMobileAds() = default;

  // The callback gets the adapter states, or nothing when the start failed.
  virtual void Initialize(std::function<void(const InitializationStatus* status)> onInitialized) = 0;
  virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
  virtual RequestConfiguration GetRequestConfiguration() = 0;
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
  // Opens the ad inspector, a tool for test devices; onClosed gets the error that ended it, or nothing.
  virtual void OpenAdInspector(std::function<void(const AdError* error)> onClosed) = 0;
  // Runs the action on the main thread in a later frame (the SDK's main-thread executor).
  virtual void ExecuteInUpdate(std::function<void()> action) = 0;

  // Each callback gets the ad or the error (the SDK may, rarely, give neither).
  virtual void LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                  LoadCallback<InterstitialAd> callback) = 0;
  virtual void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                              LoadCallback<RewardedAd> callback) = 0;
  virtual void LoadAppOpenAd(const std::string& adUnitId, const AdRequest& request,
                             LoadCallback<AppOpenAd> callback) = 0;

  virtual AdPreloader& Preloader(AdFormat format) = 0;

  // A new view for the unit, placed at the preset position; it loads on LoadAd.
  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                       AdPosition position) = 0;
};

}  // namespace platform
