#pragma once
// Test doubles of the ad core and the ad groups: a core whose groups and lookups a test scripts, and
// groups that record their calls and, when told, play the rest of a show on the event bus the way a
// back-end group does (before-open, displayed, rewarded, paid, closed or failed, with the completion
// callback in its place). Header only and free of test-framework includes.

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/json_fields.h"
#include "framework/ads/api/ad_core_base.h"
#include "framework/ads/api/ad_group.h"
#include "framework/ads/api/ad_records.h"
#include "framework/ads/api/net_event_system.h"

namespace tarn::testing {

// What the doubles answer for IGroup.
struct FakeGroupIdentity {
  std::string name = "fake_group";
  std::string id = "fake_unit";
  std::string adtype;
  std::string mediation = std::string(Tarn_ConstValue::mediation_admob);
  std::string adSource = "fake_network";
  GroupAdType trackingAdType = GroupAdType::Other;
  std::string identitySource;  // "" means: name|id for interstitial and pop-up kinds, else the id

  std::string TrackingIdentitySource() const {
    if (!identitySource.empty()) return identitySource;
    if (id.empty()) return {};
    const bool named = trackingAdType == GroupAdType::ForceAd || trackingAdType == GroupAdType::Popup;
    return named ? name + "|" + id : id;
  }
};

// A full-screen group.
class FakeFSGroup : public IFSGroup {
 public:
  explicit FakeFSGroup(FakeGroupIdentity identity = {}) : identity_(std::move(identity)) {}

  // Script.
  bool ready = true;             // GetReady, and whether Show starts
  bool forceInitResult = true;   // ForceInitialize's answer
  bool throwOnShow = false;      // Show throws std::runtime_error
  std::int32_t loadTime = 120;

  // Record.
  int initializeCalls = 0;
  int forceInitializeCalls = 0;
  int showCalls = 0;
  std::vector<std::string> shownPositions;
  std::vector<Channel> trackingChannels;

  FakeGroupIdentity& identity() { return identity_; }
  // A show started and has not closed or failed yet.
  bool showing() const { return showing_; }
  const std::string& lastShowPos() const { return showPos_; }

  std::string Id() const override { return identity_.id; }
  std::string Adtype() const override { return identity_.adtype; }
  GroupAdType TrackingAdType() const override { return identity_.trackingAdType; }
  std::string TrackingIdentitySource() const override { return identity_.TrackingIdentitySource(); }
  void SetTrackingChannel(Channel channel) override { trackingChannels.push_back(channel); }
  std::string GetDebugInfo() const override { return "FakeFSGroup " + identity_.name; }

  void Initialize() override { ++initializeCalls; }
  bool ForceInitialize() override {
    ++forceInitializeCalls;
    return forceInitResult;
  }
  bool GetReady() const override { return ready; }

  // Not ready: raises OnFsShowFailed and answers false without running a callback. Ready: runs the
  // before-show callback, keeps the completion, raises OnFsBeforeOpen and answers true.
  bool Show(std::string_view pos, AdAction onBeforeAdShow, AdAction onAdShowComplete) override {
    ++showCalls;
    shownPositions.emplace_back(pos);
    if (throwOnShow) throw std::runtime_error("FakeFSGroup.Show failed");
    if (!ready || showing_) {
      NetEventSystem::OnFsShowFailed().Invoke(MakeAdInfo(pos));
      return false;
    }
    showing_ = true;
    showPos_ = std::string(pos);
    if (!showPos_.empty()) lastNonEmptyPos_ = showPos_;
    complete_ = std::move(onAdShowComplete);
    if (onBeforeAdShow) onBeforeAdShow();
    NetEventSystem::OnFsBeforeOpen().Invoke(MakeAdInfo(showPos_));
    return true;
  }

  // The rest of a started show, as the network reports it.
  void Display() { NetEventSystem::OnFsDisplayed().Invoke(MakeAdInfo(showPos_)); }
  void Click() { NetEventSystem::OnFsClicked().Invoke(MakeAdInfo(showPos_)); }
  void Reward() { NetEventSystem::OnFsRewarded().Invoke(MakeAdInfo(showPos_)); }
  // OnFsClosed, then the completion callback.
  void Close() {
    const AdInfo info = MakeAdInfo(showPos_);
    AdAction complete = EndShow();
    NetEventSystem::OnFsClosed().Invoke(info);
    if (complete) complete();
  }
  // The completion callback, then OnFsShowFailed.
  void FailShow() {
    const AdInfo info = MakeAdInfo(showPos_);
    AdAction complete = EndShow();
    if (complete) complete();
    NetEventSystem::OnFsShowFailed().Invoke(info);
  }
  // Display then close: a whole ordinary show.
  void DisplayAndClose() {
    Display();
    Close();
  }

  // The record a back-end group puts on the bus; request and load events carry no placement.
  AdInfo MakeAdInfo(std::string_view pos) const {
    AdInfo info;
    info.id = identity_.id;
    info.adtype = identity_.adtype;
    info.mediation = identity_.mediation;
    info.adSource = identity_.adSource;
    info.group = identity_.name;
    info.pos = pos.empty() ? lastNonEmptyPos_ : std::string(pos);
    info.loadTime = loadTime;
    return info;
  }

 private:
  AdAction EndShow() {
    showing_ = false;
    return std::exchange(complete_, AdAction());
  }

  FakeGroupIdentity identity_;
  bool showing_ = false;
  std::string showPos_;
  std::string lastNonEmptyPos_;
  AdAction complete_;
};

// A view group.
class FakeRectGroup : public IRectGroup {
 public:
  explicit FakeRectGroup(FakeGroupIdentity identity = {}) : identity_(std::move(identity)) {}

  bool loaded = true;
  bool activateResult = true;
  bool expandResult = true;
  bool rebuildResult = true;
  engine::Vector2 mrecSize{};

  int initializeCalls = 0;
  int rebuildCalls = 0;
  int hideCalls = 0;
  std::vector<std::string> activatedPositions;
  std::vector<std::string> shownPositions;
  std::vector<bool> expandCalls;
  std::vector<std::int32_t> mrecPositions;
  std::vector<std::array<float, 4>> popupLayouts;
  std::vector<Channel> trackingChannels;

  FakeGroupIdentity& identity() { return identity_; }

  std::string Id() const override { return identity_.id; }
  std::string Adtype() const override { return identity_.adtype; }
  GroupAdType TrackingAdType() const override { return identity_.trackingAdType; }
  std::string TrackingIdentitySource() const override { return identity_.TrackingIdentitySource(); }
  void SetTrackingChannel(Channel channel) override { trackingChannels.push_back(channel); }
  std::string GetDebugInfo() const override { return "FakeRectGroup " + identity_.name; }

  void Initialize() override { ++initializeCalls; }
  bool Rebuild() override {
    ++rebuildCalls;
    return rebuildResult;
  }
  bool IsLoaded() const override { return loaded; }
  bool ActivateView(std::string_view pos) override {
    activatedPositions.emplace_back(pos);
    return activateResult;
  }
  bool Expand(bool enableClick) override {
    expandCalls.push_back(enableClick);
    return expandResult;
  }
  void Show(std::string_view pos) override { shownPositions.emplace_back(pos); }
  void Hide() override { ++hideCalls; }
  engine::Vector2 Mrec_GetSize() const override { return mrecSize; }
  void Mrec_UpdatePos(std::int32_t pos) override { mrecPositions.push_back(pos); }
  void Mrec_UpdatePos(engine::GameObject*, engine::Camera*) override { mrecPositions.push_back(-1); }
  void Pu_UpdatePos(float xDp, float yDp, float w, float h) override { popupLayouts.push_back({xDp, yDp, w, h}); }

 private:
  FakeGroupIdentity identity_;
};

// An ad core whose groups and lookups a test scripts. Groups added through the Add helpers are owned
// by the core; raw pointers set directly are the test's.
class FakeAdCore : public AdCoreBase {
 public:
  static constexpr std::string_view kAssetType = "FakeAdCore";
  TARN_JSON_FIELDS()

  std::string name = "fake_core";
  // Whether InitializeMediation raises OnAdCoreInitCompleted at once.
  bool raiseInitCompleted = true;

  std::map<std::string, IFSGroup*, std::less<>> faGroups;
  std::map<std::string, std::string, std::less<>> faGroupByPos;
  // Unset: the names of faGroups in name order.
  std::optional<std::optional<std::vector<std::string>>> faListGroup;
  // Unset: the groups of the record's entries with autoInit and canShow, each once, in entry order.
  std::optional<std::vector<std::string>> faAutoInitGroups;
  IFSGroup* rwGroup = nullptr;
  IFSGroup* alGroup = nullptr;
  IFSGroup* arGroup = nullptr;
  std::map<BannerPlacement, IRectGroup*> bnGroups;
  IRectGroup* mrecGroup = nullptr;
  std::map<std::string, IRectGroup*, std::less<>> puGroups;
  std::map<std::string, std::string, std::less<>> puGroupByPos;
  std::optional<std::vector<std::string>> puListGroup;
  std::vector<std::string> puAutoInitGroups;
  IRectGroup* clGroup = nullptr;

  // Every abstract operation the core received, in order: "InitPluginAtAwake", "InitStats:<text>",
  // "InitializeMediation", "FA_GetGroup:<name>", "FA_GroupByPos:<pos>", ...
  std::vector<std::string> calls;

  // An owned interstitial group serving the given placements.
  FakeFSGroup& AddFAGroup(const std::string& groupName, const std::vector<std::string>& positions = {}) {
    FakeGroupIdentity identity;
    identity.name = groupName;
    identity.id = groupName + "_unit";
    identity.adtype = std::string(Tarn_ConstValue::adtype_fa);
    identity.trackingAdType = GroupAdType::ForceAd;
    auto& group = Own(std::make_unique<FakeFSGroup>(identity));
    faGroups[groupName] = &group;
    for (const auto& pos : positions) faGroupByPos[pos] = groupName;
    return group;
  }
  // The owned rewarded group.
  FakeFSGroup& AddRWGroup(const std::string& groupName = "rw_main") {
    FakeGroupIdentity identity;
    identity.name = groupName;
    identity.id = groupName + "_unit";
    identity.adtype = std::string(Tarn_ConstValue::adtype_rw);
    identity.trackingAdType = GroupAdType::Rewarded;
    auto& group = Own(std::make_unique<FakeFSGroup>(identity));
    rwGroup = &group;
    return group;
  }

  std::string AdCoreName() const override { return name; }
  void InitPluginAtAwake() override { calls.emplace_back("InitPluginAtAwake"); }
  void InitStats(std::string_view configSt) override { calls.push_back("InitStats:" + std::string(configSt)); }
  void InitializeMediation() override {
    calls.emplace_back("InitializeMediation");
    if (raiseInitCompleted) NetEventSystem::OnAdCoreInitCompleted().Invoke();
  }
  std::string DebugRecheckLogic() override { return "FakeAdCore"; }
  std::string FA_GroupByPos(std::string_view pos) override {
    calls.push_back("FA_GroupByPos:" + std::string(pos));
    auto it = faGroupByPos.find(pos);
    return it == faGroupByPos.end() ? std::string() : it->second;
  }
  std::optional<std::vector<std::string>> FA_GetListGroup() override {
    if (faListGroup) return *faListGroup;
    std::vector<std::string> names;
    for (const auto& [groupName, group] : faGroups) names.push_back(groupName);
    return names;
  }
  std::vector<std::string> FA_GetAutoInitGroupNames(const ForceAdChannelConfig* channelConfig) override {
    if (faAutoInitGroups) return *faAutoInitGroups;
    std::vector<std::string> names;
    if (!channelConfig || !channelConfig->PositionConfigs()) return names;
    for (const ForceAdPositionConfig& entry : *channelConfig->PositionConfigs()) {
      if (!entry.autoInit || !entry.canShow || entry.positionName.empty()) continue;
      auto it = faGroupByPos.find(entry.positionName);
      if (it == faGroupByPos.end()) continue;
      if (std::find(names.begin(), names.end(), it->second) == names.end()) names.push_back(it->second);
    }
    return names;
  }
  std::string PU_GroupByPos(std::string_view pos) override {
    auto it = puGroupByPos.find(pos);
    return it == puGroupByPos.end() ? std::string() : it->second;
  }
  std::optional<std::vector<std::string>> PU_GetListGroup() override { return puListGroup; }
  std::vector<std::string> PU_GetAutoInitGroupNames(const PopupChannelConfig*) override { return puAutoInitGroups; }

 protected:
  IFSGroup* FA_GetGroup(std::string_view groupName) override {
    calls.push_back("FA_GetGroup:" + std::string(groupName));
    auto it = faGroups.find(groupName);
    return it == faGroups.end() ? nullptr : it->second;
  }
  IFSGroup* RW_GetGroup() override { return rwGroup; }
  IFSGroup* AL_GetGroup() override { return alGroup; }
  IFSGroup* AR_GetGroup() override { return arGroup; }
  IRectGroup* BN_GetGroup(BannerPlacement placement) override {
    auto it = bnGroups.find(placement);
    return it == bnGroups.end() ? nullptr : it->second;
  }
  IRectGroup* Mrec_GetGroup() override { return mrecGroup; }
  IRectGroup* PU_GetGroup(std::string_view groupName) override {
    auto it = puGroups.find(groupName);
    return it == puGroups.end() ? nullptr : it->second;
  }
  IRectGroup* CL_GetGroup() override { return clGroup; }

 private:
  template <class G>
  G& Own(std::unique_ptr<G> group) {
    G& ref = *group;
    owned_.push_back(std::move(group));
    return ref;
  }
  std::vector<std::unique_ptr<IGroup>> owned_;
};

}  // namespace tarn::testing
