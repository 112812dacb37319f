#pragma once
// The abstract ad core: the one object through which the channel systems reach ad groups.
//
// A concrete core is a data asset that provides its name, its start-up, its mediation document and
// the per-format group getters. The common operations below are the same for every core: each one
// resolves its format's group afresh, tags it with the format's tracking channel, calls the group
// contract and writes flow-log lines on layer adcore. A missing group is answered with a warning, a
// tracking report and a safe value; an exception thrown by a group passes through unchanged, with the
// flow scope closed on the way out. Main thread only.
//
// The core carries a lifetime token, so engine::WeakRef<AdCoreBase> knows when it is gone.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/scriptable_object.h"
#include "engine/core/math.h"
#include "framework/ads/api/ad_group.h"
#include "framework/ads/api/ad_records.h"
#include "framework/ads/api/ad_system_configs.h"
#include "framework/tracking/tracking_types.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace tarn {

// The per-format operations every ad core shares, over the group getters a concrete core provides.
class AdCoreBase : public engine::ScriptableObject {
 public:
  AdCoreBase() : lifetime_(std::make_shared<char>()) {}
  ~AdCoreBase() override = default;
  AdCoreBase(const AdCoreBase&) = delete;
  AdCoreBase& operator=(const AdCoreBase&) = delete;

  std::weak_ptr<const void> lifetime() const { return lifetime_; }

  // ---- What each concrete core provides ----

  // Compared (byte for byte) with "ads_config"'s selectedAdCoreName; also the remote-configuration
  // key of the core's mediation document.
  virtual std::string AdCoreName() const = 0;
  // Start-up work that may run before any configuration.
  virtual void InitPluginAtAwake() = 0;
  // The text of the core's mediation document; called once, after the channels are set up.
  virtual void InitStats(std::string_view configSt) = 0;
  // Starts the back-ends; once ready the core raises NetEventSystem::OnAdCoreInitCompleted.
  virtual void InitializeMediation() = 0;
  virtual std::string DebugRecheckLogic() = 0;
  // The interstitial group serving a placement; "" when none does.
  virtual std::string FA_GroupByPos(std::string_view pos) = 0;
  // All interstitial group names, or nothing.
  virtual std::optional<std::vector<std::string>> FA_GetListGroup() = 0;
  // The interstitial groups the channel initialises by itself; empty when none.
  virtual std::vector<std::string> FA_GetAutoInitGroupNames(const ForceAdChannelConfig* channelConfig) = 0;
  virtual std::string PU_GroupByPos(std::string_view pos) = 0;
  virtual std::optional<std::vector<std::string>> PU_GetListGroup() = 0;
  virtual std::vector<std::string> PU_GetAutoInitGroupNames(const PopupChannelConfig* channelConfig) = 0;

  // ---- Common operations ----
  // knownAdType and knownIdentitySource have no effect: the core resolves the group's identity itself.

  // Interstitial, by group name.
  void FA_Initialize(std::string_view groupName, std::optional<GroupAdType> knownAdType = std::nullopt,
                     std::string_view knownIdentitySource = {});
  void FA_ForceInitialize(std::string_view groupName, std::optional<GroupAdType> knownAdType = std::nullopt,
                          std::string_view knownIdentitySource = {});
  bool FA_GetReady(std::string_view groupName);
  // False, with neither callback run, when there is no group or the group started no show.
  bool FA_ShowAd(std::string_view groupName, std::string_view pos, AdAction onBeforeAdShow = {},
                 AdAction onAdComplete = {}, std::optional<GroupAdType> knownAdType = std::nullopt,
                 std::string_view knownIdentitySource = {});
  std::string FA_GetDebugInfo(std::string_view groupName);
  bool FA_TryGetTrackingIdentity(std::string_view groupName, GroupAdType& adType, std::string& identitySource);

  // Rewarded, app-open at launch, app-open on resume: one group each.
  void RW_Initialize();
  bool RW_GetReady();
  bool RW_ShowAd(std::string_view pos, AdAction onBeforeAdShow = {}, AdAction onAdComplete = {});
  std::string RW_GetDebugInfo();
  bool RW_TryGetTrackingIdentity(GroupAdType& adType, std::string& identitySource);

  void AL_Initialize();
  bool AL_GetReady();
  bool AL_ShowAd(std::string_view pos, AdAction onBeforeAdShow = {}, AdAction onAdComplete = {});
  std::string AL_GetDebugInfo();
  bool AL_TryGetTrackingIdentity(GroupAdType& adType, std::string& identitySource);

  void AR_Initialize();
  bool AR_GetReady();
  bool AR_ShowAd(std::string_view pos, AdAction onBeforeAdShow = {}, AdAction onAdComplete = {});
  std::string AR_GetDebugInfo();
  bool AR_TryGetTrackingIdentity(GroupAdType& adType, std::string& identitySource);

  // Banner, by slot.
  void BN_Initialize(BannerPlacement placement);
  bool BN_ActivateView(BannerPlacement placement);
  void BN_HideAd(BannerPlacement placement);
  bool BN_IsLoadedAt(BannerPlacement placement);
  bool BN_Expand(BannerPlacement placement, bool enableClick = true);
  std::string BN_GetDebugInfo(BannerPlacement placement);
  bool BN_TryGetTrackingIdentity(BannerPlacement placement, GroupAdType& adType, std::string& identitySource);

  // MREC.
  void Mrec_Initialize();
  bool Mrec_ActivateView();
  void Mrec_HideAd();
  bool Mrec_IsLoaded();
  engine::Vector2 Mrec_GetSize();
  void Mrec_UpdatePos(std::int32_t pos);
  void Mrec_UpdatePos(engine::GameObject* targetObj, engine::Camera* camera = nullptr);
  std::string Mrec_GetDebugInfo();
  bool Mrec_TryGetTrackingIdentity(GroupAdType& adType, std::string& identitySource);

  // Native pop-up, by group name.
  void PU_Initialize(std::string_view groupName, std::optional<GroupAdType> knownAdType = std::nullopt,
                     std::string_view knownIdentitySource = {});
  void PU_ForceInitialize(std::string_view groupName, std::optional<GroupAdType> knownAdType = std::nullopt,
                          std::string_view knownIdentitySource = {});
  void PU_ShowAd(std::string_view groupName, std::string_view pos,
                 std::optional<GroupAdType> knownAdType = std::nullopt, std::string_view knownIdentitySource = {});
  void PU_HideAd(std::string_view groupName, std::string_view pos = {});
  // A pop-up is ready when it is loaded.
  bool PU_GetReady(std::string_view groupName);
  void PU_UpdatePos(std::string_view groupName, float xDp, float yDp, float w, float h);
  std::string PU_GetDebugInfo(std::string_view groupName);
  bool PU_TryGetTrackingIdentity(std::string_view groupName, GroupAdType& adType, std::string& identitySource);

  // Collapsible banner.
  void CL_Initialize();
  void CL_ShowAd();
  void CL_HideAd();
  bool CL_IsLoaded();
  std::string CL_GetDebugInfo();
  bool CL_TryGetTrackingIdentity(GroupAdType& adType, std::string& identitySource);

  // The banner group of a slot, or nullptr; the debug views read it.
  virtual IRectGroup* BN_GetGroup(BannerPlacement placement) = 0;
  // The shared form behind the TryGetTrackingIdentity operations: gives the group its tracking channel
  // and reads its kind and identity source; false (AppOpen, empty) without a group.
  static bool TryResolveTrackingIdentity(IGroup* group, Channel channel, GroupAdType& adType,
                                         std::string& identitySource);

 protected:
  // The group getters. A getter may build its group on first use; the common operations call it
  // afresh each time and keep nothing.
  virtual IFSGroup* FA_GetGroup(std::string_view groupName) = 0;
  virtual IFSGroup* RW_GetGroup() = 0;
  virtual IFSGroup* AL_GetGroup() = 0;
  virtual IFSGroup* AR_GetGroup() = 0;
  virtual IRectGroup* Mrec_GetGroup() = 0;
  virtual IRectGroup* PU_GetGroup(std::string_view groupName) = 0;
  virtual IRectGroup* CL_GetGroup() = 0;

 private:
  std::shared_ptr<const void> lifetime_;
};

}  // namespace tarn
