/*
 * Drives one interstitial wrapper and raises its callbacks again as the instance's own events. The
 * constructor cleans the ids, creates the wrapper, then subscribes a forwarding handler for each
 * callback it passes on. Load, show and destroy calls go straight to the wrapper, and the buffer
 * size and immersive flag kept from construction fill in when the caller gives none.
 */
#include "framework/ads/mediation/native/interstitials_instance.h"

#include <algorithm>
#include <utility>

#include "framework/ads/bridge/interstitial_wrappers.h"
#include "framework/ads/bridge/text_lists.h"
#include "framework/ads/mediation/native/native_event_mapping.h"

namespace tarn {

struct InterstitialsInstance::Shared {
  Events events;
};

InterstitialsInstance::InterstitialsInstance(const std::string& id, bool autoReload, std::int32_t preloadBufferSize,
                                             bool immersiveMode)
    : InterstitialsInstance(CleanTextList({id}, true), autoReload, preloadBufferSize, immersiveMode) {}

InterstitialsInstance::InterstitialsInstance(const std::vector<std::string>& ids, bool autoReload,
                                             std::int32_t preloadBufferSize, bool immersiveMode)
    : immersiveMode_(immersiveMode),
      preloadBufferSize_(std::max(1, preloadBufferSize)),
      shared_(std::make_shared<Shared>()),
      subscriptions_(std::make_unique<engine::SubscriptionBag>()) {
  // Uses the clamped member, not the raw argument: a preloadBufferSize of -2 reaches the config as
  // 1. Ids from the single-id constructor are cleaned a second time here, which changes nothing.
  interstitial_ = std::make_unique<InterstitialAdInstance>(InterstitialAdInstance::InterstitialConfig(
      CleanTextList(ids, true), autoReload, preloadBufferSize_));

  // The handlers hold the shared state only: the instance may be gone when a late callback comes.
  const std::shared_ptr<Shared>& shared = shared_;
  // Generic because the events differ in signature. It borrows the local shared pointer, but each
  // reference it returns owns a share of its own, so the handlers can outlast this constructor.
  const auto ref = [&shared](const auto& event) { return EventRefOf(shared, event); };
  Events& e = shared->events;
  InterstitialAdInstance& w = *interstitial_;
  engine::SubscriptionBag& subs = *subscriptions_;
  subs += ForwardInfo<InterstitialInfo>(w.OnInterstitialLoaded(), ref(e.OnAdLoadedEvent));
  subs += ForwardFailed(w.OnInterstitialFailedToLoad(), ref(e.OnAdLoadFailedEvent));
  subs += ForwardInfo<InterstitialInfo>(w.OnInterstitialDisplayed(), ref(e.OnAdDisplayedEvent));
  subs += ForwardInfo<InterstitialInfo>(w.OnInterstitialClicked(), ref(e.OnAdClicked));
  subs += ForwardPaid<InterstitialInfo, InterstitialPaidInfo>(w.OnInterstitialPaidImpression(),
                                                              ref(e.OnPaidAdImpressionEvent));
  // The wrapper's close comes out as the hidden event here, not as a closed event.
  subs += ForwardInfo<InterstitialInfo>(w.OnInterstitialClosed(), ref(e.OnAdHiddenEvent));
  subs += ForwardInfo<InterstitialInfo>(w.OnInterstitialOpened(), ref(e.OnAdOpenedEvent));
  subs += ForwardPlain(w.OnInterstitialDisplayable(), ref(e.OnAdDisplayableEvent));
}

InterstitialsInstance::~InterstitialsInstance() {
  // The handlers go before the wrapper they listen to.
  subscriptions_.reset();
}

// The reference stays valid only while the shared block lives, so a caller must not keep it past
// the instance.
InterstitialsInstance::Events& InterstitialsInstance::events() const { return shared_->events; }

std::string InterstitialsInstance::Alias() const { return interstitial_ ? interstitial_->Alias() : std::string(); }

bool InterstitialsInstance::IsReady() const { return interstitial_ && interstitial_->IsReady(); }

void InterstitialsInstance::LoadAd() {
  if (interstitial_) interstitial_->Load(preloadBufferSize_);
}

// The size serves this call alone; the next LoadAd() goes back to the stored default.
void InterstitialsInstance::LoadAd(std::int32_t customPreloadBufferSize) {
  if (interstitial_) interstitial_->Load(customPreloadBufferSize);
}

void InterstitialsInstance::ShowAd() {
  if (interstitial_) interstitial_->Show(immersiveMode_);
}

void InterstitialsInstance::ShowAd(bool customImmersiveMode) {
  if (interstitial_) interstitial_->Show(customImmersiveMode);
}

// Clears through the wrapper but keeps the wrapper object and the subscriptions.
void InterstitialsInstance::DestroyAd() {
  if (interstitial_) interstitial_->Clear();
}

}  // namespace tarn
