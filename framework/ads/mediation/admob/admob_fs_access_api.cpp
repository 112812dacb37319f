/*
 * Turns one template into adapters for three SDK ad kinds, choosing loader, preloader and log
 * module at compile time. On the normal path N_RequestAd only hands the loaded ad to its callback;
 * the caller must pass it to N_Bind first, because readiness, events, show and destroy all work on
 * the bound ad. On the preload path P_DequeueAd hands out an ad by key and P_Show takes that ad as
 * an argument, bound or not. The reward handler is kept by the rewarded adapter itself, so it must
 * be set before the show that uses it.
 */
#include "framework/ads/mediation/admob/admob_fs_access_api.h"

#include <type_traits>
#include <utility>

#include "engine/text/format.h"
#include "platform/sdks.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using engine::text::Format;
constexpr Layer kLayer = Layer::group;

// Any type other than the two named falls through to Interstitial, so a further ad kind needs its
// own branch here, in ModuleOf and in N_RequestAd.
template <class AdT>
constexpr platform::AdFormat FormatOf() {
  if constexpr (std::is_same_v<AdT, platform::AppOpenAd>) {
    return platform::AdFormat::AppOpen;
  } else if constexpr (std::is_same_v<AdT, platform::RewardedAd>) {
    return platform::AdFormat::Rewarded;
  } else {
    return platform::AdFormat::Interstitial;
  }
}

template <class AdT>
constexpr Module ModuleOf() {
  if constexpr (std::is_same_v<AdT, platform::AppOpenAd>) {
    return Module::admob_api_ao;
  } else if constexpr (std::is_same_v<AdT, platform::RewardedAd>) {
    return Module::admob_api_rw;
  } else {
    return Module::admob_api_fa;
  }
}

platform::IGoogleMobileAds& Sdk() { return platform::Sdks::GoogleMobileAds(); }

}  // namespace

template <class AdT>
void Admob_FSAccessAPIOf<AdT>::N_Bind(Ad instance) {
  // The cast gives null for a null ad or one of another kind, and the assignment then drops the ad
  // bound before.
  ad = std::dynamic_pointer_cast<AdT>(std::move(instance));
}

template <class AdT>
void Admob_FSAccessAPIOf<AdT>::N_RequestAd(const std::string& adUnitId, LoadCallback callback) {
  FDS::Log(kLayer, ModuleOf<AdT>(), "SDK.Load", [&adUnitId] { return "id=" + adUnitId; });
  // Bridges the SDK's typed result to the LoadCallback, which takes the base ad type. The check
  // matters because calling an empty std::function throws.
  auto typed = [callback = std::move(callback)](std::shared_ptr<AdT> loaded, const platform::LoadAdError* error) {
    if (callback) callback(std::move(loaded), error);
  };
  if constexpr (std::is_same_v<AdT, platform::AppOpenAd>) {
    Sdk().LoadAppOpenAd(adUnitId, platform::AdRequest{}, std::move(typed));
  } else if constexpr (std::is_same_v<AdT, platform::RewardedAd>) {
    Sdk().LoadRewardedAd(adUnitId, platform::AdRequest{}, std::move(typed));
  } else {
    Sdk().LoadInterstitialAd(adUnitId, platform::AdRequest{}, std::move(typed));
  }
}

template <class AdT>
bool Admob_FSAccessAPIOf<AdT>::N_GetAdReady() const {
  // Asks the ad at every call, so an ad that can no longer be shown stops being ready without any
  // update here.
  return ad && ad->CanShowAd();
}

template <class AdT>
void Admob_FSAccessAPIOf<AdT>::N_DestroyAd() {
  FDS::Log(kLayer, ModuleOf<AdT>(), "SDK.Destroy", [this] { return Format("hasAd={0}", ad != nullptr); });
  // The pointer is kept, so GetAdSource and GetResponseInfoString still ask this ad until the next
  // N_Bind.
  if (ad) ad->Destroy();
}

template <class AdT>
void Admob_FSAccessAPIOf<AdT>::N_Show() {
  FDS::Log(kLayer, ModuleOf<AdT>(), "SDK.Show", [this] { return Format("hasAd={0}", ad != nullptr); });
  if (ad) ShowAd(*ad);
}

template <class AdT>
bool Admob_FSAccessAPIOf<AdT>::P_GetAdReady(const std::string& preloadKey) const {
  return Sdk().Preloader(FormatOf<AdT>()).IsAdAvailable(preloadKey);
}

template <class AdT>
void Admob_FSAccessAPIOf<AdT>::P_DestroyAd(const std::string& preloadKey) {
  FDS::Log(kLayer, ModuleOf<AdT>(), "SDK.PreloadDestroy", [&preloadKey] { return "preloadKey=" + preloadKey; });
  // The call is logged before this test, so a request with an empty key shows in the log though no
  // preloader sees it.
  if (preloadKey.empty()) return;
  Sdk().Preloader(FormatOf<AdT>()).Destroy(preloadKey);
}

template <class AdT>
void Admob_FSAccessAPIOf<AdT>::P_Preload(const std::string& preloadKey,
                                          const platform::PreloadConfiguration& configuration,
                                          platform::AdPreloader::Preloaded onAdPreloaded,
                                          platform::AdPreloader::FailedToPreload onAdFailedToPreload,
                                          platform::AdPreloader::AdsExhausted onAdsExhausted) {
  FDS::Log(kLayer, ModuleOf<AdT>(), "SDK.Preload", [&] {
    return Format("preloadKey={0} adUnit={1} buf={2}", preloadKey, configuration.AdUnitId, configuration.BufferSize);
  });
  Sdk().Preloader(FormatOf<AdT>())
      .Preload(preloadKey, configuration, std::move(onAdPreloaded), std::move(onAdFailedToPreload),
               std::move(onAdsExhausted));
}

// Hands the ad to the caller without binding it; event handlers need an N_Bind of the same ad.
template <class AdT>
IAdmob_FSAccessAPI::Ad Admob_FSAccessAPIOf<AdT>::P_DequeueAd(const std::string& preloadKey) {
  FDS::Log(kLayer, ModuleOf<AdT>(), "SDK.Dequeue", [&preloadKey] { return "preloadKey=" + preloadKey; });
  return Sdk().Preloader(FormatOf<AdT>()).DequeueAd(preloadKey);
}

template <class AdT>
void Admob_FSAccessAPIOf<AdT>::P_Show(Ad instance) {
  // Logged first, because the cast below takes the pointer by move.
  FDS::Log(kLayer, ModuleOf<AdT>(), "SDK.ShowPreloaded",
           [&instance] { return Format("adNull={0}", instance == nullptr); });
  if (auto typed = std::dynamic_pointer_cast<AdT>(std::move(instance))) ShowAd(*typed);
}

// This and the next four subscriptions go to the ad bound at the time of the call. A later N_Bind
// does not carry them over, so they are made again for each ad.
template <class AdT>
void Admob_FSAccessAPIOf<AdT>::SubPaid(std::function<void(const platform::AdValue* value)> handler) {
  if (ad) ad->OnAdPaid.Add(std::move(handler));
}

template <class AdT>
void Admob_FSAccessAPIOf<AdT>::SubClicked(std::function<void()> handler) {
  if (ad) ad->OnAdClicked.Add(std::move(handler));
}

template <class AdT>
void Admob_FSAccessAPIOf<AdT>::SubOpened(std::function<void()> handler) {
  if (ad) ad->OnAdFullScreenContentOpened.Add(std::move(handler));
}

template <class AdT>
void Admob_FSAccessAPIOf<AdT>::SubClosed(std::function<void()> handler) {
  if (ad) ad->OnAdFullScreenContentClosed.Add(std::move(handler));
}

template <class AdT>
void Admob_FSAccessAPIOf<AdT>::SubFailed(std::function<void(const platform::AdError* error)> handler) {
  if (ad) ad->OnAdFullScreenContentFailed.Add(std::move(handler));
}

// Does nothing for kinds without a reward, which lets the group logic subscribe the same way for
// every kind.
template <class AdT>
void Admob_FSAccessAPIOf<AdT>::SubReceivedReward(std::function<void()>) {}

template <class AdT>
std::string Admob_FSAccessAPIOf<AdT>::GetResponseInfoString() const {
  return ad ? ad->GetResponseInfo().ToString() : std::string();
}

template <class AdT>
std::string Admob_FSAccessAPIOf<AdT>::GetAdSource() const {
  return ad ? ad->GetResponseInfo().GetMediationAdapterClassName() : std::string();
}

template <class AdT>
void Admob_FSAccessAPIOf<AdT>::ShowAd(AdT& target) {
  // The rewarded branch is needed although Admob_RWAccessAPI overrides this method: the explicit
  // instantiation below compiles this body for RewardedAd too, whose Show takes a reward handler.
  if constexpr (std::is_same_v<AdT, platform::RewardedAd>) {
    target.Show(nullptr);
  } else {
    target.Show();
  }
}

// The member definitions are visible only in this source file and the header declares these
// instantiations extern, so each kind has to be instantiated here to link.
template class Admob_FSAccessAPIOf<platform::AppOpenAd>;
template class Admob_FSAccessAPIOf<platform::InterstitialAd>;
template class Admob_FSAccessAPIOf<platform::RewardedAd>;

void Admob_RWAccessAPI::SubReceivedReward(std::function<void()> handler) {
  // Replaces the previous handler: a reward reaches only the ad bound last before its show.
  userRewardEarnedCallback = [handler = std::move(handler)](const platform::Reward*) {
    if (handler) handler();
  };
}

// Reached from both N_Show and P_Show through the virtual call, so bound and dequeued ads use the
// same handler.
void Admob_RWAccessAPI::ShowAd(platform::RewardedAd& target) { target.Show(userRewardEarnedCallback); }

}  // namespace tarn
