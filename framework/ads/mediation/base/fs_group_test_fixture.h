#pragma once
// Test fixture of the full-screen group controller: a scripted back-end derived from the base (its
// SDK half records calls and answers what the test sets), the ads hub that hosts the retry timers,
// and a journal of every full-screen event, completion and tracked event name.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "framework/ads/api/ad_records.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/api/net_tracking_revenue.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/mediation/base/fs_group_controller_base.h"
#include "framework/tracking/net_tracking_system.h"
#include "testsupport/engine_fixture.h"

namespace tarn::testing {

// What the scripted back-end is built with.
struct FakeFSOptions {
  std::string id = "ca-unit-0001";
  std::string adtype = "Interstitial";
  std::string group = "fa_main";
  std::string mediation = "admob_sdk";
  std::int32_t budget = 0;
  bool preload = false;
  bool disablePostInitReload = false;
};

// A back-end whose SDK half is a script: an ad is "held" after the test reports a load, and a normal
// show consumes it.
class FakeFSBackend : public FS_GroupControllerBase<InfoBase> {
 public:
  explicit FakeFSBackend(const FakeFSOptions& o = {})
      : FS_GroupControllerBase<InfoBase>(InfoBase(o.id), o.adtype, o.group, o.mediation) {
    set_Budget(o.budget);
    set_IsPreloadAd(o.preload);
    set_DisablePostInitReload(o.disablePostInitReload);
  }

  // Script.
  bool sdkHoldsAd = false;
  bool preloadReady = false;
  bool preloadShowResult = true;
  bool throwOnShow = false;
  bool mayRequestAds = true;

  // Record.
  int setupCalls = 0;
  int requestCalls = 0;
  int showCalls = 0;
  int destroyCalls = 0;
  int preloadStartCalls = 0;
  int preloadShowCalls = 0;
  int preloadDestroyCalls = 0;

  // The SDK reports a loaded ad.
  void AnswerLoaded(std::string adSource = "fake_network") {
    sdkHoldsAd = true;
    OnAdLoadedEvent("response-info", std::move(adSource));
  }
  void AnswerLoadFailed(std::int32_t code = 3, std::string message = "No fill") {
    OnAdLoadFailedEvent(code, std::move(message));
  }

 protected:
  void MediationSetup() override { ++setupCalls; }
  bool API_MayRequestAds() const override { return mayRequestAds; }
  void P_StartLoad() override { ++preloadStartCalls; }
  bool P_Show(std::string_view, AdAction onBeforeAdShow, AdAction onAdShowComplete) override {
    ++preloadShowCalls;
    if (!preloadShowResult) {
      RaiseFsShowFailedPreApi(Metric().lastPos);
      return false;
    }
    if (onBeforeAdShow) onBeforeAdShow();
    set_onAdComplete(std::move(onAdShowComplete));
    RaiseFsBeforeOpen(Metric().lastPos);
    return true;
  }
  void API_P_DestroyAd() override { ++preloadDestroyCalls; }
  bool API_P_GetAdReady() const override { return preloadReady; }
  void API_N_RequestAd() override { ++requestCalls; }
  bool API_N_GetAdReady() const override { return sdkHoldsAd; }
  void API_N_Show() override {
    ++showCalls;
    if (throwOnShow) throw std::runtime_error("sdk show crashed");
    sdkHoldsAd = false;
  }
  void API_N_DestroyAd() override {
    ++destroyCalls;
    sdkHoldsAd = false;
  }
};

// The ads hub, a group, and the journal.
class FSGroupTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    hubObject = engine::GameObject::Create("AdsRoot");
    hub = hubObject->AddComponent<AdsLogic>();
    subs.push_back(NetTrackingSystem::OnTrackedRawEvent().Subscribe(
        [this](const std::string& name) { tracked.push_back(name); }));
    const auto note = [this](std::string what) {
      return [this, what](const AdInfo& info) { journal.push_back(what + ":" + info.pos); };
    };
    subs.push_back(NetEventSystem::OnFsRequest().Subscribe(note("request")));
    subs.push_back(NetEventSystem::OnFsLoaded().Subscribe(note("loaded")));
    subs.push_back(NetEventSystem::OnFsLoadFailed().Subscribe(
        [this](const AdInfo&, const std::string& message) { journal.push_back("loadFailed:" + message); }));
    subs.push_back(NetEventSystem::OnFsBeforeOpen().Subscribe(note("beforeOpen")));
    subs.push_back(NetEventSystem::OnFsDisplayed().Subscribe(note("displayed")));
    subs.push_back(NetEventSystem::OnFsClosed().Subscribe(note("closed")));
    subs.push_back(NetEventSystem::OnFsClicked().Subscribe(note("clicked")));
    subs.push_back(NetEventSystem::OnFsRewarded().Subscribe(note("rewarded")));
    subs.push_back(NetEventSystem::OnFsShowFailed().Subscribe(note("showFailed")));
    subs.push_back(NetEventSystem::OnFsPaid().Subscribe([this](const AdInfo& info, const AdValueInfo& value) {
      journal.push_back("paid:" + info.pos + ":" + std::to_string(value.adRevenue) + value.currencyCode);
      paidInfos.push_back(info);
    }));
  }

  FakeFSBackend& Make(const FakeFSOptions& options = {}) {
    group = std::make_unique<FakeFSBackend>(options);
    return *group;
  }
  // Initialised and holding a loaded ad, with the journal and the tracking emptied.
  FakeFSBackend& MakeLoaded(const FakeFSOptions& options = {}) {
    Make(options).Initialize();
    group->AnswerLoaded();
    Clear();
    return *group;
  }
  void Clear() {
    journal.clear();
    tracked.clear();
    log.Clear();
  }

  // A completion action that writes "complete" into the journal.
  AdAction Completion(std::string tag = "complete") {
    return [this, tag] { journal.push_back(tag); };
  }

  bool Tracked(std::string_view fragment) const {
    return std::any_of(tracked.begin(), tracked.end(),
                       [&](const std::string& name) { return name.find(fragment) != std::string::npos; });
  }
  int CountTracked(std::string_view fragment) const {
    return static_cast<int>(std::count_if(tracked.begin(), tracked.end(), [&](const std::string& name) {
      return name.find(fragment) != std::string::npos;
    }));
  }
  int CountLines(std::string_view fragment) const {
    const auto messages = log.Messages();
    return static_cast<int>(std::count_if(messages.begin(), messages.end(), [&](const std::string& m) {
      return m.find(fragment) != std::string::npos;
    }));
  }
  int CountJournal(std::string_view entry) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }

  // Steps frames until the group asks the SDK again; answers the real seconds that took, or -1.
  double SecondsUntilNextRequest(double maxSeconds) {
    const int before = group->requestCalls;
    const double start = engine::Time::realtimeSinceStartupAsDouble();
    if (!engine::Engine::RunUntil([&] { return group->requestCalls > before; }, maxSeconds)) return -1;
    return engine::Time::realtimeSinceStartupAsDouble() - start;
  }

  engine::GameObject* hubObject = nullptr;
  AdsLogic* hub = nullptr;
  std::unique_ptr<FakeFSBackend> group;
  std::vector<std::string> journal;
  std::vector<std::string> tracked;
  std::vector<AdInfo> paidInfos;
  std::vector<engine::Subscription> subs;
};

}  // namespace tarn::testing
