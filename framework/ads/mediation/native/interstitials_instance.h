#pragma once
// A native interstitial driven through its own instance, over the plain interstitial bridge wrapper:
// cleaned unit ids, a default preload buffer size and a default immersive-mode flag, and the bridge's
// callbacks as the same events the full-screen instance raises. It also passes on the wrapper's
// AdMob-shaped compatibility events. The native groups use the full-screen instance instead.
//
// Threads: as the full-screen instance; the events come on the Java side's callback thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ads/bridge/interstitial_wrappers.h"
#include "framework/ads/mediation/native/fs_instance.h"

namespace tarn {

// The plain native interstitial of one or more units.
class InterstitialsInstance {
 public:
  using Events = FSInstance::Events;

  // A blank id gives no unit at all.
  InterstitialsInstance(const std::string& id, bool autoReload, std::int32_t preloadBufferSize, bool immersiveMode);
  // The ids are cleaned (blanks and repeats dropped, trimmed); the buffer size is at least 1.
  InterstitialsInstance(const std::vector<std::string>& ids, bool autoReload, std::int32_t preloadBufferSize,
                        bool immersiveMode);
  ~InterstitialsInstance();
  InterstitialsInstance(const InterstitialsInstance&) = delete;
  InterstitialsInstance& operator=(const InterstitialsInstance&) = delete;

  // Empty without a wrapper.
  std::string Alias() const;
  bool IsReady() const;
  void LoadAd();
  // Sends the size as it comes.
  void LoadAd(std::int32_t customPreloadBufferSize);
  void ShowAd();
  void ShowAd(bool customImmersiveMode);
  void DestroyAd();

  Events& events() const;
  // The wrapper's AdMob-shaped events, which subscribers take directly.
  ConcurrentEvent<const platform::LoadAdError&>& OnAdLoadFailedCompat() { return interstitial_->OnAdLoadFailedCompat(); }
  ConcurrentEvent<const platform::AdValue&>& OnAdPaid() { return interstitial_->OnAdPaid(); }
  ConcurrentEvent<>& OnAdClickedCompat() { return interstitial_->OnAdClicked(); }
  ConcurrentEvent<>& OnAdFullScreenContentOpened() { return interstitial_->OnAdFullScreenContentOpened(); }
  ConcurrentEvent<>& OnAdFullScreenContentClosed() { return interstitial_->OnAdFullScreenContentClosed(); }
  ConcurrentEvent<const platform::AdError&>& OnAdFullScreenContentFailed() {
    return interstitial_->OnAdFullScreenContentFailed();
  }
  bool immersiveMode() const { return immersiveMode_; }
  std::int32_t preloadBufferSize() const { return preloadBufferSize_; }

 private:
  struct Shared;

  std::unique_ptr<InterstitialAdInstance> interstitial_;
  bool immersiveMode_;
  std::int32_t preloadBufferSize_;
  std::shared_ptr<Shared> shared_;
  std::unique_ptr<engine::SubscriptionBag> subscriptions_;
};

}  // namespace tarn
