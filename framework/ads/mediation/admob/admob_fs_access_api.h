#pragma once
// The AdMob full-screen access adapters: one interface over the SDK's app-open, interstitial and
// rewarded ads and their preloaders, so one group controller serves all three formats.
//
// An adapter holds at most one bound ad (the normal path) and forwards preloader calls by preload key
// (the preload path). It logs its SDK calls and does nothing else: it keeps no loading or showing
// state, never throws on a missing ad, and never re-posts the handlers it registers (they run on the
// SDK's thread; the group logic re-posts them). Called on the main thread.

#include <functional>
#include <memory>
#include <string>

#include "framework/diagnostics/net_flow_debug_system.h"
#include "platform/admob/google_mobile_ads.h"

namespace tarn {

// What the AdMob full-screen group logic asks of an SDK ad kind.
class IAdmob_FSAccessAPI {
 public:
  using Ad = std::shared_ptr<platform::FullScreenAd>;
  // Runs on the SDK's thread; the error is the SDK's and dies when the callback returns.
  using LoadCallback = std::function<void(Ad ad, const platform::LoadAdError* error)>;

  virtual ~IAdmob_FSAccessAPI() = default;

  // Binds the ad when it is of the adapter's kind, else binds nothing.
  virtual void N_Bind(Ad ad) = 0;
  // Starts one load with a new, empty request.
  virtual void N_RequestAd(const std::string& adUnitId, LoadCallback callback) = 0;
  virtual bool N_GetAdReady() const = 0;
  // Destroys the bound ad; the binding stays (and is no longer ready).
  virtual void N_DestroyAd() = 0;
  virtual void N_Show() = 0;

  virtual bool P_GetAdReady(const std::string& preloadKey) const = 0;
  // Nothing for an empty key.
  virtual void P_DestroyAd(const std::string& preloadKey) = 0;
  virtual void P_Preload(const std::string& preloadKey, const platform::PreloadConfiguration& configuration,
                         platform::AdPreloader::Preloaded onAdPreloaded,
                         platform::AdPreloader::FailedToPreload onAdFailedToPreload,
                         platform::AdPreloader::AdsExhausted onAdsExhausted) = 0;
  virtual Ad P_DequeueAd(const std::string& preloadKey) = 0;
  // Shows the ad when it is of the adapter's kind; anything else is ignored.
  virtual void P_Show(Ad ad) = 0;

  // Handlers on the bound ad's events (nothing without a bound ad).
  virtual void SubPaid(std::function<void(const platform::AdValue* value)> handler) = 0;
  virtual void SubClicked(std::function<void()> handler) = 0;
  virtual void SubOpened(std::function<void()> handler) = 0;
  virtual void SubClosed(std::function<void()> handler) = 0;
  virtual void SubFailed(std::function<void(const platform::AdError* error)> handler) = 0;
  // Rewarded only: the handler of the next reward earned.
  virtual void SubReceivedReward(std::function<void()> handler) = 0;

  // The bound ad's response info as text, or "" without one.
  virtual std::string GetResponseInfoString() const = 0;
  // The bound ad's mediation adapter class name, or "" without one.
  virtual std::string GetAdSource() const = 0;
};

// The adapter shape shared by the three kinds; AdT is the SDK's ad class of the kind.
template <class AdT>
class Admob_FSAccessAPIOf : public IAdmob_FSAccessAPI {
 public:
  void N_Bind(Ad ad) override;
  void N_RequestAd(const std::string& adUnitId, LoadCallback callback) override;
  bool N_GetAdReady() const override;
  void N_DestroyAd() override;
  void N_Show() override;
  bool P_GetAdReady(const std::string& preloadKey) const override;
  void P_DestroyAd(const std::string& preloadKey) override;
  void P_Preload(const std::string& preloadKey, const platform::PreloadConfiguration& configuration,
                 platform::AdPreloader::Preloaded onAdPreloaded, platform::AdPreloader::FailedToPreload onAdFailedToPreload,
                 platform::AdPreloader::AdsExhausted onAdsExhausted) override;
  Ad P_DequeueAd(const std::string& preloadKey) override;
  void P_Show(Ad ad) override;
  void SubPaid(std::function<void(const platform::AdValue* value)> handler) override;
  void SubClicked(std::function<void()> handler) override;
  void SubOpened(std::function<void()> handler) override;
  void SubClosed(std::function<void()> handler) override;
  void SubFailed(std::function<void(const platform::AdError* error)> handler) override;
  void SubReceivedReward(std::function<void()> handler) override;
  std::string GetResponseInfoString() const override;
  std::string GetAdSource() const override;

  // The bound ad, for the debug console and tests.
  const std::shared_ptr<AdT>& BoundAd() const { return ad; }

 protected:
  // Shows one ad of the kind; the rewarded adapter passes its reward handler.
  virtual void ShowAd(AdT& target);

  std::shared_ptr<AdT> ad;
};

// App-open ads.
class Admob_AOAccessAPI final : public Admob_FSAccessAPIOf<platform::AppOpenAd> {};

// Interstitial ads.
class Admob_FAAccessAPI final : public Admob_FSAccessAPIOf<platform::InterstitialAd> {};

// Rewarded ads: every show passes the reward handler of the ad bound last before it.
class Admob_RWAccessAPI final : public Admob_FSAccessAPIOf<platform::RewardedAd> {
 public:
  void SubReceivedReward(std::function<void()> handler) override;

 protected:
  void ShowAd(platform::RewardedAd& target) override;

 private:
  std::function<void(const platform::Reward*)> userRewardEarnedCallback;
};

extern template class Admob_FSAccessAPIOf<platform::AppOpenAd>;
extern template class Admob_FSAccessAPIOf<platform::InterstitialAd>;
extern template class Admob_FSAccessAPIOf<platform::RewardedAd>;

}  // namespace tarn
