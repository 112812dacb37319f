#pragma once
// The five callback proxies of the native ad SDK. Each Java method is the interface's prefix plus a
// suffix (Loaded, Displayed, Opened, Closed, ClickCloseButton for the collapsible only, Clicked,
// FailedToLoad, PaidImpression, Displayable) and raises the event named by the proxy's stem plus the
// same suffix. Events are raised on the Java caller's thread; records are read from the Java objects
// only when the event has a handler. A handler's error ends that callback (logged by the base).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ads/bridge/ad_native_callback_proxy_base.h"
#include "framework/ads/bridge/bridge_records.h"
#include "framework/ads/bridge/concurrent_event.h"
#include "platform/admob/google_mobile_ads.h"

namespace tarn {

// The Java methods and events one proxy class shares with the others, over its info and paid records.
template <class Info, class Paid>
class PrefixedCallbackProxy : public AdNativeCallbackProxyBase {
 public:
  using InfoEvent = ConcurrentEvent<const Info&>;
  // Unit id, error code, error message.
  using FailedEvent =
      ConcurrentEvent<const std::optional<std::string>&, std::int32_t, const std::optional<std::string>&>;
  using PaidEvent = ConcurrentEvent<const Info&, const Paid&>;
  using PlainEvent = ConcurrentEvent<>;

 protected:
  enum class Suffix { Loaded, Displayed, Opened, Closed, ClickCloseButton, Clicked };

  // methodPrefix: e.g. "onBNNA"; hasCloseButton: whether the interface has the close-button method.
  PrefixedCallbackProxy(std::string javaInterface, std::string logTag, std::string methodPrefix,
                        bool hasCloseButton);

  bool HandleInvoke(std::string_view methodName, const std::vector<platform::JavaValue>& args) override;

  void HandleInfo(Suffix suffix, const platform::JavaObjectRef& ad);
  void HandleFailedToLoad(const std::optional<std::string>& adUnit, std::int32_t errorCode,
                          const std::optional<std::string>& error);
  virtual void HandlePaidImpression(const platform::JavaObjectRef& ad, const platform::JavaObjectRef& paidInfo);
  void HandleDisplayable();

  // What a proxy raises after its own event of a suffix, and after its failure event.
  virtual void AfterInfo(Suffix) {}
  virtual void AfterFailedToLoad(const std::optional<std::string>&, std::int32_t, const std::optional<std::string>&) {}

  void LogMethod(std::string_view suffix) const;
  InfoEvent& EventOf(Suffix suffix);

  std::string methodPrefix;
  bool hasCloseButton;
  InfoEvent loaded, displayed, opened, closed, clickCloseButton, clicked;
  FailedEvent failedToLoad;
  PaidEvent paidImpression;
  PlainEvent displayable;
};

extern template class PrefixedCallbackProxy<InterstitialInfo, InterstitialPaidInfo>;
extern template class PrefixedCallbackProxy<NativeAdInfo, NativeAdPaidInfo>;

// The interstitial's proxy; besides its own events it raises six shaped after AdMob's full-screen ads.
class InterstitialCallback final : public PrefixedCallbackProxy<InterstitialInfo, InterstitialPaidInfo> {
 public:
  // An error in the shape of AdMob's error client.
  class InterstitialAdErrorClient {
   public:
    // An absent message becomes empty; a blank or absent domain becomes "android_interstitial".
    InterstitialAdErrorClient(std::int32_t code, const std::optional<std::string>& message,
                              const std::optional<std::string>& domain);
    virtual ~InterstitialAdErrorClient() = default;
    std::int32_t GetCode() const { return code; }
    const std::string& GetMessage() const { return message; }
    const std::string& GetDomain() const { return domain; }
    // Always none here.
    const InterstitialAdErrorClient* GetCause() const { return cause; }

   protected:
    std::int32_t code;
    std::string message;
    std::string domain;
    const InterstitialAdErrorClient* cause = nullptr;
  };
  // A load error in the shape of AdMob's load-error client; it has no response info.
  class InterstitialLoadAdErrorClient final : public InterstitialAdErrorClient {
   public:
    using InterstitialAdErrorClient::InterstitialAdErrorClient;
    const platform::ResponseInfo* GetResponseInfoClient() const { return nullptr; }
    // AdMob's load-error record over this client.
    platform::LoadAdError ToLoadAdError() const;
  };

  // The paid record as AdMob's ad value: value = micros, precision Precise, the currency code.
  static platform::AdValue ToGoogleAdValue(const InterstitialPaidInfo& paidInfo);

  InterstitialCallback();

  InfoEvent& OnInterstitialLoaded = loaded;
  InfoEvent& OnInterstitialDisplayed = displayed;
  InfoEvent& OnInterstitialOpened = opened;
  InfoEvent& OnInterstitialClosed = closed;
  InfoEvent& OnInterstitialClicked = clicked;
  FailedEvent& OnInterstitialFailedToLoad = failedToLoad;
  PaidEvent& OnInterstitialPaidImpression = paidImpression;
  PlainEvent& OnInterstitialDisplayable = displayable;
  ConcurrentEvent<const platform::LoadAdError&> OnAdLoadFailedCompat;
  ConcurrentEvent<const platform::AdValue&> OnAdPaid;
  ConcurrentEvent<> OnAdClicked;
  ConcurrentEvent<> OnAdFullScreenContentOpened;
  ConcurrentEvent<> OnAdFullScreenContentClosed;
  ConcurrentEvent<const platform::AdError&> OnAdFullScreenContentFailed;

  void onInterstitialLoaded(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Loaded, ad); }
  void onInterstitialDisplayed(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Displayed, ad); }
  void onInterstitialOpened(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Opened, ad); }
  void onInterstitialClosed(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Closed, ad); }
  void onInterstitialClicked(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Clicked, ad); }
  void onInterstitialFailedToLoad(const std::optional<std::string>& adUnit, std::int32_t errorCode,
                                  const std::optional<std::string>& error) {
    HandleFailedToLoad(adUnit, errorCode, error);
  }
  void onInterstitialPaidImpression(const platform::JavaObjectRef& ad, const platform::JavaObjectRef& paidInfo) {
    HandlePaidImpression(ad, paidInfo);
  }
  void onInterstitialDisplayable() { HandleDisplayable(); }

 private:
  void HandlePaidImpression(const platform::JavaObjectRef& ad, const platform::JavaObjectRef& paidInfo) override;
  void AfterInfo(Suffix suffix) override;
  void AfterFailedToLoad(const std::optional<std::string>& adUnit, std::int32_t errorCode,
                         const std::optional<std::string>& error) override;
};

using NativeCallbackProxy = PrefixedCallbackProxy<NativeAdInfo, NativeAdPaidInfo>;

// The native banner's proxy.
class BNNACallback final : public NativeCallbackProxy {
 public:
  BNNACallback();

  InfoEvent& OnBNNALoaded = loaded;
  InfoEvent& OnBNNADisplayed = displayed;
  InfoEvent& OnBNNAOpened = opened;
  InfoEvent& OnBNNAClosed = closed;
  InfoEvent& OnBNNAClicked = clicked;
  FailedEvent& OnBNNAFailedToLoad = failedToLoad;
  PaidEvent& OnBNNAPaidImpression = paidImpression;
  PlainEvent& OnBNNADisplayable = displayable;

  void onBNNALoaded(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Loaded, ad); }
  void onBNNADisplayed(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Displayed, ad); }
  void onBNNAOpened(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Opened, ad); }
  void onBNNAClosed(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Closed, ad); }
  void onBNNAClicked(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Clicked, ad); }
  void onBNNAFailedToLoad(const std::optional<std::string>& adUnit, std::int32_t errorCode,
                          const std::optional<std::string>& error) {
    HandleFailedToLoad(adUnit, errorCode, error);
  }
  void onBNNAPaidImpression(const platform::JavaObjectRef& ad, const platform::JavaObjectRef& paidInfo) {
    HandlePaidImpression(ad, paidInfo);
  }
  void onBNNADisplayable() { HandleDisplayable(); }
};

// The full-screen native ad's proxy.
class FSNACallback final : public NativeCallbackProxy {
 public:
  FSNACallback();

  InfoEvent& OnFSNALoaded = loaded;
  InfoEvent& OnFSNADisplayed = displayed;
  InfoEvent& OnFSNAOpened = opened;
  InfoEvent& OnFSNAClosed = closed;
  InfoEvent& OnFSNAClicked = clicked;
  FailedEvent& OnFSNAFailedToLoad = failedToLoad;
  PaidEvent& OnFSNAPaidImpression = paidImpression;
  PlainEvent& OnFSNADisplayable = displayable;

  void onFSNALoaded(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Loaded, ad); }
  void onFSNADisplayed(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Displayed, ad); }
  void onFSNAOpened(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Opened, ad); }
  void onFSNAClosed(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Closed, ad); }
  void onFSNAClicked(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Clicked, ad); }
  void onFSNAFailedToLoad(const std::optional<std::string>& adUnit, std::int32_t errorCode,
                          const std::optional<std::string>& error) {
    HandleFailedToLoad(adUnit, errorCode, error);
  }
  void onFSNAPaidImpression(const platform::JavaObjectRef& ad, const platform::JavaObjectRef& paidInfo) {
    HandlePaidImpression(ad, paidInfo);
  }
  void onFSNADisplayable() { HandleDisplayable(); }
};

// The overlay collapsible banner's proxy; it alone has the close-button callback.
class ONACollapseReloadByTimeClickCallback final : public NativeCallbackProxy {
 public:
  ONACollapseReloadByTimeClickCallback();

  InfoEvent& OnONACollapseReloadLoaded = loaded;
  InfoEvent& OnONACollapseReloadDisplayed = displayed;
  InfoEvent& OnONACollapseReloadOpened = opened;
  InfoEvent& OnONACollapseReloadClosed = closed;
  InfoEvent& OnONACollapseReloadClickCloseButton = clickCloseButton;
  InfoEvent& OnONACollapseReloadClicked = clicked;
  FailedEvent& OnONACollapseReloadFailedToLoad = failedToLoad;
  PaidEvent& OnONACollapseReloadPaidImpression = paidImpression;
  PlainEvent& OnONACollapseReloadDisplayable = displayable;

  void onONACollapseLoaded(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Loaded, ad); }
  void onONACollapseDisplayed(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Displayed, ad); }
  void onONACollapseOpened(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Opened, ad); }
  void onONACollapseClosed(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Closed, ad); }
  void onONACollapseClickCloseButton(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::ClickCloseButton, ad); }
  void onONACollapseClicked(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Clicked, ad); }
  void onONACollapseFailedToLoad(const std::optional<std::string>& adUnit, std::int32_t errorCode,
                                 const std::optional<std::string>& error) {
    HandleFailedToLoad(adUnit, errorCode, error);
  }
  void onONACollapsePaidImpression(const platform::JavaObjectRef& ad, const platform::JavaObjectRef& paidInfo) {
    HandlePaidImpression(ad, paidInfo);
  }
  void onONACollapseDisplayable() { HandleDisplayable(); }
};

// The overlay pop-up's proxy.
class ONAPopupCallback final : public NativeCallbackProxy {
 public:
  ONAPopupCallback();

  InfoEvent& OnONAPopupLoaded = loaded;
  InfoEvent& OnONAPopupDisplayed = displayed;
  InfoEvent& OnONAPopupOpened = opened;
  InfoEvent& OnONAPopupClosed = closed;
  InfoEvent& OnONAPopupClicked = clicked;
  FailedEvent& OnONAPopupFailedToLoad = failedToLoad;
  PaidEvent& OnONAPopupPaidImpression = paidImpression;
  PlainEvent& OnONAPopupDisplayable = displayable;

  void onONAPopupLoaded(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Loaded, ad); }
  void onONAPopupDisplayed(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Displayed, ad); }
  void onONAPopupOpened(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Opened, ad); }
  void onONAPopupClosed(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Closed, ad); }
  void onONAPopupClicked(const platform::JavaObjectRef& ad) { HandleInfo(Suffix::Clicked, ad); }
  void onONAPopupFailedToLoad(const std::optional<std::string>& adUnit, std::int32_t errorCode,
                              const std::optional<std::string>& error) {
    HandleFailedToLoad(adUnit, errorCode, error);
  }
  void onONAPopupPaidImpression(const platform::JavaObjectRef& ad, const platform::JavaObjectRef& paidInfo) {
    HandlePaidImpression(ad, paidInfo);
  }
  void onONAPopupDisplayable() { HandleDisplayable(); }
};

}  // namespace tarn
