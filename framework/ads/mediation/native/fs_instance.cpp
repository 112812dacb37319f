/*
 * Drives one native full-screen ad through its bridge wrapper. Callbacks record the ad's source in
 * the shared state and raise the instance's events; ShowAd later reads that source, picks a pool
 * of layouts, draws one and sends it. The shared state is owned jointly by the instance and the
 * handlers, while the pools belong to the instance alone and are changed without a lock, so shows
 * must stay on one thread.
 */
#include "framework/ads/mediation/native/fs_instance.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/text/format.h"
#include "framework/ads/bridge/native_wrappers.h"
#include "framework/ads/mediation/native/native_event_mapping.h"
#include "framework/common/master.h"

namespace tarn {

struct FSInstance::Shared {
  Events events;
  LoadedAdSource source;
};

struct FSInstance::Bridge {
  explicit Bridge(const std::vector<std::string>& ids) : fsna(AndroidNAConfig(ids, true)) {}
  FSNAInstance fsna;
  // Declared last: the handlers go before the wrapper.
  engine::SubscriptionBag subscriptions;
};

namespace {

// The layouts are copied twice: one copy stays whole for refills, the other is used up by the
// draws, so the first cycle starts full.
AdGroupEntry MakePool(std::optional<std::vector<std::string>> adSourceIds, const std::vector<LayoutConfig>& layouts) {
  return AdGroupEntry{std::move(adSourceIds), layouts, layouts};
}

// Seconds truncated toward zero; a configured time that is no number or out of range gives 0.
std::int32_t WholeSeconds(float seconds) {
  // Casting a float that does not fit is undefined behaviour, hence the check first. The bound is
  // the largest float below 2^31 and is itself refused; 7.9 gives 7 and -2.5 gives -2.
  if (!std::isfinite(seconds) || std::fabs(seconds) >= 2147483520.f) return 0;
  return static_cast<std::int32_t>(seconds);
}

}  // namespace

// Members are initialized in declaration order: id_ copies the first unit before ids_ takes the
// list by move. Declaring ids_ first would leave id_ empty.
FSInstance::FSInstance(std::vector<std::string> ids, const std::optional<LayoutGroupConfig>& layoutGroup,
                       bool pauseGameplay, bool enableAdComeback, std::string orientation)
    : id_(ids.empty() ? std::string() : ids.front()),
      ids_(std::move(ids)),
      pauseGameplay_(pauseGameplay),
      enableAdComeback_(enableAdComeback),
      orientation_(orientation.empty() ? Master::GetOrientationString() : std::move(orientation)),
      shared_(std::make_shared<Shared>()) {
  adGroupDefault_ = MakePool(std::nullopt, layoutGroup ? layoutGroup->Layouts() : std::vector<LayoutConfig>());
  if (layoutGroup) {
    // The configured order is kept because ChoosePool stops at the first group that lists a
    // source.
    for (const AdSourceGroup& group : layoutGroup->AdSourceGroups())
      adGroups_.push_back(MakePool(group.AdSourceIds(), group.Layouts()));
  }
  // Built from ids_, since the ids parameter has been moved from by now.
  bridge_ = std::make_unique<Bridge>(ids_);

  // The handlers hold the shared state only: the instance may be gone when a late callback comes.
  const std::shared_ptr<Shared>& shared = shared_;
  // Capturing by reference is fine here as ref is used within the constructor only; note below
  // outlives it and therefore holds its own shared_ptr.
  const auto ref = [&shared](const auto& event) { return EventRefOf(shared, event); };
  const std::function<void(const NativeAdInfo&)> note = [shared](const NativeAdInfo& info) {
    shared->source.Store(SourceOf(info));
  };
  FSNAInstance& fsna = bridge_->fsna;
  Events& e = shared->events;
  engine::SubscriptionBag& subs = bridge_->subscriptions;
  // Subscribing in the constructor means the handlers are in place before a caller can start a
  // load. The failed and displayable callbacks get no note, so they leave the recorded source as
  // it was.
  subs += ForwardInfo<NativeAdInfo>(fsna.OnFSNALoaded(), ref(e.OnAdLoadedEvent), note);
  subs += ForwardFailed(fsna.OnFSNAFailedToLoad(), ref(e.OnAdLoadFailedEvent));
  subs += ForwardInfo<NativeAdInfo>(fsna.OnFSNADisplayed(), ref(e.OnAdDisplayedEvent), note);
  subs += ForwardInfo<NativeAdInfo>(fsna.OnFSNAClicked(), ref(e.OnAdClicked), note);
  subs += ForwardPaid<NativeAdInfo, NativeAdPaidInfo>(fsna.OnFSNAPaidImpression(), ref(e.OnPaidAdImpressionEvent), note);
  subs += ForwardInfo<NativeAdInfo>(fsna.OnFSNAClosed(), ref(e.OnAdHiddenEvent), note);
  subs += ForwardInfo<NativeAdInfo>(fsna.OnFSNAOpened(), ref(e.OnAdOpenedEvent), note);
  subs += ForwardPlain(fsna.OnFSNADisplayable(), ref(e.OnAdDisplayableEvent));
}

// Defined here because Bridge must be a complete type when its unique_ptr deletes it. bridge_ is
// the last member, so it goes first, while shared_ still exists.
FSInstance::~FSInstance() = default;

FSInstance::Events& FSInstance::events() const { return shared_->events; }

std::shared_ptr<FSInstance::Events> FSInstance::EventsHandle() const {
  // The pointer aims at the events but shares ownership of the whole Shared object.
  return std::shared_ptr<Events>(shared_, &shared_->events);
}

LoadedAdSourceTexts FSInstance::LoadedSource() const { return shared_->source.Load(); }

std::string FSInstance::Alias() const { return bridge_ ? bridge_->fsna.Alias() : std::string(); }

void FSInstance::LoadAd() {
  if (bridge_) bridge_->fsna.PreloadAll();
}

bool FSInstance::IsReady() const { return bridge_ && bridge_->fsna.IsReady(); }

AdGroupEntry* FSInstance::ChoosePool(const std::optional<std::string>& adSourceId) {
  AdGroupEntry* pool = &adGroupDefault_;
  if (adSourceId && !adSourceId->empty()) {
    for (AdGroupEntry& group : adGroups_) {
      // The conditional yields a temporary whose life the reference extends; a group without ids
      // counts as an empty list.
      const std::vector<std::string>& sources = group.adSourceIds ? *group.adSourceIds : std::vector<std::string>();
      if (std::find(sources.begin(), sources.end(), *adSourceId) != sources.end()) {
        pool = &group;
        break;
      }
    }
  }
  // A source group configured without layouts would leave nothing to draw: its ads take the defaults.
  if (pool->layouts.empty()) pool = &adGroupDefault_;
  return pool->layouts.empty() ? nullptr : pool;
}

bool FSInstance::ShowAd() {
  if (!bridge_) return false;
  // One copy serves both the choice of pool and the log, so a callback arriving in between cannot
  // make them disagree.
  const LoadedAdSourceTexts source = shared_->source.Load();
  AdGroupEntry* pool = ChoosePool(source.adSourceId);
  if (pool == nullptr) {
    engine::Debug::LogWarning(engine::text::Format("AdChecker > {0} > no layout configured -> show not sent",
                                                   bridge_->fsna.Alias()));
    return false;
  }
  // Refilled at the next show, not when the last layout is drawn. With A, B, C the fourth show
  // refills and leaves two, and it may repeat the layout of the third.
  if (pool->runtimeLayouts.empty()) pool->runtimeLayouts = pool->layouts;
  const int index = engine::Random::Range(0, static_cast<int>(pool->runtimeLayouts.size()));
  // Copied out before the erase, which would shift another layout into this slot or end the list
  // there.
  const LayoutConfig drawn = pool->runtimeLayouts[static_cast<std::size_t>(index)];
  pool->runtimeLayouts.erase(pool->runtimeLayouts.begin() + index);
  engine::Debug::Log(engine::text::Format("AdChecker > {0} > {1} > {2} > {3} > {4}", bridge_->fsna.Alias(),
                                          source.mediationAdapter.value_or(""), drawn.layoutTime,
                                          source.adSource.value_or(""), source.adSourceId.value_or("")));
  bridge_->fsna.ShowSingleWithPauseOption({drawn.layout}, WholeSeconds(drawn.layoutTime), pauseGameplay_,
                                          orientation_, enableAdComeback_);
  return true;
}

// The caller names the layouts, so neither the pools nor the recorded source play a part. Here the
// wrapper takes the orientation before the pause flag, the reverse of the single show.
void FSInstance::ShowMultipleAd(const std::vector<std::string>& layoutNames, std::int32_t durationSeconds) {
  if (bridge_)
    bridge_->fsna.ShowMultiple(layoutNames, durationSeconds, orientation_, pauseGameplay_, enableAdComeback_);
}

void FSInstance::ShowSequenceAd(const std::vector<std::string>& layoutNames,
                                const std::vector<std::int32_t>& durationsSeconds) {
  if (bridge_)
    bridge_->fsna.ShowSequence(layoutNames, durationsSeconds, orientation_, pauseGameplay_, enableAdComeback_);
}

void FSInstance::DestroyAd() {
  // The bridge and its subscriptions stay, so callbacks that still arrive are forwarded.
  if (bridge_) bridge_->fsna.Clear();
}

}  // namespace tarn
