/*
 * Presents several ad sources as one group and picks the source to use afresh on each call: a
 * ready one, else a started one, else the primary. Shows go through ShowThrough, which contains a
 * source's exception and still ends the show exactly once. Load and show failures arrive over the
 * event bus and start the next source when the newest started one fails. The base class keeps the
 * candidates and tracks how far down the list has been started.
 */
#include "framework/ads/core/fs_fallback_group.h"

#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "engine/text/format.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using engine::text::Format;
constexpr Layer kLayer = Layer::adcore;
// A contained show error has no network code.
constexpr std::int32_t kShowErrorCode = 0;

// The switch has no default, so a compiler can warn when an enumerator is added. A value outside
// the enumeration gives an empty view.
std::string_view GroupAdTypeName(GroupAdType type) {
  switch (type) {
    case GroupAdType::AppOpen: return "AppOpen";
    case GroupAdType::ForceAd: return "ForceAd";
    case GroupAdType::Rewarded: return "Rewarded";
    case GroupAdType::Banner: return "Banner";
    case GroupAdType::Mrec: return "Mrec";
    case GroupAdType::Popup: return "Popup";
    case GroupAdType::Collap: return "Collap";
    case GroupAdType::Other: return "Other";
  }
  return {};
}

// A text the source reports, read where an error must not escape.
template <class F>
std::string TextOrEmpty(F&& read) noexcept {
  // The function is noexcept, so an exception leaving it would end the program. Building the
  // returned string happens inside the try block too.
  try {
    return read();
  } catch (...) {
    return {};
  }
}

// The completion of one show, run at most once whoever asks first: the source when its show ends, or
// the fallback group when the source's show raised.
class OnceCompletion {
 public:
  explicit OnceCompletion(AdAction action) : action_(std::move(action)) {}
  void Run() {
    if (done_) return;
    // Set before the action runs, so an action that calls Run again, or one that throws, is not
    // run a second time.
    done_ = true;
    // The action is moved out first, so whatever it captured is released once it has run. An empty
    // action is skipped but still uses up the single run.
    if (AdAction action = std::exchange(action_, AdAction())) action();
  }
  bool done() const { return done_; }

 private:
  AdAction action_;
  bool done_ = false;
};

}  // namespace

FsFallbackGroup::FsFallbackGroup(std::vector<Candidate> candidates, bool useBackup, std::string adtype,
                                 GroupAdType trackingAdType, std::string debugPrefix, Channel defaultTrackingChannel,
                                 ModuleResolver debugModuleResolver)
    : Base(std::move(candidates), useBackup, std::move(adtype), std::move(debugPrefix), defaultTrackingChannel,
           std::move(debugModuleResolver)),
      trackingAdType_(trackingAdType) {
  // Runs in this body, after all members are set, since a bus event may reach the handlers as soon
  // as they are connected.
  SubscribeIfNeeded();
}

FsFallbackGroup::~FsFallbackGroup() = default;

void FsFallbackGroup::SubscribeCore() {
  // The handlers hold a bare this pointer, so they are valid only while the group lives. The
  // connections are kept so that UnsubscribeCore can drop them.
  onLoadFailed_ = NetEventSystem::OnFsLoadFailed().Subscribe(
      [this](const AdInfo& info, const std::string& error) { OnFsLoadFailed(info, error); });
  onShowFailed_ = NetEventSystem::OnFsShowFailed().Subscribe([this](const AdInfo& info) { OnFsShowFailed(info); });
}

void FsFallbackGroup::UnsubscribeCore() {
  onLoadFailed_.Disconnect();
  onShowFailed_.Disconnect();
}

// ---- Choosing a source ----

const FsFallbackGroup::Candidate* FsFallbackGroup::BestReadyCandidate() const {
  return GetFirstCandidateMatching([](const IFSGroup& group) { return group.GetReady(); }, "ReadyCheckError");
}

// With source 0 started but not ready and source 1 ready, source 1 is chosen; with neither ready,
// the started one is. The answer follows readiness, so two calls in a row may name different
// sources. It may be null, so callers check both the candidate and its group.
const FsFallbackGroup::Candidate* FsFallbackGroup::ChosenCandidate() const {
  if (const Candidate* ready = BestReadyCandidate()) return ready;
  if (const Candidate* started = GetBestInitializedCandidate()) return started;
  return GetPrimaryCandidate();
}

// ---- IGroup ----

std::string FsFallbackGroup::Id() const {
  const Candidate* chosen = ChosenCandidate();
  return chosen && chosen->Group() ? chosen->Group()->Id() : std::string();
}

std::string FsFallbackGroup::TrackingIdentitySource() const {
  const Candidate* chosen = ChosenCandidate();
  return chosen && chosen->Group() ? chosen->Group()->TrackingIdentitySource() : std::string();
}

// Only app open and rewarded groups have a type text here; the other kinds report an empty string.
std::string FsFallbackGroup::Adtype() const {
  switch (trackingAdType_) {
    case GroupAdType::AppOpen: return std::string(Tarn_ConstValue::adtype_ao);
    case GroupAdType::Rewarded: return std::string(Tarn_ConstValue::adtype_rw);
    default: return {};
  }
}

std::string FsFallbackGroup::GetDebugInfo() const {
  const std::string title = Format("{0} Fallback", GroupAdTypeName(trackingAdType_));
  return BuildDebugInfo(title, [](const IFSGroup& group) {
    bool ready = false;
    // A source that throws while being asked counts as not ready, so one faulty source does not
    // spoil the debug text for the rest.
    try {
      ready = group.GetReady();
    } catch (...) {
      ready = false;
    }
    return Format("ready={0}", ready);
  });
}

// ---- IFSGroup ----

void FsFallbackGroup::Initialize() {
  // Only says how a source is started; which source gets started, and whether it already was, is
  // decided by the base class.
  EnsureInitialized([](IFSGroup& group) { group.Initialize(); });
}

bool FsFallbackGroup::ForceInitialize() {
  const Candidate* chosen = ChosenCandidate();
  if (chosen == nullptr || chosen->Group() == nullptr) {
    FDS::Warn(kLayer, DebugModule(), Title(".ForceInitBlocked"), [this] {
      return Format("reason=no_candidate candidates={0} useBackup={1}", static_cast<int>(Candidates().size()),
                    UseBackup());
    });
    return false;
  }
  FDS::Log(kLayer, DebugModule(), Title(".ForceInitPick"), [chosen] {
    return "pick=" + chosen->Label() + " mediation=" + chosen->Mediation() + " id=" + chosen->Group()->Id();
  });
  return chosen->Group()->ForceInitialize();
}

// Uses the same choice as Show, so true means Show would take its ready branch, provided readiness
// does not change in between.
bool FsFallbackGroup::GetReady() const { return BestReadyCandidate() != nullptr; }

bool FsFallbackGroup::Show(std::string_view pos, AdAction onBeforeAdShow, AdAction onAdShowComplete) {
  if (const Candidate* ready = BestReadyCandidate()) {
    FDS::Log(kLayer, DebugModule(), Title(".ShowPick"), [ready, pos] {
      return "pick=" + ready->Label() + " mediation=" + ready->Mediation() + " id=" + ready->Group()->Id() +
             " pos=" + std::string(pos);
    });
    return ShowThrough(*ready, pos, std::move(onBeforeAdShow), std::move(onAdShowComplete));
  }

  FDS::Warn(kLayer, DebugModule(), Title(".ShowBlocked"), [this, pos] {
    return Format("reason=no_ready pos={0} candidates={1} useBackup={2}", pos, static_cast<int>(Candidates().size()),
                  UseBackup());
  });
  // With backups in use the refusal ends here: it is tracked as not ready, no source is asked to
  // show, and neither callback runs.
  if (UseBackup()) {
    NetTrackingSystem::ShowGroupFail(trackingAdType_, pos, TrackingReason::NotReady, TrackingChannel());
    return false;
  }
  // Without backups the started source takes the refusal itself: it reports the failure and reloads,
  // and that failure may start the next source.
  const Candidate* fallback = GetBestInitializedCandidate();
  if (fallback == nullptr) fallback = GetPrimaryCandidate();
  // With nothing to hand the refusal to, the result is false and the completion is not run, so the
  // caller must not wait for it.
  if (fallback == nullptr || fallback->Group() == nullptr) return false;
  return ShowThrough(*fallback, pos, std::move(onBeforeAdShow), std::move(onAdShowComplete));
}

bool FsFallbackGroup::ShowThrough(const Candidate& candidate, std::string_view pos, AdAction onBeforeAdShow,
                                  AdAction onAdShowComplete) {
  IFSGroup* group = candidate.Group();
  // Shared because the source may keep the callback long after this call returns. Both sides then
  // use the same done flag, so whichever comes second does nothing.
  auto completion = std::make_shared<OnceCompletion>(std::move(onAdShowComplete));
  AdAction complete = [completion] { completion->Run(); };
  try {
    return group->Show(pos, std::move(onBeforeAdShow), std::move(complete));
  } catch (...) {
    const std::string error = ErrorText(std::current_exception());
    // The source has just thrown and may throw again when asked for its id. An empty id is
    // accepted so that the steps below still run.
    const std::string id = TextOrEmpty([group] { return group->Id(); });
    FDS::Error(kLayer, DebugModule(), Title(".ShowError"), [&] {
      return "pick=" + candidate.Label() + " mediation=" + candidate.Mediation() + " id=" + id +
             " pos=" + std::string(pos) + " err=" + error;
    });
    // Ends the show as a network show failure does: tracked, the completion, then the failure event.
    // The source gets no second chance to complete it.
    try {
      // Each closing step has its own try block, so a failure in tracking cannot keep the
      // completion or the failure event from happening.
      NetTrackingSystem::TrackGroupShowFailed(trackingAdType_,
                                              TextOrEmpty([group] { return group->TrackingIdentitySource(); }), pos,
                                              kShowErrorCode, TrackingChannel());
    } catch (...) {
      engine::Debug::LogException(std::current_exception());
    }
    try {
      // If the source had already completed the show before it raised, this call has no effect.
      completion->Run();
    } catch (...) {
      engine::Debug::LogException(std::current_exception());
    }
    // Describes the failed source so that subscribers can match it, this group's own handler among
    // them, which looks its candidate up from this record.
    AdInfo info;
    info.id = id;
    info.adtype = AdtypeText();
    info.mediation = candidate.Mediation();
    info.pos = std::string(pos);
    try {
      // This group listens to the same event, so the call comes back into OnFsShowFailed and may
      // start the next source. It comes after the completion, so the caller's show is over by
      // then.
      NetEventSystem::OnFsShowFailed().Invoke(info);
    } catch (...) {
      engine::Debug::LogException(std::current_exception());
    }
    // Reports true although the source failed, because the show has been ended here and its
    // completion already used up.
    return true;
  }
}

// ---- Bus events ----

void FsFallbackGroup::OnFsLoadFailed(const AdInfo& info, const std::string& error) {
  const int index = FindCandidateIndex(info);
  // The bus also carries failures of sources outside this group; those have no index here and are
  // ignored.
  if (index < 0) return;
  const Candidate& candidate = Candidates()[static_cast<std::size_t>(index)];
  FDS::Warn(kLayer, DebugModule(), Title(".LoadFail"),
            [&] { return Format("idx={0} label={1} err={2}", index, candidate.Label(), error); });
  // Only the newest source's failure moves on; an older source keeps retrying by itself.
  if (index == HighestInitializedIndex())
    InitializeNextCandidate("load_fail", [](IFSGroup& group) { group.Initialize(); });
}

void FsFallbackGroup::OnFsShowFailed(const AdInfo& info) {
  const int index = FindCandidateIndex(info);
  if (index < 0) return;
  const Candidate& candidate = Candidates()[static_cast<std::size_t>(index)];
  FDS::Warn(kLayer, DebugModule(), Title(".ShowFail"),
            [&] { return Format("idx={0} label={1} pos={2}", index, candidate.Label(), info.pos); });
  // With sources 0 and 1 started, a failed show of source 0 changes nothing, while one of source 1
  // starts the next candidate. This keeps a single failure from starting several sources.
  if (index == HighestInitializedIndex())
    InitializeNextCandidate("show_fail", [](IFSGroup& group) { group.Initialize(); });
}

}  // namespace tarn
