#pragma once
// The full-screen fallback group (interstitial groups, rewarded, the shared app-open group): starts
// only its first source, starts the next one when the newest started source fails to load or to
// show, and shows through the first source, in priority order, that has an ad ready.
//
// It is the boundary between the ad core and the back-end groups: an error raised by a source's show
// does not leave it. That show is then reported as failed (tracking and OnFsShowFailed) and its
// completion runs exactly once, here, unless the source already ran it. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "framework/ads/api/ad_group.h"
#include "framework/ads/core/sequential_fallback_group_base.h"
#include "framework/tracking/tracking_types.h"

namespace tarn {

// A full-screen group over several back-ends' full-screen groups.
class FsFallbackGroup final : public SequentialFallbackGroupBase<IFSGroup>, public IFSGroup {
 public:
  using Base = SequentialFallbackGroupBase<IFSGroup>;

  // Listens to OnFsLoadFailed and OnFsShowFailed from construction until Dispose or destruction.
  FsFallbackGroup(std::vector<Candidate> candidates, bool useBackup, std::string adtype, GroupAdType trackingAdType,
                  std::string debugPrefix, Channel defaultTrackingChannel, ModuleResolver debugModuleResolver);
  ~FsFallbackGroup() override;

  // ---- IGroup ----
  // Of the best ready source, else the best started one, else the first; "" when none.
  std::string Id() const override;
  std::string TrackingIdentitySource() const override;
  // "AppOpen" or "Rewarded" for those kinds; "" for interstitial groups.
  std::string Adtype() const override;
  GroupAdType TrackingAdType() const override { return trackingAdType_; }
  void SetTrackingChannel(Channel channel) override { Base::SetTrackingChannel(channel); }
  std::string GetDebugInfo() const override;

  // ---- IFSGroup ----
  // Starts the first source; later calls do nothing.
  void Initialize() override;
  // Forwards to the best ready, else best started, else first source; marks nothing as started.
  bool ForceInitialize() override;
  bool GetReady() const override;
  // Shows through the best ready source. With none ready: refused (false) when backups are on,
  // otherwise handed to the started (or first) source, which refuses it and reports the failure.
  bool Show(std::string_view pos, AdAction onBeforeAdShow, AdAction onAdShowComplete) override;

 protected:
  void SubscribeCore() override;
  void UnsubscribeCore() override;

 private:
  const Candidate* BestReadyCandidate() const;
  // The best ready, else best started, else first source.
  const Candidate* ChosenCandidate() const;
  // The source's show with its errors contained.
  bool ShowThrough(const Candidate& candidate, std::string_view pos, AdAction onBeforeAdShow,
                   AdAction onAdShowComplete);
  void OnFsLoadFailed(const AdInfo& info, const std::string& error);
  void OnFsShowFailed(const AdInfo& info);

  GroupAdType trackingAdType_;
  engine::Subscription onLoadFailed_;
  engine::Subscription onShowFailed_;
};

}  // namespace tarn
