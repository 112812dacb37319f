/*
 * Stands in for the channels by turning calls into text lines and answering from public fields
 * that a test sets beforehand. FakeChannelOf does the shared work: it runs the real base's Setup
 * and appends lines through Record, so channels given the same journal leave one common order of
 * calls. FakeChannel maps a channel base to its fake, by specialization for six of the bases; the
 * force-ad and rewarded fakes build on the primary template and are used by their own names. Some
 * queries, such as the rewarded AbleToShow, answer without leaving a line.
 */
#pragma once
// Test doubles of the channel systems as the ads hub and the facade see them: each records its setup
// and the calls that reach it, in a journal shared by all of them. Header only and free of
// test-framework includes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ads/api/ad_channel_system.h"
#include "framework/ads/channels/channel_event.h"

namespace tarn::testing {

// Lines such as "FA.Setup core=fake_core enabled=True", "FA.Show fa0_ms", "RW.InitManually".
using ChannelJournal = std::vector<std::string>;

// A channel of any record type that only records its setup: the base of every fake channel.
template <class TBase>
class FakeChannelOf : public TBase {
 public:
  // Not owned: the journal has to outlive the channel's last call. While it is null, calls still
  // work but leave no line.
  ChannelJournal* journal = nullptr;
  std::string tag = "CH";
  // Read only by the TrackingChannel below. The named fakes override that with a constant, so
  // changing this field affects just the plain FakeChannelOf and FakeChannel types.
  Channel channel = Channel::Banner;

  Channel TrackingChannel() const override { return channel; }
  std::string GetDebugInfo() override { return tag; }
  void Setup(AdCoreBase* core, std::shared_ptr<const typename TBase::Config> configs) override {
    // The base runs first because the line below reads the settings back through configs(); the
    // parameter has been moved from by then. With no core and no settings held, the line is
    // "CH.Setup core=null enabled=null".
    TBase::Setup(core, std::move(configs));
    Record(tag + ".Setup core=" + (core ? core->AdCoreName() : std::string("null")) +
           " enabled=" + (this->configs() ? (this->configs()->isEnabled ? "True" : "False") : "null"));
  }

 protected:
  void Record(std::string line) {
    if (journal) journal->push_back(std::move(line));
  }
};

// The fake a test adds for a channel base: FakeChannelOf for a base without operations of its own,
// and the recording fakes below for the bases that have them.
template <class TBase>
class FakeChannel : public FakeChannelOf<TBase> {};

// Its base instantiates the primary FakeChannel for ForceAdChannelBase, so that template cannot be
// specialized for the same base further down.
class FakeForceAdChannel : public FakeChannel<ForceAdChannelBase> {
 public:
  FakeForceAdChannel() { tag = "FA"; }
  Channel TrackingChannel() const override { return Channel::ForceAd; }

  // Answers both Show and AbleToShow, for whatever position is asked.
  bool showResult = false;
  bool runActionOnShow = true;  // a refusal runs the completion at once, as the real channel does
  std::vector<BreakAdNoticeHandler> notices;

  bool Show(std::string_view pos, AdAction actionDone) override {
    Record("FA.Show " + std::string(pos));
    // The completion runs inside the call, after the journal line and before the result is
    // returned, and it does so even when showResult is true. With runActionOnShow false it is
    // dropped, not kept for later.
    if (runActionOnShow && actionDone) actionDone();
    return showResult;
  }
  bool AbleToShow(std::string_view pos) override {
    Record("FA.AbleToShow " + std::string(pos));
    return showResult;
  }
  void InitManually(std::string_view groupName) override { Record("FA.InitManually " + std::string(groupName)); }
  void ForceInitManually(std::string_view groupName) override {
    Record("FA.ForceInitManually " + std::string(groupName));
  }
  void StartBreakAd() override { Record("FA.StartBreakAd"); }
  void StopBreakAd() override { Record("FA.StopBreakAd"); }
  void BreakAd_AddNotifyBeforeShow(const BreakAdNoticeHandler& handler) override {
    Record("FA.AddNotice");
    // Repeats are kept, so a handler added twice needs two removals.
    notices.push_back(handler);
  }
  void BreakAd_RemoveNotifyBeforeShow(const BreakAdNoticeHandler& handler) override {
    Record("FA.RemoveNotice");
    // Searches from the back, so the latest matching entry goes: removing A from A, B, A leaves A,
    // B. Without a match the list stays as it was, though the line is still written.
    for (auto it = notices.rbegin(); it != notices.rend(); ++it) {
      if (it->SameAs(handler)) {
        // A reverse iterator's base() points one element past it, so stepping on once first gives
        // the forward iterator of the match itself. The erase invalidates the loop's iterators,
        // hence the immediate return.
        notices.erase(std::next(it).base());
        return;
      }
    }
  }
};

class FakeRewardedChannel : public FakeChannel<RewardedChannelBase> {
 public:
  FakeRewardedChannel() { tag = "RW"; }
  Channel TrackingChannel() const override { return Channel::Rewarded; }

  bool showResult = true;
  bool ableToShow = false;
  bool ignoreAd = false;

  void InitManually() override { Record("RW.InitManually"); }
  bool Show(std::string_view pos, AdAction onRewardSuccess) override {
    Record("RW.Show " + std::string(pos));
    // The reward runs only while ads are ignored. By default Show answers true and drops the
    // callback, so a test sees a started show without a reward.
    if (ignoreAd && onRewardSuccess) onRewardSuccess();
    return showResult;
  }
  bool AbleToShow() override { return ableToShow; }
  bool IgnoreAd() const override { return ignoreAd; }
  // Only this setter leaves a line; writing the ignoreAd field directly changes the answers
  // silently.
  void set_IgnoreAd(bool value) override {
    Record(std::string("RW.IgnoreAd=") + (value ? "True" : "False"));
    ignoreAd = value;
  }
};

// Derives from FakeChannelOf and not FakeChannel because the specialization below builds on this
// class. Naming FakeChannel here would instantiate the primary template before its specialization,
// which C++ forbids. The other specialized fakes follow the same pattern.
class FakeAppLaunchChannel : public FakeChannelOf<AppLaunchChannelBase> {
 public:
  FakeAppLaunchChannel() {
    this->tag = "AL";
    this->channel = Channel::AppLaunch;
  }
  Channel TrackingChannel() const override { return Channel::AppLaunch; }

  bool ableToShow = false;
  // Hold the handlers under their keys. Nothing in this class raises the two events, so a test
  // does it when the launch ad should open or finish.
  ChannelEvent<> onBeforeShow;
  ChannelEvent<> onComplete;

  void InitManually() override { Record("AL.InitManually"); }
  bool AbleToShow() override { return ableToShow; }
  void AddOnAdLaunchBeforeShow(const LaunchHandler& handler) override {
    Record("AL.AddBeforeShow");
    // An empty handler is journaled but not stored.
    if (handler) onBeforeShow.Add(handler.key, handler.fn);
  }
  void RemoveOnAdLaunchBeforeShow(const LaunchHandler& handler) override {
    Record("AL.RemoveBeforeShow");
    // Only the key is passed on, so the function in the handler plays no part in the removal.
    if (handler) onBeforeShow.Remove(handler.key);
  }
  void AddOnAdLaunchComplete(const LaunchHandler& handler) override {
    Record("AL.AddComplete");
    if (handler) onComplete.Add(handler.key, handler.fn);
  }
  void RemoveOnAdLaunchComplete(const LaunchHandler& handler) override {
    Record("AL.RemoveComplete");
    if (handler) onComplete.Remove(handler.key);
  }
};
template <>
class FakeChannel<AppLaunchChannelBase> : public FakeAppLaunchChannel {};

class FakeAppResumeChannel : public FakeChannelOf<AppResumeChannelBase> {
 public:
  FakeAppResumeChannel() {
    this->tag = "AR";
    this->channel = Channel::AppResume;
  }
  Channel TrackingChannel() const override { return Channel::AppResume; }

  void InitManually() override { Record("AR.InitManually"); }
};
template <>
class FakeChannel<AppResumeChannelBase> : public FakeAppResumeChannel {};

// Journal lines name the slot by number: "BN.ActivateView 1".
class FakeBannerChannel : public FakeChannelOf<BannerChannelBase> {
 public:
  // The channel field is left alone, as its default is already Banner.
  FakeBannerChannel() { this->tag = "BN"; }
  Channel TrackingChannel() const override { return Channel::Banner; }

  bool activateResult = true;
  bool expandResult = true;
  bool ableToShow = false;

  void InitManually(BannerPlacement placement) override { Record("BN.InitManually " + Slot(placement)); }
  bool ActivateView(BannerPlacement placement) override {
    Record("BN.ActivateView " + Slot(placement));
    return activateResult;
  }
  void Show(BannerPlacement placement) override { Record("BN.Show " + Slot(placement)); }
  bool Expand(BannerPlacement placement, bool enableClick) override {
    // Slot 1 without clicks gives "BN.Expand 1 False".
    Record("BN.Expand " + Slot(placement) + (enableClick ? " True" : " False"));
    return expandResult;
  }
  void Hide(BannerPlacement placement) override { Record("BN.Hide " + Slot(placement)); }
  bool AbleToShowAt(BannerPlacement placement) override {
    // The slot shows only in the line; the answer is the same for every placement.
    Record("BN.AbleToShowAt " + Slot(placement));
    return ableToShow;
  }

 private:
  // The number is the enumerator's own value, so renumbering BannerPlacement changes the lines
  // that tests expect.
  static std::string Slot(BannerPlacement placement) { return std::to_string(static_cast<int>(placement)); }
};
template <>
class FakeChannel<BannerChannelBase> : public FakeBannerChannel {};

// "MREC.UpdatePos 6", "MREC.UpdatePos target".
class FakeMrecChannel : public FakeChannelOf<MrecChannelBase> {
 public:
  FakeMrecChannel() {
    this->tag = "MREC";
    this->channel = Channel::Mrec;
  }
  Channel TrackingChannel() const override { return Channel::Mrec; }

  bool activateResult = true;
  bool ableToShow = false;
  engine::Vector2 size{};

  void InitManually() override { Record("MREC.InitManually"); }
  void Show() override { Record("MREC.Show"); }
  bool ActivateView() override {
    Record("MREC.ActivateView");
    return activateResult;
  }
  void Hide() override { Record("MREC.Hide"); }
  void UpdatePos(std::int32_t adPosition) override { Record("MREC.UpdatePos " + std::to_string(adPosition)); }
  // Neither pointer is read, so null works too and the line cannot tell one target from another.
  void UpdatePos(engine::GameObject*, engine::Camera*) override { Record("MREC.UpdatePos target"); }
  bool AbleToShow() override { return ableToShow; }
  engine::Vector2 GetSize() override { return size; }
};
template <>
class FakeChannel<MrecChannelBase> : public FakeMrecChannel {};

// "PU.Show pu_home", "PU.UpdatePos pu_home layout" (or "null").
class FakePopupChannel : public FakeChannelOf<PopupChannelBase> {
 public:
  FakePopupChannel() {
    this->tag = "PU";
    this->channel = Channel::Popup;
  }
  Channel TrackingChannel() const override { return Channel::Popup; }

  bool ableToShow = false;
  bool groupReady = false;

  void InitManually(std::string_view groupName) override { Record("PU.InitManually " + std::string(groupName)); }
  void ForceInitManually(std::string_view groupName) override {
    Record("PU.ForceInitManually " + std::string(groupName));
  }
  void Show(std::string_view pos) override { Record("PU.Show " + std::string(pos)); }
  void Hide(std::string_view pos) override { Record("PU.Hide " + std::string(pos)); }
  void UpdatePos(std::string_view pos, PULayout* layout) override {
    // Notes only whether a layout was given; its values are not read and the pointer is not kept.
    Record("PU.UpdatePos " + std::string(pos) + (layout ? " layout" : " null"));
  }
  bool AbleToShow(std::string_view pos) override {
    Record("PU.AbleToShow " + std::string(pos));
    return ableToShow;
  }
  bool IsGroupReady(std::string_view groupName) override {
    // Set apart from ableToShow, so a test can have a ready group whose position may not show.
    Record("PU.IsGroupReady " + std::string(groupName));
    return groupReady;
  }
};
template <>
class FakeChannel<PopupChannelBase> : public FakePopupChannel {};

class FakeCollapChannel : public FakeChannelOf<CollapChannelBase> {
 public:
  FakeCollapChannel() {
    this->tag = "CL";
    this->channel = Channel::Collap;
  }
  Channel TrackingChannel() const override { return Channel::Collap; }

  // Show and Hide do not touch this; a test changes it by hand to follow the view's state.
  bool ableToShow = false;

  void InitManually() override { Record("CL.InitManually"); }
  void Show() override { Record("CL.Show"); }
  void Hide() override { Record("CL.Hide"); }
  bool AbleToShow() override { return ableToShow; }
};
template <>
class FakeChannel<CollapChannelBase> : public FakeCollapChannel {};

}  // namespace tarn::testing
