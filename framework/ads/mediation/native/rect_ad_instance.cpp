/*
 * Runs one native ad in one of three formats, banner, popup or collapse, behind a common set of
 * calls and events. The constructor chosen and its isPU flag decide which wrapper is created; Wire
 * then connects that wrapper's callbacks to the shared events. Later calls test the wrapper
 * pointers and act on the one that is set. A load also records the ad's source texts, which the
 * popup's layout choice and the adapter and source getters read later.
 */
#include "framework/ads/mediation/native/rect_ad_instance.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/core/delegate.h"
#include "framework/ads/bridge/native_wrappers.h"
#include "framework/ads/bridge/text_lists.h"
#include "framework/ads/mediation/native/native_event_mapping.h"

namespace tarn {

// Held by shared pointer so that the handlers can use it without the instance. The load handler
// writes the source on the callback thread, while the getters and GetPuLayout read it from the
// caller's thread.
struct RectAdInstance::Shared {
  Events events;
  LoadedAdSource source;
};

// Exactly one wrapper, by the format; the handlers are declared last so they go first.
struct RectAdInstance::Bridge {
  std::unique_ptr<BNNAInstance> bnnaInstance;
  std::unique_ptr<ONAPopupInstace> popupInstance;
  std::unique_ptr<ONACollapseReloadByTimeClickInstance> collapInstance;
  engine::SubscriptionBag subscriptions;
};

std::vector<std::string> RectAdInstance::NormalizeIds(const std::vector<std::string>& ids) {
  return CleanTextList(ids, true);
}

// The fallback goes in first, so it leads the list unless it is blank. A fallback "a" with layouts
// "b" and " " gives "a", "b".
std::vector<std::string> RectAdInstance::NormalizeLayouts(const std::string& fallback,
                                                          const std::vector<std::string>& layouts) {
  std::vector<std::string> all;
  all.reserve(layouts.size() + 1);
  all.push_back(fallback);
  all.insert(all.end(), layouts.begin(), layouts.end());
  return CleanTextList(all, true);
}

// Builds a banner or a popup. The layout list is made from layout_ because the parameter has
// already been moved from, so layout_ must stay declared before layouts_. A timeCountdown of -5 is
// stored as 0, while timeShow and reloadTime are stored as they come.
RectAdInstance::RectAdInstance(const std::vector<std::string>& ids, std::string layout,
                               const std::vector<std::string>& layouts, std::vector<AdSourceLayout> adSourceLayouts,
                               std::int32_t timeShow, std::int32_t reloadTime, bool isPU, bool autoReload,
                               bool isActiveCtrController, float forceClickRate, std::int32_t timeCountdown)
    : ids_(NormalizeIds(ids)),
      layout_(std::move(layout)),
      layouts_(NormalizeLayouts(layout_, layouts)),
      adSourceLayouts_(std::move(adSourceLayouts)),
      reloadTime_(reloadTime),
      timeCountdown_(std::max(0, timeCountdown)),
      timeShow_(timeShow),
      format_(isPU ? E_Format::PopUp : E_Format::Banner),
      isActiveCtrController_(isActiveCtrController),
      forceClickRate_(forceClickRate),
      shared_(std::make_shared<Shared>()),
      bridge_(std::make_unique<Bridge>()) {
  if (isPU) {
    bridge_->popupInstance = std::make_unique<ONAPopupInstace>(AndroidNAConfig(ids_, autoReload));
  } else {
    // A banner always reloads by itself; the autoReload argument plays no part.
    bridge_->bnnaInstance = std::make_unique<BNNAInstance>(ids_);
  }
  // Must follow the creation of the wrapper: Wire picks its branch by the pointer that is set and
  // would subscribe to nothing before that.
  Wire();
}

RectAdInstance::RectAdInstance(const std::string& id, std::string layout, const std::vector<std::string>& layouts,
                               std::int32_t timeClose, std::int32_t reloadByClick, std::int32_t reloadByHiddenTime,
                               bool enableHiddenReload)
    : ids_(NormalizeIds({id})),
      layout_(std::move(layout)),
      layouts_(NormalizeLayouts(layout_, layouts)),
      cl_timeClose_(timeClose),
      cl_enableHiddenReload_(enableHiddenReload),
      cl_reloadByClick_(reloadByClick),
      cl_reloadByHiddenTime_(reloadByHiddenTime),
      format_(E_Format::Collap),
      shared_(std::make_shared<Shared>()),
      bridge_(std::make_unique<Bridge>()) {
  // The flag that a popup takes from its autoReload argument is fixed to true for a collapse ad.
  bridge_->collapInstance = std::make_unique<ONACollapseReloadByTimeClickInstance>(AndroidNAConfig(ids_, true));
  Wire();
}

// Defined here because Bridge is a complete type only in this file, and destroying the bridge
// needs its full definition.
RectAdInstance::~RectAdInstance() = default;

void RectAdInstance::Wire() {
  // The handlers hold the shared state only: the instance may be gone when a late callback comes.
  const std::shared_ptr<Shared>& shared = shared_;
  const auto ref = [&shared](const auto& event) { return EventRefOf(shared, event); };
  // Only a load changes the recorded source.
  const std::function<void(const NativeAdInfo&)> noteLoaded = [shared](const NativeAdInfo& info) {
    // The three texts are stored as one value, so a reader never gets the source of one ad with
    // the adapter of another.
    shared->source.Store(SourceOf(info));
  };
  Events& e = shared->events;
  engine::SubscriptionBag& subs = bridge_->subscriptions;
  if (BNNAInstance* w = bridge_->bnnaInstance.get()) {
    // The note runs before the check for listeners, so the source is recorded even if nobody
    // subscribed. A subscriber to the loaded event therefore already finds the new source in
    // LoadedSource().
    subs += ForwardInfo<NativeAdInfo>(w->OnBannerLoaded(), ref(e.OnAdLoadedEvent), noteLoaded);
    subs += ForwardFailed(w->OnBannerFailedToLoad(), ref(e.OnAdLoadFailedEvent));
    subs += ForwardInfo<NativeAdInfo>(w->OnBannerClicked(), ref(e.OnAdClicked));
    subs += ForwardPaid<NativeAdInfo, NativeAdPaidInfo>(w->OnBannerPaidImpression(), ref(e.OnPaidAdImpressionEvent));
    subs += ForwardInfo<NativeAdInfo>(w->OnBannerDisplayed(), ref(e.OnAdDisplayedEvent));
    subs += ForwardInfo<NativeAdInfo>(w->OnBannerClosed(), ref(e.OnAdClosedEvent));
    subs += ForwardInfo<NativeAdInfo>(w->OnBannerOpened(), ref(e.OnAdOpenedEvent));
    subs += ForwardPlain(w->OnBannerDisplayable(), ref(e.OnAdDisplayableEvent));
  } else if (ONAPopupInstace* w = bridge_->popupInstance.get()) {
    subs += ForwardInfo<NativeAdInfo>(w->OnONAPopupLoaded(), ref(e.OnAdLoadedEvent), noteLoaded);
    subs += ForwardFailed(w->OnONAPopupFailedToload(), ref(e.OnAdLoadFailedEvent));
    subs += ForwardInfo<NativeAdInfo>(w->OnONAPopupClicked(), ref(e.OnAdClicked));
    subs += ForwardPaid<NativeAdInfo, NativeAdPaidInfo>(w->OnONAPopupPaidImpression(), ref(e.OnPaidAdImpressionEvent));
    subs += ForwardInfo<NativeAdInfo>(w->OnONAPopupDisplayed(), ref(e.OnAdDisplayedEvent));
    subs += ForwardInfo<NativeAdInfo>(w->OnONAPopupClosed(), ref(e.OnAdClosedEvent));
    subs += ForwardInfo<NativeAdInfo>(w->OnONAPopupOpened(), ref(e.OnAdOpenedEvent));
    subs += ForwardPlain(w->OnONAPopupDisplayable(), ref(e.OnAdDisplayableEvent));
  } else if (ONACollapseReloadByTimeClickInstance* w = bridge_->collapInstance.get()) {
    subs += ForwardInfo<NativeAdInfo>(w->OnCollapseReloadLoaded(), ref(e.OnAdLoadedEvent), noteLoaded);
    subs += ForwardFailed(w->OnCollapseReloadFailedToLoad(), ref(e.OnAdLoadFailedEvent));
    subs += ForwardInfo<NativeAdInfo>(w->OnCollapseReloadClicked(), ref(e.OnAdClicked));
    subs += ForwardPaid<NativeAdInfo, NativeAdPaidInfo>(w->OnCollapseReloadPaidImpression(),
                                                        ref(e.OnPaidAdImpressionEvent));
    subs += ForwardInfo<NativeAdInfo>(w->OnCollapseReloadDisplayed(), ref(e.OnAdDisplayedEvent));
    subs += ForwardInfo<NativeAdInfo>(w->OnCollapseReloadClosed(), ref(e.OnAdClosedEvent));
    // Only the collapse wrapper feeds this event; banner and popup instances never raise it from
    // here. It is separate from the closed event above.
    subs += ForwardInfo<NativeAdInfo>(w->OnAdClickCloseButton(), ref(e.OnAdClickCloseButtonEvent));
    subs += ForwardInfo<NativeAdInfo>(w->OnCollapseReloadOpened(), ref(e.OnAdOpenedEvent));
    subs += ForwardPlain(w->OnCollapseReloadDisplayable(), ref(e.OnAdDisplayableEvent));
  }
}

RectAdInstance::Events& RectAdInstance::events() const { return shared_->events; }

// Shares ownership of the whole shared block while pointing at the events, so a holder can go on
// using them after the instance is destroyed. The reference from events() gives no such hold.
std::shared_ptr<RectAdInstance::Events> RectAdInstance::EventsHandle() const {
  return std::shared_ptr<Events>(shared_, &shared_->events);
}

// Returns a copy, which a later load on the callback thread does not change.
LoadedAdSourceTexts RectAdInstance::LoadedSource() const { return shared_->source.Load(); }

void RectAdInstance::LoadAd() {
  if (bridge_->bnnaInstance) bridge_->bnnaInstance->LoadAd();
  if (bridge_->popupInstance) bridge_->popupInstance->PreloadAll();
  if (bridge_->collapInstance) bridge_->collapInstance->PreloadAll();
}

void RectAdInstance::LoadAd(const std::string& adUnitId) {
  // An id of blanks only, such as "  ", cleans to an empty list and loads all units instead of
  // one.
  if (CleanTextList({adUnitId}, false).empty()) return LoadAd();
  if (bridge_->bnnaInstance) bridge_->bnnaInstance->LoadAd(adUnitId);
  if (bridge_->popupInstance) bridge_->popupInstance->PreloadOne(adUnitId);
  if (bridge_->collapInstance) bridge_->collapInstance->PreloadOne(adUnitId);
}

// Picks the popup's layout by the source id of the last recorded load. The first matching entry
// wins: with entries X for "1" and Y for "1" and "2", source "1" gives X and "2" gives Y. An
// absent or unlisted id gives the default layout.
std::string RectAdInstance::GetPuLayout() const {
  const std::optional<std::string> sourceId = shared_->source.Load().adSourceId;
  if (sourceId) {
    for (const AdSourceLayout& entry : adSourceLayouts_) {
      const std::vector<std::string>& sources = entry.AdSources();
      if (std::find(sources.begin(), sources.end(), *sourceId) != sources.end()) return entry.Layout();
    }
  }
  return layout_;
}

// A banner receives the whole layout list, a popup one layout and a collapse ad the default
// layout. The popup's layout is chosen at this moment, so it follows the latest load and not the
// one current at construction.
void RectAdInstance::ShowAd() {
  if (bridge_->bnnaInstance) bridge_->bnnaInstance->ShowAd(layouts_, reloadTime_, timeCountdown_);
  if (bridge_->popupInstance)
    bridge_->popupInstance->ShowManualClose(GetPuLayout(), timeShow_, reloadTime_, pu_xDp_, pu_yDp_, pu_w_, pu_h_);
  if (bridge_->collapInstance)
    bridge_->collapInstance->ShowCollapseReloadAuto(layout_, cl_timeClose_, cl_reloadByHiddenTime_,
                                                    cl_enableHiddenReload_, cl_reloadByClick_);
}

void RectAdInstance::HideAd() {
  if (bridge_->bnnaInstance) bridge_->bnnaInstance->HideAd();
  if (bridge_->popupInstance) bridge_->popupInstance->Hide();
  if (bridge_->collapInstance) bridge_->collapInstance->Hide();
}

// Only the popup has a close of its own; for the other two formats closing means hiding.
void RectAdInstance::CloseAd() {
  if (bridge_->popupInstance) return bridge_->popupInstance->Close();
  HideAd();
}

// Acts on banner and collapse ads; a popup is left as it is.
void RectAdInstance::StopAd() {
  if (bridge_->bnnaInstance) bridge_->bnnaInstance->StopAd();
  if (bridge_->collapInstance) bridge_->collapInstance->Stop();
}

// Expanding exists for banners only. The other formats return false without a bridge call.
bool RectAdInstance::ExpandAd(bool enableClick) {
  return bridge_->bnnaInstance && bridge_->bnnaInstance->ExpandAd(enableClick);
}

// The wrapper, its subscriptions and the recorded source all stay, so the getters can still report
// the last loaded ad afterwards.
void RectAdInstance::DestroyAd() {
  if (bridge_->bnnaInstance) bridge_->bnnaInstance->DestroyAd();
  if (bridge_->popupInstance) bridge_->popupInstance->Clear();
  if (bridge_->collapInstance) bridge_->collapInstance->Clear();
}

bool RectAdInstance::IsReady() const {
  if (bridge_->bnnaInstance) return bridge_->bnnaInstance->IsReady();
  if (bridge_->popupInstance) return bridge_->popupInstance->IsReady();
  if (bridge_->collapInstance) return bridge_->collapInstance->IsReady();
  return false;
}

// Only stores the values; a popup already on screen is not moved by this call, and the next ShowAd
// sends them. Other formats ignore the call.
void RectAdInstance::PU_UpdatePos(float xDp, float yDp, float w, float h) {
  if (format_ != E_Format::PopUp) return;
  pu_xDp_ = xDp;
  pu_yDp_ = yDp;
  pu_w_ = w;
  pu_h_ = h;
}

std::string RectAdInstance::GetLatestNativeMediationAdapter() const {
  std::optional<std::string> fromBridge;
  if (bridge_->bnnaInstance) fromBridge = bridge_->bnnaInstance->GetLatestNativeMediationAdapter();
  if (bridge_->popupInstance) fromBridge = bridge_->popupInstance->GetLatestNativeMediationAdapter();
  if (bridge_->collapInstance) fromBridge = bridge_->collapInstance->GetLatestNativeMediationAdapter();
  // The wrapper's answer comes first. If it is absent or empty, the adapter recorded at the last
  // load is used, and an empty text if that is absent too.
  if (fromBridge && !fromBridge->empty()) return *fromBridge;
  return shared_->source.Load().mediationAdapter.value_or(std::string());
}

// Reads the recorded load only, without asking the wrapper, and gives an empty text when no source
// is known.
std::string RectAdInstance::GetLatestNativeAdSource() const {
  return shared_->source.Load().adSource.value_or(std::string());
}

}  // namespace tarn
