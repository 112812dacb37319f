#pragma once
// The native full-screen ad of one unit over its bridge wrapper. It picks the layout of each show by
// the ad source that served the loaded ad (each pool of layouts drawn at random without repetition),
// sends the unit's pause-gameplay and ad-comeback flags and the orientation with every show, and
// turns the bridge's callbacks into its own events.
//
// Threads: construction and the operations run on the main thread; the events are raised on the
// Java side's callback thread, where the loaded ad's source is also recorded. A subscriber posts to
// the main thread before touching game state. The wrapper's handlers hold only the instance's shared
// event state, never the instance, so a callback that comes after DestroyAd finds nothing freed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ads/core/configs.h"
#include "framework/ads/mediation/native/native_ad.h"

namespace tarn {

// One pool of layouts: the default one (no ad sources) or one ad source group's.
struct AdGroupEntry {
  std::optional<std::vector<std::string>> adSourceIds;
  std::vector<LayoutConfig> layouts;
  // Not yet drawn in the current cycle.
  std::vector<LayoutConfig> runtimeLayouts;
};

// The native full-screen ad of one ad unit.
class FSInstance {
 public:
  // The events of an instance; they outlive it while a callback is still being raised.
  struct Events {
    ConcurrentEvent<const AndroidSDK::AdInfo*> OnAdLoadedEvent;
    // Ad unit, error code, error message.
    ConcurrentEvent<const std::optional<std::string>&, std::int32_t, const std::optional<std::string>&>
        OnAdLoadFailedEvent;
    ConcurrentEvent<const AndroidSDK::AdInfo*> OnAdDisplayedEvent;
    ConcurrentEvent<const AndroidSDK::AdInfo*> OnAdClicked;
    ConcurrentEvent<const AndroidSDK::AdInfo*, const AndroidSDK::AdValue*> OnPaidAdImpressionEvent;
    ConcurrentEvent<const AndroidSDK::AdInfo*> OnAdHiddenEvent;
    ConcurrentEvent<const AndroidSDK::AdInfo*> OnAdOpenedEvent;
    ConcurrentEvent<> OnAdDisplayableEvent;
  };

  // A missing layout group counts as one without layouts. An empty orientation takes the screen's at
  // this moment. Creates the ad on the Java side.
  FSInstance(std::vector<std::string> ids, const std::optional<LayoutGroupConfig>& layoutGroup, bool pauseGameplay,
             bool enableAdComeback, std::string orientation);
  ~FSInstance();
  FSInstance(const FSInstance&) = delete;
  FSInstance& operator=(const FSInstance&) = delete;

  // Every configured unit starts loading on the Java side.
  void LoadAd();
  bool IsReady() const;
  // Shows the loaded ad in a layout drawn from the pool of its ad source, or from the default pool
  // when that pool has no layouts. False, with nothing sent, when neither has one.
  bool ShowAd();
  void ShowMultipleAd(const std::vector<std::string>& layoutNames, std::int32_t durationSeconds);
  void ShowMultiple(const std::vector<std::string>& layoutNames, std::int32_t durationSeconds) {
    ShowMultipleAd(layoutNames, durationSeconds);
  }
  void ShowSequenceAd(const std::vector<std::string>& layoutNames, const std::vector<std::int32_t>& durationsSeconds);
  void ShowSequence(const std::vector<std::string>& layoutNames, const std::vector<std::int32_t>& durationsSeconds) {
    ShowSequenceAd(layoutNames, durationsSeconds);
  }
  // Destroys the ad on the Java side; the pools and the last ad source stay.
  void DestroyAd();

  Events& events() const;
  // The events, kept alive as long as the handle is held (a callback may still be raising them).
  std::shared_ptr<Events> EventsHandle() const;
  const std::string& id() const { return id_; }
  const std::vector<std::string>& ids() const { return ids_; }
  const std::string& orientation() const { return orientation_; }
  bool pauseGameplay() const { return pauseGameplay_; }
  bool enableAdComeback() const { return enableAdComeback_; }
  const AdGroupEntry& adGroupDefault() const { return adGroupDefault_; }
  const std::vector<AdGroupEntry>& adGroups() const { return adGroups_; }
  // The source of the last callback that described an ad.
  LoadedAdSourceTexts LoadedSource() const;
  // The wrapper's alias on the Java side; empty without a wrapper.
  std::string Alias() const;

 private:
  struct Shared;
  struct Bridge;

  // The pool a show draws from, or nullptr when none has a layout.
  AdGroupEntry* ChoosePool(const std::optional<std::string>& adSourceId);

  std::string id_;
  std::vector<std::string> ids_;
  bool pauseGameplay_;
  bool enableAdComeback_;
  std::string orientation_;
  AdGroupEntry adGroupDefault_;
  std::vector<AdGroupEntry> adGroups_;
  std::shared_ptr<Shared> shared_;
  std::unique_ptr<Bridge> bridge_;
};

}  // namespace tarn
