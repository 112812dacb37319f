#pragma once
// The ad core of the Android build, the data asset "adcore_main_android": reads the mediation document,
// builds the back-end managers, starts AdMob (and MAX when a format would try it), waits for them once
// per frame on the ads hub and then raises NetEventSystem::OnAdCoreInitCompleted once; it answers the
// channels' group requests with fallback groups over one source per back-end that has a unit, built on
// the first request and kept until the document is read again.
//
// No exception leaves the core: a malformed document is logged and read as no document; the groups it
// answers contain their sources' show errors. Main thread only; the back-ends' start flags are the only
// state other threads write, and the core only reads them.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/json/json_fields.h"
#include "framework/ads/api/ad_core_base.h"
#include "framework/ads/core/configs.h"
#include "framework/ads/core/fs_fallback_group.h"
#include "framework/ads/core/rect_fallback_group.h"
#include "framework/ads/core/mediation_backends.h"

namespace tarn {

// The concrete ad core over AdMob, MAX and the native Android SDK.
class AdCore_MainAndroid final : public AdCoreBase {
 public:
  static constexpr std::string_view kAssetType = "AdCore_MainAndroid";
  static constexpr std::string_view kAdCoreName = "adcore_main_android";

  TARN_JSON_FIELDS()

  // Over the back-ends this build links.
  AdCore_MainAndroid();
  explicit AdCore_MainAndroid(AdCoreBackends backends);
  ~AdCore_MainAndroid() override;

  std::string AdCoreName() const override { return std::string(kAdCoreName); }
  // Asks AdMob to start early, before any document.
  void InitPluginAtAwake() override;
  // Reads the document and builds the managers; drops every group built before.
  void InitStats(std::string_view configSt) override;
  // Starts the SDKs and the once-per-frame wait that ends in OnAdCoreInitCompleted.
  void InitializeMediation() override;
  std::string DebugRecheckLogic() override;

  std::string FA_GroupByPos(std::string_view pos) override;
  std::optional<std::vector<std::string>> FA_GetListGroup() override;
  std::vector<std::string> FA_GetAutoInitGroupNames(const ForceAdChannelConfig* channelConfig) override;
  std::string PU_GroupByPos(std::string_view pos) override;
  std::optional<std::vector<std::string>> PU_GetListGroup() override;
  std::vector<std::string> PU_GetAutoInitGroupNames(const PopupChannelConfig* channelConfig) override;

  // The document of the last InitStats; nullptr before, or when it could not be read.
  const Configs* ConfigsIns() const { return configs ? &*configs : nullptr; }
  // Whether the last InitializeMediation waits for MAX.
  bool RequireMaxMediation() const { return requireMaxMediation; }
  // The wait for the back-ends is running.
  bool IsWaitingForPlugins() const { return waitRoutine_.running(); }

  // The document configures a MAX unit that some format would try (first or as a backup).
  bool HasAnyMaxMediationConfigured() const;
  static bool BannerSlotUsesMax(const BannerFullBottomSlotUnitConfig& slot);
  static bool BannerSlotUsesMax(const BannerSlotUnitConfig& slot);

  // The way the group builders reach a back-end; false, with error lines, when its manager is missing.
  bool TryGetAdmob(std::string_view context, IMediationManager*& manager) const;
  bool TryGetAndroid(std::string_view context, IMediationManager*& manager) const;
  bool TryGetMax(std::string_view context, IMediationManager*& manager) const;

  // Group getters, public for the debug console and tests.
  IFSGroup* FA_GetGroup(std::string_view groupName) override;
  IFSGroup* RW_GetGroup() override;
  IFSGroup* AL_GetGroup() override;
  IFSGroup* AR_GetGroup() override;
  IRectGroup* BN_GetGroup(BannerPlacement placement) override;
  IRectGroup* Mrec_GetGroup() override;
  // From the native back-end alone, without fallback.
  IRectGroup* PU_GetGroup(std::string_view groupName) override;
  IRectGroup* CL_GetGroup() override;

 private:
  // One back-end of a source list, in order of preference.
  enum class Backend { Admob, Android, Max };
  // The source labels, as the fallback groups print them and the ad events carry them.
  struct BackendLabels {
    std::string_view label;
    std::string_view mediation;
  };
  static BackendLabels LabelsOf(Backend backend);
  using FsCandidates = std::vector<FsFallbackGroup::Candidate>;
  using RectCandidates = std::vector<RectFallbackGroupBase::Candidate>;

  bool TryGet(std::string_view context, IMediationManager* manager, std::string_view failTitle,
              std::string_view failMessage) const;
  void DropGroups();
  static void DisposeGroupCache(std::unordered_map<std::string, std::unique_ptr<FsFallbackGroup>>& cache);

  const ForceAdGroupConfig* FindFAGroupConfig(std::string_view groupName) const;
  FsCandidates BuildForceAdFallbackCandidates(const ForceAdGroupConfig& group);
  std::unique_ptr<IFSGroup> CreateForceAdMaxGroup(const std::string& groupName) const;
  FsCandidates BuildRewardedFallbackCandidates();
  FsCandidates BuildAppOpenFallbackCandidates();
  // Appends the back-end's source when it has a group with a unit id.
  static void AddCandidate(FsCandidates& list, Backend backend, IFSGroup* group);
  static void AddCandidate(FsCandidates& list, Backend backend, std::unique_ptr<IFSGroup> group);
  IFSGroup* AO_GetSharedFallbackGroup();
  RectCandidates BuildBannerFallbackCandidates(BannerPlacement placement, bool fullBottomBackup);
  RectCandidates BuildMrecFallbackCandidates();
  static void AddCandidate(RectCandidates& list, Backend backend, IRectGroup* group);
  bool GetBannerUseBackup(BannerPlacement placement) const;
  std::string GetBannerPriorityLabel(BannerPlacement placement) const;
  const BannerSlotUnitConfig* GetBannerSlotConfig(BannerPlacement placement) const;
  // The launch (or resume) group: an interstitial group by name, or the shared app-open group.
  IFSGroup* ResolveComebackGroup(bool launch);

  engine::Routine WaitPluginAllDone(engine::WeakRef<AdCore_MainAndroid> self);
  // Every start flag the wait needs is set.
  bool PluginsDone() const;

  AdCoreBackends backends_;

  // The managers outlive the fallback groups below, which point into them (declaration order).
  std::unique_ptr<IMediationManager> mediation1;  // AdMob
  std::unique_ptr<IMediationManager> mediation2;  // native Android
  std::unique_ptr<IMediationManager> mediation3;  // MAX
  std::optional<Configs> configs;
  bool requireMaxMediation = false;
  std::unordered_map<std::string, std::unique_ptr<FsFallbackGroup>> faGroupCache;
  std::unique_ptr<FsFallbackGroup> rwGroup;
  std::unique_ptr<FsFallbackGroup> aoGroup;
  IFSGroup* alGroup = nullptr;
  IFSGroup* arGroup = nullptr;
  // A launch or resume group that does not resolve is asked for again only after the back-off of
  // the group loads (real time), not on every poll; reading a document starts it over.
  struct ResolveBackoff {
    int attempt = 0;
    double nextAt = 0;
  };
  ResolveBackoff alBackoff_;
  ResolveBackoff arBackoff_;
  std::unordered_map<int, std::unique_ptr<BannerFallbackGroup>> bnGroupCache;
  std::unique_ptr<MrecFallbackGroup> mrecGroup;
  std::unordered_map<std::string, IRectGroup*> puGroupCache;
  IRectGroup* clGroup = nullptr;

  engine::Coroutine waitRoutine_;
};

}  // namespace tarn
