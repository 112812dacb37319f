#pragma once
// The base of the fallback groups: one group of a format that stands in front of one source group per
// back-end (AdMob, the native Android SDK, MAX), in the priority order the ad core derived from the
// mediation document, and forwards every call to one of them.
//
// It starts the sources one at a time in list order, finds the source an ad event concerns, hands
// the tracking channel down to every source and writes the group's debug text. Which bus events it
// listens to is the derived group's choice; a derived group starts listening at the end of its own
// constructor (SubscribeIfNeeded) and holds its handlers as scoped subscriptions, so a destroyed group
// never hears an event. Main thread only, like the bus events it hears.
//
// The source groups belong to the back-end managers (or, for a group made for this source alone, to
// the candidate); the ad core keeps the managers alive for as long as the fallback groups it built.

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/text/format.h"
#include "framework/ads/api/ad_records.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/diagnostics/tracking_channel.h"

namespace tarn {

// What the ad core releases before it drops a group: the group stops listening to the bus.
class IDisposableGroup {
 public:
  virtual ~IDisposableGroup() = default;
  // A second call does nothing.
  virtual void Dispose() = 0;
};

// One source of a fallback group: a back-end's group with the labels that name it.
template <class T>
class FallbackCandidate {
 public:
  // group may be null; such a candidate is skipped by every operation.
  FallbackCandidate(std::string label, std::string mediation, T* group)
      : label_(std::move(label)), mediation_(std::move(mediation)), group_(group) {}
  // A candidate that owns its group (one made for this source alone).
  FallbackCandidate(std::string label, std::string mediation, std::unique_ptr<T> ownedGroup)
      : label_(std::move(label)), mediation_(std::move(mediation)), group_(ownedGroup.get()), owned_(std::move(ownedGroup)) {}

  // "Admob", "Android" or "Max".
  const std::string& Label() const { return label_; }
  // The back-end's tag as ad events carry it in AdInfo::mediation.
  const std::string& Mediation() const { return mediation_; }
  T* Group() const { return group_; }

  // The group has been told to start through the fallback group.
  bool WasInitialized = false;

 private:
  std::string label_;
  std::string mediation_;
  T* group_ = nullptr;
  std::unique_ptr<T> owned_;
};

// The sequential source list shared by the full-screen and the view fallback groups; T is the source
// contract (IFSGroup or IRectGroup).
template <class T>
class SequentialFallbackGroupBase : public IDisposableGroup {
 public:
  using Candidate = FallbackCandidate<T>;
  // Picks the flow-log module of the group's lines from its current tracking channel.
  using ModuleResolver = std::function<Module(std::optional<Channel>)>;

  ~SequentialFallbackGroupBase() override = default;
  SequentialFallbackGroupBase(const SequentialFallbackGroupBase&) = delete;
  SequentialFallbackGroupBase& operator=(const SequentialFallbackGroupBase&) = delete;

  void Dispose() override {
    if (!subscribed_) return;
    subscribed_ = false;
    UnsubscribeCore();
    OnDisposed();
  }

  // Starts listening unless it already does.
  void SubscribeIfNeeded() {
    if (subscribed_) return;
    subscribed_ = true;
    SubscribeCore();
  }

  // Stores the channel and passes it to every source; a source started later gets it again then.
  virtual void SetTrackingChannel(Channel channel) {
    trackingChannel_ = channel;
    for (const Candidate& candidate : candidates_)
      if (T* group = candidate.Group()) group->SetTrackingChannel(channel);
  }

  Module DebugModule() const { return debugModuleResolver_ ? debugModuleResolver_(trackingChannel_) : Module::adcore; }
  Channel TrackingChannelOrDefault() const { return trackingChannel_.value_or(defaultTrackingChannel_); }
  std::optional<Channel> TrackingChannel() const { return trackingChannel_; }
  const std::vector<Candidate>& Candidates() const { return candidates_; }
  bool UseBackup() const { return useBackup_; }
  bool IsSubscribed() const { return subscribed_; }
  bool IsInit() const { return isInit_; }
  // The newest source started through this group; -1 before the first.
  int HighestInitializedIndex() const { return highestInitializedIndex_; }

 protected:
  // adtype is the ad-type text of the sources' events ("Interstitial", "Rewarded", ...); debugPrefix
  // heads the titles of the group's flow-log lines.
  SequentialFallbackGroupBase(std::vector<Candidate> candidates, bool useBackup, std::string adtype,
                              std::string debugPrefix, Channel defaultTrackingChannel, ModuleResolver debugModuleResolver)
      : adtype_(std::move(adtype)),
        debugPrefix_(std::move(debugPrefix)),
        defaultTrackingChannel_(defaultTrackingChannel),
        debugModuleResolver_(std::move(debugModuleResolver)),
        candidates_(std::move(candidates)),
        useBackup_(useBackup) {}

  virtual void SubscribeCore() = 0;
  // Detaches exactly what SubscribeCore attached.
  virtual void UnsubscribeCore() = 0;
  virtual void OnDisposed() {}

  using GroupAction = std::function<void(T&)>;
  using CandidateAction = std::function<void(Candidate&)>;

  // The first start: the first usable source, once for the life of the group.
  void EnsureInitialized(const GroupAction& initializeGroup, const CandidateAction& afterInitialize = {}) {
    if (isInit_) return;
    isInit_ = true;
    InitializeNextCandidate("init", initializeGroup, afterInitialize);
  }

  // Starts the first usable source after the newest one; source ("init", "load_fail", "show_fail")
  // only reaches the log. A source is never started twice through here.
  void InitializeNextCandidate(std::string_view source, const GroupAction& initializeGroup,
                               const CandidateAction& afterInitialize = {}) {
    for (std::size_t i = static_cast<std::size_t>(highestInitializedIndex_ + 1); i < candidates_.size(); ++i) {
      Candidate& candidate = candidates_[i];
      T* group = candidate.Group();
      if (candidate.WasInitialized || group == nullptr) continue;
      candidate.WasInitialized = true;
      highestInitializedIndex_ = static_cast<int>(i);
      group->SetTrackingChannel(TrackingChannelOrDefault());
      NetFlowDebugSystem::Log(Layer::adcore, DebugModule(), Title(".InitNext"), [&] {
        return engine::text::Format("source={0} idx={1} label={2} mediation={3} id={4}", source, static_cast<int>(i),
                                    candidate.Label(), candidate.Mediation(), group->Id());
      });
      if (initializeGroup) initializeGroup(*group);
      if (afterInitialize) afterInitialize(candidate);
      return;
    }
    NetFlowDebugSystem::Log(Layer::adcore, DebugModule(), Title(".InitNext"),
                            [&] { return "source=" + std::string(source) + " idx=end no_more_candidates"; });
  }

  // The index of the source an ad event concerns (same ad type, unit id and back-end), or -1.
  int FindCandidateIndex(const AdInfo& info) const {
    if (info.adtype != adtype_) return -1;
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
      const Candidate& candidate = candidates_[i];
      const T* group = candidate.Group();
      if (group != nullptr && group->Id() == info.id && candidate.Mediation() == info.mediation)
        return static_cast<int>(i);
    }
    return -1;
  }

  // A source started outside InitializeNextCandidate (a rebuild) counts as started.
  void RaiseHighestInitializedIndex(int index) {
    if (highestInitializedIndex_ < index) highestInitializedIndex_ = index;
  }

  const Candidate* GetPrimaryCandidate() const { return candidates_.empty() ? nullptr : &candidates_.front(); }

  const Candidate* GetBestInitializedCandidate() const {
    for (const Candidate& candidate : candidates_)
      if (candidate.WasInitialized) return &candidate;
    return nullptr;
  }

  // The first source, in priority order, whose group passes the test. A test that raises counts as a
  // "no" and is logged under debugPrefix + "." + errorAction.
  const Candidate* GetFirstCandidateMatching(const std::function<bool(const T&)>& predicate,
                                             std::string_view errorAction) const {
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
      const Candidate& candidate = candidates_[i];
      const T* group = candidate.Group();
      if (group == nullptr) continue;
      try {
        if (predicate(*group)) return &candidate;
      } catch (...) {
        const std::string error = ErrorText(std::current_exception());
        NetFlowDebugSystem::Warn(Layer::adcore, DebugModule(), Title("." + std::string(errorAction)), [&] {
          return engine::text::Format("idx={0} label={1} err={2}", static_cast<int>(i), candidate.Label(), error);
        });
      }
    }
    return nullptr;
  }

  // The group's debug text; statusFactory (may be empty) adds a short status per source.
  std::string BuildDebugInfo(std::string_view title, const std::function<std::string(const T&)>& statusFactory) const {
    std::string text = "=== " + std::string(title) + " ===";
    text += "\nisInit: ";
    text += isInit_ ? "True" : "False";
    text += "\nhighestInitializedIndex: " + std::to_string(highestInitializedIndex_);
    text += "\nuseBackup: ";
    text += useBackup_ ? "True" : "False";
    text += "\ntrackingChannel: ";
    text += trackingChannel_ ? std::string(ToString(*trackingChannel_)) : std::string("(null)");
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
      const Candidate& candidate = candidates_[i];
      const T* group = candidate.Group();
      text += i == 0 ? "\n* " : "\n- ";
      text += candidate.Label() + " | mediation=" + candidate.Mediation() + " | id=" + (group ? group->Id() : "");
      text += " | init=";
      text += candidate.WasInitialized ? "True" : "False";
      std::string status;
      if (group != nullptr && statusFactory) {
        try {
          status = statusFactory(*group);
        } catch (...) {
          status.clear();
        }
      }
      if (!status.empty()) text += " | " + status;
    }
    return text;
  }

  // debugPrefix + suffix, built only while the flow log is on.
  std::string Title(std::string_view suffix) const {
    if (!NetFlowDebugSystem::Enabled()) return {};
    return debugPrefix_ + std::string(suffix);
  }

  // The message of an error caught at the group's boundary.
  static std::string ErrorText(const std::exception_ptr& error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      return e.what();
    } catch (...) {
      return "unknown error";
    }
  }

  const std::string& AdtypeText() const { return adtype_; }

 private:
  std::string adtype_;
  std::string debugPrefix_;
  Channel defaultTrackingChannel_;
  ModuleResolver debugModuleResolver_;
  bool subscribed_ = false;
  std::vector<Candidate> candidates_;
  bool useBackup_ = false;
  std::optional<Channel> trackingChannel_;
  bool isInit_ = false;
  int highestInitializedIndex_ = -1;
};

}  // namespace tarn
