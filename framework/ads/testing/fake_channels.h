#pragma once
// Test doubles of the channel systems as the ads hub and the facade see them: each records its setup
// and the calls that reach it, in a journal shared by all of them. Header only and free of
// test-framework includes.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ads/api/ad_channel_system.h"

namespace tarn::testing {

// Lines such as "FA.Setup core=fake_core enabled=True", "FA.Show fa0_ms", "RW.InitManually".
using ChannelJournal = std::vector<std::string>;

// A channel of any record type that only records its setup.
template <class TBase>
class FakeChannel : public TBase {
 public:
  ChannelJournal* journal = nullptr;
  std::string tag = "CH";
  Channel channel = Channel::Banner;

  Channel TrackingChannel() const override { return channel; }
  std::string GetDebugInfo() override { return tag; }
  void Setup(AdCoreBase* core, std::shared_ptr<const typename TBase::Config> configs) override {
    TBase::Setup(core, std::move(configs));
    Record(tag + ".Setup core=" + (core ? core->AdCoreName() : std::string("null")) +
           " enabled=" + (this->configs() ? (this->configs()->isEnabled ? "True" : "False") : "null"));
  }

 protected:
  void Record(std::string line) {
    if (journal) journal->push_back(std::move(line));
  }
};

class FakeForceAdChannel : public FakeChannel<ForceAdChannelBase> {
 public:
  FakeForceAdChannel() { tag = "FA"; }
  Channel TrackingChannel() const override { return Channel::ForceAd; }

  bool showResult = false;
  bool runActionOnShow = true;  // a refusal runs the completion at once, as the real channel does
  std::vector<BreakAdNoticeHandler> notices;

  bool Show(std::string_view pos, AdAction actionDone) override {
    Record("FA.Show " + std::string(pos));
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
    notices.push_back(handler);
  }
  void BreakAd_RemoveNotifyBeforeShow(const BreakAdNoticeHandler& handler) override {
    Record("FA.RemoveNotice");
    for (auto it = notices.rbegin(); it != notices.rend(); ++it) {
      if (it->SameAs(handler)) {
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
    if (ignoreAd && onRewardSuccess) onRewardSuccess();
    return showResult;
  }
  bool AbleToShow() override { return ableToShow; }
  bool IgnoreAd() const override { return ignoreAd; }
  void set_IgnoreAd(bool value) override {
    Record(std::string("RW.IgnoreAd=") + (value ? "True" : "False"));
    ignoreAd = value;
  }
};

}  // namespace tarn::testing
