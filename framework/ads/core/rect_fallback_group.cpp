/*
 * Presents one rectangular ad view out of several prioritised sources and keeps a replacement
 * loading behind it. Show and ActivateView pick a source and hand it to PresentCandidate, which
 * moves the current and visible indexes. Load events and a periodic watchdog then update the
 * per-source runtime state, and may swap the view to another source or rebuild one that is stuck.
 * Lower indexes have priority, and runtimeStates_ runs parallel to Candidates(), so an index means
 * the same source in both. Hide ends the active state but keeps the current index for a later
 * resume.
 */
#include "framework/ads/core/rect_fallback_group.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/time.h"
#include "engine/text/format.h"
#include "engine/text/numbers.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/diagnostics/net_flow_debug_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using engine::text::Format;
// Means no source. Line() also uses kNone - 1, that is -2, for no target field at all: a target of
// -1 prints "t=none", while -2 prints nothing.
constexpr int kNone = -1;

std::string_view ModeName(VisibleCommandMode mode) {
  switch (mode) {
    case VisibleCommandMode::None: return "None";
    case VisibleCommandMode::Activate: return "Activate";
    case VisibleCommandMode::Show: return "Show";
  }
  // Reached just for a value outside the enumerators, which C++ allows an enum to hold.
  return "None";
}

std::string F1(float value) { return engine::text::ToString(value, "0.0"); }

}  // namespace

// Base is initialised before the members, so adtype is copied into it first and moved into
// rectAdtype_ afterwards; moving it in the Base call would leave rectAdtype_ without the text.
RectFallbackGroupBase::RectFallbackGroupBase(std::vector<Candidate> candidates, bool useBackup, std::string adtype,
                                             GroupAdType trackingAdType, std::string ownerTag, std::string debugPrefix,
                                             std::string debugTitle, Channel defaultTrackingChannel,
                                             ModuleResolver debugModuleResolver)
    : Base(std::move(candidates), useBackup, adtype, std::move(debugPrefix), defaultTrackingChannel,
           std::move(debugModuleResolver)),
      debugTitle_(std::move(debugTitle)),
      ownerTag_(std::move(ownerTag)),
      rectAdtype_(std::move(adtype)),
      rectTrackingAdType_(trackingAdType) {
  SubscribeIfNeeded();
  // One state per candidate; the handlers index this vector without a further size check, so its
  // length must keep matching the candidate list.
  runtimeStates_.resize(Candidates().size());
  // Comes after subscribing, because StartWatchdog does nothing for a group that is not
  // subscribed.
  StartWatchdog();
}

RectFallbackGroupBase::~RectFallbackGroupBase() {
  // The coroutine runs on the AdsLogic host, not on this object, so it has to be stopped there;
  // the host may already be gone.
  if (watchdog_.running())
    if (AdsLogic* host = AdsLogic::Ins()) host->StopCoroutine(watchdog_);
}

float RectFallbackGroupBase::Now() { return engine::Time::realtimeSinceStartup(); }

// The callbacks hold a bare this pointer, so the subscriptions must end no later than the group
// does.
void RectFallbackGroupBase::SubscribeCore() {
  onLoaded_ = NetEventSystem::OnRectLoaded().Subscribe([this](const AdInfo& info) { OnRectLoaded(info); });
  onLoadFailed_ = NetEventSystem::OnRectLoadFailed().Subscribe(
      [this](const AdInfo& info, std::int32_t, const std::string& error) { OnRectLoadFailed(info, error); });
  onPaid_ = NetEventSystem::OnRectPaid().Subscribe([this](const AdInfo& info, const AdValueInfo&) { OnRectPaid(info); });
}

void RectFallbackGroupBase::UnsubscribeCore() {
  onLoaded_.Disconnect();
  onLoadFailed_.Disconnect();
  onPaid_.Disconnect();
}

void RectFallbackGroupBase::OnDisposed() {
  if (watchdog_.running())
    if (AdsLogic* host = AdsLogic::Ins()) host->StopCoroutine(watchdog_);
  // Dropping the handle makes running() false; StartWatchdog still refuses a restart once the
  // group is unsubscribed.
  watchdog_ = engine::Coroutine();
}

// ---- Log lines ----

std::string RectFallbackGroupBase::Describe(int i) const {
  // Log shorthand made of a letter and the index: "Admob" at 0 gives "A0", "Android" at 1 gives
  // "D1", and an unrecognised label is kept whole in front of its index.
  if (!InRange(i)) return "none";
  const std::string& label = Candidates()[static_cast<std::size_t>(i)].Label();
  std::string letter = label == "Admob" ? "A" : label == "Max" ? "M" : label == "Android" ? "D" : label;
  return letter + std::to_string(i);
}

void RectFallbackGroupBase::Line(bool warn, std::string_view code, int target, MessageFactory own) const {
  // Leaves before any text is built, so a message factory must not carry side effects that the
  // group depends on.
  if (!FDS::Enabled()) return;
  const std::string title = "RectFB " + std::string(code);
  const auto message = [&] {
    std::string text = Format("o={0} c={1}", ownerTag_, Describe(currentCandidateIndex_));
    if (target != kNone - 1) text += " t=" + Describe(target);
    text += Format(" a={0}", isViewActive_ ? 1 : 0);
    if (!lastVisiblePos_.empty()) text += " p=" + lastVisiblePos_;
    if (own) {
      std::string extra = own();
      if (!extra.empty()) text += " " + extra;
    }
    return text;
  };
  if (warn) {
    FDS::Warn(Layer::adcore, DebugModule(), title, message);
  } else {
    FDS::Log(Layer::adcore, DebugModule(), title, message);
  }
}

// ---- Terms ----

bool RectFallbackGroupBase::Usable(int i) const {
  // A usable source has a group, was started by this wrapper and reports a loaded ad. A loaded
  // source whose WasInitialized is still false does not count.
  if (!InRange(i)) return false;
  const Candidate& c = Candidates()[static_cast<std::size_t>(i)];
  return c.Group() != nullptr && c.WasInitialized && c.Group()->IsLoaded();
}

// Seconds the source's present ad has been on screen: the banked total plus the span still
// running. With 12 s banked and the clock started 5 s ago the result is 17. Negative parts are
// clamped to zero.
float RectFallbackGroupBase::Shown(int i) const {
  if (!InRange(i)) return 0;
  const CandidateRuntime& r = runtimeStates_[static_cast<std::size_t>(i)];
  float shown = std::max(0.f, r.ShowActiveDurationSeconds);
  if (r.ActiveShownStartedAt != CandidateRuntime::Unset) shown += std::max(0.f, Now() - r.ActiveShownStartedAt);
  return shown;
}

// The limit is exclusive: an ad shown for exactly SwapableShownDurationSeconds is still usable but
// no longer worth swapping to.
bool RectFallbackGroupBase::Swapable(int i) const { return Usable(i) && Shown(i) < SwapableShownDurationSeconds; }

// The wait grows by one step per recorded failure up to the maximum, so a source that keeps
// failing is rebuilt less often. Two failures give the base plus two steps, if that is below the
// cap.
float RectFallbackGroupBase::RecoveryTimeout(int i) const {
  const int fails = InRange(i) ? runtimeStates_[static_cast<std::size_t>(i)].RecoveryFailCount : 0;
  return std::min(RecoveryTimeoutBaseSeconds + RecoveryTimeoutStepSeconds * static_cast<float>(fails),
                  RecoveryTimeoutMaxSeconds);
}

// Freshness goes before priority. If source 0 is loaded but has used up its shown time and source
// 2 is fresh, 2 is chosen; if no source is fresh, the second pass takes 0.
int RectFallbackGroupBase::InitialChoice() const {
  const int n = static_cast<int>(Candidates().size());
  for (int i = 0; i < n; ++i)
    if (Swapable(i)) return i;
  for (int i = 0; i < n; ++i)
    if (Usable(i)) return i;
  return kNone;
}

const RectFallbackGroupBase::Candidate* RectFallbackGroupBase::CurrentOrLast() const {
  if (InRange(currentCandidateIndex_)) return &Candidates()[static_cast<std::size_t>(currentCandidateIndex_)];
  // Points into the candidate vector, so it stays valid just as long as that vector is not
  // reallocated. Null until something has been presented.
  return lastPresentedCandidate_;
}

// ---- Group contract ----

void RectFallbackGroupBase::InitializeSource(IRectGroup& group) { group.Initialize(); }

void RectFallbackGroupBase::AfterInitialize(Candidate& candidate, const std::string& source) {
  OnCandidateInitialized(candidate);
  // Derives the index from the element's address, so the argument must be a reference into
  // Candidates() itself, not a copy.
  const int i = static_cast<int>(&candidate - Candidates().data());
  // A first load is watched as a rebuild, which makes PingBackup leave the source alone while that
  // load is pending.
  BeginRecoveryWatch(i, source, true);
}

void RectFallbackGroupBase::Initialize() {
  EnsureInitialized([this](IRectGroup& g) { InitializeSource(g); },
                    [this](Candidate& c) { AfterInitialize(c, "init"); });
}

// Rebuilds the current source, else the first usable one, else source 0. With an empty list index
// 0 is out of range and RebuildCandidate returns false.
bool RectFallbackGroupBase::Rebuild() {
  int i = currentCandidateIndex_;
  if (i < 0) {
    const int n = static_cast<int>(Candidates().size());
    i = 0;
    for (int k = 0; k < n; ++k) {
      if (Usable(k)) {
        i = k;
        break;
      }
    }
  }
  return RebuildCandidate(i, "wrapper_rebuild");
}

bool RectFallbackGroupBase::IsLoaded() const {
  return GetFirstCandidateMatching([](const IRectGroup& g) { return g.IsLoaded(); }, "LoadedCheckError") != nullptr;
}

// Puts source i on screen and makes it current. Returning false before the switch below leaves the
// old source untouched; a refused ActivateView comes after it, so the old source is then already
// hidden while currentCandidateIndex_ still names it. TrySwap handles that case by presenting the
// old source again.
bool RectFallbackGroupBase::PresentCandidate(int i, VisibleCommandMode mode, const std::string& source) {
  if (!InRange(i)) return false;
  Candidate& candidate = MutableCandidates()[static_cast<std::size_t>(i)];
  IRectGroup* group = candidate.Group();
  if (group == nullptr) return false;
  // The channel and the presenting hook are applied before the view appears, so that they are in
  // place for whatever the source reports about this presentation.
  group->SetTrackingChannel(TrackingChannelOrDefault());
  OnCandidatePresenting(candidate);
  if (mode == VisibleCommandMode::Show) {
    // Checked before the previous source is disturbed, so a show that cannot succeed does not
    // blank the screen.
    if (!group->IsLoaded()) {
      Line(true, "PB", i, [&] { return Format("source={0} idx={1} reason=not_loaded", source, i); });
      return false;
    }
    Line(false, "PR", i, [&] {
      return Format("source={0} mode=show idx={1} label={2} mediation={3} pos={4}", source, i, candidate.Label(),
                    candidate.Mediation(), lastVisiblePos_);
    });
  } else {
    Line(false, "PR", i, [&] {
      return Format("source={0} mode=activate idx={1} label={2} mediation={3} pos={4}", source, i, candidate.Label(),
                    candidate.Mediation(), lastVisiblePos_);
    });
  }
  // The previous source goes off screen first: left visible it would stay "showing" and could never
  // be rebuilt, and two views would share the screen.
  const int previous = currentCandidateIndex_;
  if (previous >= 0 && previous != i) {
    StopCurrentWatch(previous, "present_switch");
    PauseShownClock(previous, "present_switch");
  }
  if (visibleIndex_ >= 0 && visibleIndex_ != i) HideVisible();
  if (mode == VisibleCommandMode::Show) {
    group->Show(lastVisiblePos_);
  } else if (!group->ActivateView(lastVisiblePos_)) {
    return false;
  }
  // Both indexes are set before the clock and the watch are started, since TouchCurrentWatch
  // ignores a source that is not the current one.
  currentCandidateIndex_ = i;
  visibleIndex_ = i;
  lastPresentedCandidate_ = &candidate;
  StartShownClock(i, source);
  TouchCurrentWatch(i, source);
  return true;
}

// Records the request before looking for a source. If nothing is usable it returns false but the
// view stays active, and OnRectLoaded presents the first source that loads, at the remembered
// position.
bool RectFallbackGroupBase::ActivateView(std::string_view pos) {
  isViewActive_ = true;
  lastVisibleCommandMode_ = VisibleCommandMode::Activate;
  lastVisiblePos_ = std::string(pos);
  // A current source that is still usable is kept, even past its swap limit, to avoid a needless
  // change of view. If presenting it fails, the normal choice follows.
  if (currentCandidateIndex_ >= 0 && Usable(currentCandidateIndex_) &&
      PresentCandidate(currentCandidateIndex_, PresentationMode(), "activate_resume"))
    return true;
  const int choice = InitialChoice();
  if (choice != kNone) return PresentCandidate(choice, VisibleCommandMode::Activate, "activate_first");
  EnsureInitialized([this](IRectGroup& g) { InitializeSource(g); },
                    [this](Candidate& c) { AfterInitialize(c, "activate_init"); });
  Line(false, "AW", kNone - 1, [&] {
    return Format("pos={0} current=none candidates={1}", lastVisiblePos_, static_cast<int>(Candidates().size()));
  });
  return false;
}

// Unlike ActivateView, a show with no usable source leaves the active flag, mode and position as
// they were, so a refused request is not queued for a later load.
void RectFallbackGroupBase::Show(std::string_view pos) {
  const int i = currentCandidateIndex_ >= 0 && Usable(currentCandidateIndex_) ? currentCandidateIndex_ : InitialChoice();
  if (i == kNone) {
    Line(true, "SB", kNone - 1, [&] {
      return Format("reason=no_candidate pos={0} candidates={1}", pos, static_cast<int>(Candidates().size()));
    });
    return;
  }
  lastVisibleCommandMode_ = VisibleCommandMode::Show;
  lastVisiblePos_ = std::string(pos);
  isViewActive_ = true;
  PresentCandidate(i, VisibleCommandMode::Show, "show");
}

void RectFallbackGroupBase::Hide() {
  // Cleared first, and also when there is nothing to hide, so that later load events and timeouts
  // no longer present a source.
  isViewActive_ = false;
  const Candidate* candidate = CurrentOrLast();
  if (candidate == nullptr || candidate->Group() == nullptr) {
    Line(true, "HB", kNone - 1,
         [&] { return Format("reason=no_candidate candidates={0}", static_cast<int>(Candidates().size())); });
    return;
  }
  // An index of -1 is harmless here: both helpers return on an index out of range. The clock is
  // banked rather than reset, so the same ad resumes with its shown time intact.
  StopCurrentWatch(currentCandidateIndex_, "hide");
  PauseShownClock(currentCandidateIndex_, "hide");
  Line(false, "HD", kNone - 1, [&] {
    return "pick=" + candidate->Label() + " mediation=" + candidate->Mediation() + " id=" + candidate->Group()->Id();
  });
  candidate->Group()->Hide();
  visibleIndex_ = kNone;
}

void RectFallbackGroupBase::HideVisible() {
  // The index is cleared before Hide is called, so a nested call finds nothing left to hide.
  const int v = std::exchange(visibleIndex_, kNone);
  if (!InRange(v)) return;
  if (IRectGroup* group = Candidates()[static_cast<std::size_t>(v)].Group()) group->Hide();
}

bool RectFallbackGroupBase::Expand(bool enableClick) {
  const Candidate* candidate = CurrentOrLast();
  if (candidate == nullptr || candidate->Group() == nullptr) {
    Line(true, "EB", kNone - 1,
         [&] { return Format("reason=no_candidate candidates={0}", static_cast<int>(Candidates().size())); });
    return false;
  }
  Line(false, "EX", kNone - 1, [&] {
    return Format("pick={0} mediation={1} id={2} enableClick={3}", candidate->Label(), candidate->Mediation(),
                  candidate->Group()->Id(), enableClick);
  });
  return candidate->Group()->Expand(enableClick);
}

// Falls from the current source to a loaded one, a started one and then the primary. The result
// can be null, in which case Id and TrackingIdentitySource answer an empty string.
const RectFallbackGroupBase::Candidate* RectFallbackGroupBase::FallbackCandidateForIdentity() const {
  if (InRange(currentCandidateIndex_)) return &Candidates()[static_cast<std::size_t>(currentCandidateIndex_)];
  if (const Candidate* loaded = GetFirstCandidateMatching([](const IRectGroup& g) { return g.IsLoaded(); }, "LoadedCheckError"))
    return loaded;
  if (const Candidate* started = GetBestInitializedCandidate()) return started;
  return GetPrimaryCandidate();
}

// Prefers the source on screen or last presented, because sizes may differ between sources.
// Without any candidate the result is a default Vector2.
engine::Vector2 RectFallbackGroupBase::Mrec_GetSize() const {
  const Candidate* c = InRange(currentCandidateIndex_) ? &Candidates()[static_cast<std::size_t>(currentCandidateIndex_)]
                                                       : lastPresentedCandidate_;
  if (c == nullptr) c = GetFirstCandidateMatching([](const IRectGroup& g) { return g.IsLoaded(); }, "LoadedCheckError");
  if (c == nullptr) c = GetBestInitializedCandidate();
  if (c == nullptr) c = GetPrimaryCandidate();
  return c && c->Group() ? c->Group()->Mrec_GetSize() : engine::Vector2();
}

// Hidden usable sources are moved too, so a later swap brings in a view that is already in the
// right place.
void RectFallbackGroupBase::Mrec_UpdatePos(std::int32_t position) {
  for (int i = 0; i < static_cast<int>(Candidates().size()); ++i)
    if (Usable(i)) Candidates()[static_cast<std::size_t>(i)].Group()->Mrec_UpdatePos(position);
}

void RectFallbackGroupBase::Mrec_UpdatePos(engine::GameObject* target, engine::Camera* camera) {
  for (int i = 0; i < static_cast<int>(Candidates().size()); ++i)
    if (Usable(i)) Candidates()[static_cast<std::size_t>(i)].Group()->Mrec_UpdatePos(target, camera);
}

// Goes to every source that has a group, loaded or not, in contrast to the Mrec overloads, which
// skip sources that are not usable.
void RectFallbackGroupBase::Pu_UpdatePos(float xDp, float yDp, float w, float h) {
  for (const Candidate& c : Candidates())
    if (c.Group()) c.Group()->Pu_UpdatePos(xDp, yDp, w, h);
}

std::string RectFallbackGroupBase::Id() const {
  const Candidate* c = FallbackCandidateForIdentity();
  return c && c->Group() ? c->Group()->Id() : std::string();
}

std::string RectFallbackGroupBase::TrackingIdentitySource() const {
  const Candidate* c = FallbackCandidateForIdentity();
  return c && c->Group() ? c->Group()->TrackingIdentitySource() : std::string();
}

// ---- Events ----

void RectFallbackGroupBase::OnRectLoaded(const AdInfo& info) {
  const int i = FindCandidateIndex(info);
  // The events are shared by all groups; a negative index means that this ad belongs to some other
  // group.
  if (i < 0) return;
  CandidateRuntime& r = runtimeStates_[static_cast<std::size_t>(i)];
  r.HasEverLoaded = true;
  r.RefreshFailStreak = 0;
  r.RecoveryFailCount = 0;
  // A new ad starts with a full shown-time allowance. The running clock must be cleared as well,
  // otherwise StartShownClock below would return early and the old ad's time would count against
  // the new one.
  r.ShowActiveDurationSeconds = 0;
  r.ActiveShownStartedAt = CandidateRuntime::Unset;
  EndRecoveryWatch(i, "loaded");
  TouchCurrentWatch(i, "loaded");
  OnCandidateLoaded(MutableCandidates()[static_cast<std::size_t>(i)]);
  Line(false, "Ld", i, [&] {
    return Format("idx={0} label={1} current={2} active={3} shown={4:0.0}", i,
                  Candidates()[static_cast<std::size_t>(i)].Label(), i == currentCandidateIndex_, isViewActive_, Shown(i));
  });
  if (i == currentCandidateIndex_ && isViewActive_) StartShownClock(i, "loaded");
  // While hidden, a load just updates the state; nothing may appear on screen.
  if (!isViewActive_) return;
  // With no usable current source the view is empty or stale, so the best choice is presented at
  // once. Otherwise a loaded backup merely offers a swap, which SwapAllowed may turn down.
  if (currentCandidateIndex_ < 0 || !Usable(currentCandidateIndex_)) {
    const int choice = InitialChoice();
    if (choice != kNone) PresentCandidate(choice, PresentationMode(), "loaded_first_active");
  } else if (i != currentCandidateIndex_) {
    TrySwap("backup_loaded");
  }
}

// Splits failures by history. After a successful load a failure is a failed refresh; before one,
// or after RebuildCandidate has cleared HasEverLoaded, it is an initial failure. The first kind
// feeds the swap decision for the current source, the second moves loading on to a further source.
void RectFallbackGroupBase::OnRectLoadFailed(const AdInfo& info, const std::string& error) {
  const int i = FindCandidateIndex(info);
  if (i < 0) return;
  CandidateRuntime& r = runtimeStates_[static_cast<std::size_t>(i)];
  const std::string label = Candidates()[static_cast<std::size_t>(i)].Label();
  const int c = currentCandidateIndex_;
  if (r.HasEverLoaded) {
    r.RefreshFailStreak += 1;
    // Even a failure shows that the current source still responds, so its silence timer starts
    // again.
    TouchCurrentWatch(i, "refresh_fail");
    if (i != c || !isViewActive_) {
      // The count is raised before the progress time is renewed, so the restarted wait already
      // uses the longer timeout.
      r.RecoveryFailCount += 1;
      TouchRecoveryProgress(i, "refresh_fail");
      if (c >= 0 && isViewActive_ && i != c) PingBackupAfter(i, "backup_refresh_fail");
    }
    Line(true, "RF", i, [&] {
      return Format("idx={0} label={1} streak={2} err={3} rf={4} to={5:0}", i, label, r.RefreshFailStreak, error,
                    r.RecoveryFailCount, RecoveryTimeout(i));
    });
    if (i == currentCandidateIndex_ && isViewActive_) {
      // Getting a backup under way comes first; the swap then succeeds if a backup is ready and
      // this failure, already added to the streak, reaches the threshold. With a threshold of 2
      // the second failed refresh in a row swaps.
      PingBackupOf(i, "current_refresh_fail");
      TrySwap("current_refresh_fail");
    }
    return;
  }
  r.RecoveryFailCount += 1;
  TouchRecoveryProgress(i, "initial_fail");
  Line(true, "IF", i, [&] {
    return Format("idx={0} label={1} err={2} rf={3} to={4:0}", i, label, error, r.RecoveryFailCount,
                  RecoveryTimeout(i));
  });
  // With a view already active, a failing backup passes the turn down the list instead of starting
  // the next unstarted source.
  if (c >= 0 && isViewActive_ && i != c) {
    PingBackupAfter(i, "backup_initial_fail");
    return;
  }
  // Restricting this to the newest started source opens sources one at a time; a repeated failure
  // of an earlier one does not start another.
  if (i == HighestInitializedIndex()) {
    InitializeNextCandidate("load_fail", [this](IRectGroup& g) { InitializeSource(g); },
                            [this](Candidate& cand) { AfterInitialize(cand, "load_fail_init_next"); });
  }
}

void RectFallbackGroupBase::OnRectPaid(const AdInfo& info) {
  const int i = FindCandidateIndex(info);
  if (i < 0) return;
  Line(false, "Pd", i, [&] {
    return Format("idx={0} label={1} current={2}", i, Candidates()[static_cast<std::size_t>(i)].Label(),
                  i == currentCandidateIndex_);
  });
}

// ---- Swaps and pings ----

bool RectFallbackGroupBase::SwapAllowed(int b) const {
  if (!Swapable(b)) return false;
  const int c = currentCandidateIndex_;
  if (c < 0) return true;
  if (b == 0 || !Usable(c)) return true;
  return runtimeStates_[static_cast<std::size_t>(c)].RefreshFailStreak >= GetCurrentWeakFailThreshold(c);
}

// Replaces the current source with the first fresh alternative in priority order, which need not
// be the one whose event caused the call. Returns true just when a new source was presented.
bool RectFallbackGroupBase::TrySwap(const std::string& source) {
  if (!isViewActive_) return false;
  const int c = currentCandidateIndex_;
  if (c < 0 || !Usable(c)) {
    const int choice = InitialChoice();
    if (choice == kNone) return false;
    return PresentCandidate(choice, PresentationMode(), source + "_no_current");
  }
  int b = kNone;
  for (int k = 0; k < static_cast<int>(Candidates().size()); ++k) {
    if (k != c && Swapable(k)) {
      b = k;
      break;
    }
  }
  if (b == kNone || !SwapAllowed(b)) return false;
  Line(false, "SW", b, [&] {
    return Format("source={0} from={1} to={2} streak={3}", source, Candidates()[static_cast<std::size_t>(c)].Label(),
                  Candidates()[static_cast<std::size_t>(b)].Label(), runtimeStates_[static_cast<std::size_t>(c)].RefreshFailStreak);
  });
  // The old view's watch and clock stop before it is hidden, so off-screen time is neither treated
  // as silence nor charged to its ad.
  StopCurrentWatch(c, "swapped_down");
  PauseShownClock(c, "swapped_down");
  if (visibleIndex_ == c) {
    HideVisible();
  } else if (IRectGroup* old = Candidates()[static_cast<std::size_t>(c)].Group()) {
    old->Hide();
  }
  if (PresentCandidate(b, PresentationMode(), source + "_swap")) return true;
  currentCandidateIndex_ = c;
  // The old source was hidden for the swap, so it has to be presented again. The answer stays
  // false even if this works, because no swap took place.
  PresentCandidate(c, PresentationMode(), source + "_restore");
  return false;
}

// Makes sure that backup b has or gets a fresh ad. A pending load is left to finish and a fresh ad
// is kept. What remains is rebuilt, including a loaded ad that has used up its shown time.
void RectFallbackGroupBase::PingBackup(int b, const std::string& source, const std::string& noBackupMessage) {
  if (b == kNone) {
    Line(false, "PG", kNone - 1, [&] { return noBackupMessage; });
    return;
  }
  const CandidateRuntime& r = runtimeStates_[static_cast<std::size_t>(b)];
  if (r.IsRebuilding) {
    Line(false, "PG", b, [&] { return Format("source={0} idx={1} action=ignore_rebuilding", source, b); });
  } else if (Swapable(b)) {
    Line(false, "PG", b, [&] { return Format("source={0} idx={1} action=notify_ready", source, b); });
  } else if (!r.AwaitingRecovery) {
    RebuildCandidate(b, source);
  } else {
    Line(false, "PG", b, [&] { return Format("source={0} idx={1} action=ignore_waiting", source, b); });
  }
}

// Picks the highest-priority source other than c that has a group, whatever its load state;
// PingBackup then decides whether it needs work.
void RectFallbackGroupBase::PingBackupOf(int c, const std::string& source) {
  int b = kNone;
  for (int k = 0; k < static_cast<int>(Candidates().size()); ++k) {
    if (k != c && Candidates()[static_cast<std::size_t>(k)].Group() != nullptr) {
      b = k;
      break;
    }
  }
  PingBackup(b, source, "source=" + source + " action=no_backup");
}

// Searches strictly below the failed source, so failing backups cannot keep pinging each other.
// With source 0 current, a failure of 1 pings 2, and a failure of 2 in a list of three pings
// nobody.
void RectFallbackGroupBase::PingBackupAfter(int f, const std::string& source) {
  const int c = currentCandidateIndex_;
  int b = kNone;
  for (int k = f + 1; k < static_cast<int>(Candidates().size()); ++k) {
    if (k != c && Candidates()[static_cast<std::size_t>(k)].Group() != nullptr) {
      b = k;
      break;
    }
  }
  PingBackup(b, source, "source=" + source + " after=" + Describe(f) + " action=no_next_backup");
}

// Forgets the source's load history and asks it to load afresh. RecoveryFailCount is deliberately
// left out of the reset: repeated rebuilds keep their longer timeout until a load succeeds.
bool RectFallbackGroupBase::RebuildCandidate(int i, const std::string& source) {
  if (!InRange(i)) return false;
  Candidate& candidate = MutableCandidates()[static_cast<std::size_t>(i)];
  IRectGroup* group = candidate.Group();
  if (group == nullptr) return false;
  CandidateRuntime& r = runtimeStates_[static_cast<std::size_t>(i)];
  r.HasEverLoaded = false;
  r.RefreshFailStreak = 0;
  r.ShowActiveDurationSeconds = 0;
  r.ActiveShownStartedAt = CandidateRuntime::Unset;
  // A rebuild counts as a start, so the source can become usable and its failure can move the
  // start sequence on.
  candidate.WasInitialized = true;
  RaiseHighestInitializedIndex(i);
  group->SetTrackingChannel(TrackingChannelOrDefault());
  OnCandidateInitialized(candidate);
  // The watch must be open before Rebuild is called; if a load were reported during that call, a
  // watch opened afterwards would wait for an event that had already passed.
  BeginRecoveryWatch(i, source, true);
  Line(false, "RB", i, [&] {
    return Format("source={0} idx={1} label={2} mediation={3}", source, i, candidate.Label(), candidate.Mediation());
  });
  if (group->Rebuild()) return true;
  r.RecoveryFailCount += 1;
  // Closing the watch after a refused rebuild clears both flags, so a later ping may try again
  // instead of being ignored as waiting.
  EndRecoveryWatch(i, "rebuild_failed");
  Line(true, "RBX", i, [&] {
    return Format("source={0} idx={1} label={2} rf={3} to={4:0}", source, i, candidate.Label(), r.RecoveryFailCount,
                  RecoveryTimeout(i));
  });
  return false;
}

// ---- Watches ----

void RectFallbackGroupBase::BeginRecoveryWatch(int i, const std::string& source, bool rebuilding) {
  if (!InRange(i)) return;
  // Gives the watchdog another chance to start in case the AdsLogic host did not exist when the
  // group was constructed.
  StartWatchdog();
  CandidateRuntime& r = runtimeStates_[static_cast<std::size_t>(i)];
  r.AwaitingRecovery = true;
  r.IsRebuilding = rebuilding;
  r.RecoveryStartedAt = r.LastRecoveryProgressAt = Now();
  Line(false, "WS", i, [&] {
    return Format("source={0} idx={1} rebuilding={2} to={3:0} rf={4}", source, i, rebuilding, RecoveryTimeout(i),
                  r.RecoveryFailCount);
  });
}

void RectFallbackGroupBase::TouchRecoveryProgress(int i, const std::string& source) {
  if (!InRange(i)) return;
  CandidateRuntime& r = runtimeStates_[static_cast<std::size_t>(i)];
  // Without an open watch there is no deadline to extend; a late failure must not open one.
  if (!r.AwaitingRecovery) return;
  r.LastRecoveryProgressAt = Now();
  Line(false, "WT", i,
       [&] { return Format("source={0} idx={1} to={2:0} rf={3}", source, i, RecoveryTimeout(i), r.RecoveryFailCount); });
}

// Leaves the failure count alone, because a watch also ends on timeouts and refused rebuilds; only
// OnRectLoaded sets it back to zero.
void RectFallbackGroupBase::EndRecoveryWatch(int i, const std::string& source) {
  if (!InRange(i)) return;
  CandidateRuntime& r = runtimeStates_[static_cast<std::size_t>(i)];
  if (!r.AwaitingRecovery && !r.IsRebuilding) return;
  r.AwaitingRecovery = false;
  r.IsRebuilding = false;
  r.RecoveryStartedAt = r.LastRecoveryProgressAt = CandidateRuntime::Unset;
  Line(false, "WD", i, [&] { return Format("source={0} idx={1}", source, i); });
}

// Decides what to do when a source has been silent for its whole recovery timeout. The visible
// current source is not torn down under the user, and a hidden source with a fresh ad needs
// nothing. Otherwise the rebuild opens a new watch, so the attempts go on. The index must be
// valid, as it is not checked here.
void RectFallbackGroupBase::RecoveryTimeoutOf(int i) {
  CandidateRuntime& r = runtimeStates_[static_cast<std::size_t>(i)];
  if (!r.AwaitingRecovery) return;
  Line(true, "TO", i, [&] {
    return Format("idx={0} label={1} current={2} active={3} to={4:0} rf={5} shown={6:0.0}", i,
                  Candidates()[static_cast<std::size_t>(i)].Label(), i == currentCandidateIndex_, isViewActive_,
                  RecoveryTimeout(i), r.RecoveryFailCount, Shown(i));
  });
  if (i == currentCandidateIndex_ && isViewActive_) {
    EndRecoveryWatch(i, "timeout_ignore_visible_current");
  } else if (Swapable(i)) {
    EndRecoveryWatch(i, "timeout_ignore_swapable_hidden");
  } else {
    RebuildCandidate(i, "recovery_timeout");
  }
}

// Restarts the silence timer of the source on screen. The guards make it a no-op for backups and
// hidden views, so event handlers can call it for whichever source reported.
void RectFallbackGroupBase::TouchCurrentWatch(int i, const std::string& source) {
  if (!EnableCurrentWatchdog() || !InRange(i) || i != currentCandidateIndex_ || !isViewActive_ || !Usable(i)) return;
  CandidateRuntime& r = runtimeStates_[static_cast<std::size_t>(i)];
  r.CurrentWatchArmed = true;
  r.LastCurrentWatchSignalAt = Now();
  Line(false, "CW", i, [&] { return Format("source={0} to={1:0}", source, GetCurrentWatchdogTimeoutSeconds(i)); });
}

void RectFallbackGroupBase::StopCurrentWatch(int i, const std::string& source) {
  if (!InRange(i)) return;
  CandidateRuntime& r = runtimeStates_[static_cast<std::size_t>(i)];
  // Nothing to stop, so the log gets no line for a repeated call.
  if (!r.CurrentWatchArmed && r.LastCurrentWatchSignalAt == CandidateRuntime::Unset) return;
  r.CurrentWatchArmed = false;
  r.LastCurrentWatchSignalAt = CandidateRuntime::Unset;
  Line(false, "CX", i, [&] { return "source=" + source; });
}

// Treats a long silence of the visible source as one failed refresh, so silence and reported
// failures add up in the same streak and lead to the same swap rule.
void RectFallbackGroupBase::CurrentWatchTimeout(int i) {
  if (!InRange(i) || i != currentCandidateIndex_ || !isViewActive_ || !Usable(i)) return;
  CandidateRuntime& r = runtimeStates_[static_cast<std::size_t>(i)];
  // Renewed first, so that the next timeout is a full period away and the streak does not grow on
  // every tick.
  r.LastCurrentWatchSignalAt = Now();
  r.RefreshFailStreak += 1;
  Line(true, "CT", i, [&] {
    return Format("idx={0} label={1} streak={2} to={3:0}", i, Candidates()[static_cast<std::size_t>(i)].Label(),
                  r.RefreshFailStreak, GetCurrentWatchdogTimeoutSeconds(i));
  });
  PingBackupOf(i, "current_watchdog_timeout");
  TrySwap("current_watchdog_timeout");
}

void RectFallbackGroupBase::StartShownClock(int i, const std::string& source) {
  if (!InRange(i) || !isViewActive_ || !Usable(i)) return;
  CandidateRuntime& r = runtimeStates_[static_cast<std::size_t>(i)];
  // A clock that is already running is kept; overwriting its start would lose the seconds shown so
  // far.
  if (r.ActiveShownStartedAt != CandidateRuntime::Unset) return;
  r.ActiveShownStartedAt = Now();
  Line(false, "SD", i, [&] { return Format("source={0} shown={1:0.0}", source, Shown(i)); });
}

void RectFallbackGroupBase::PauseShownClock(int i, const std::string& source) {
  if (!InRange(i)) return;
  CandidateRuntime& r = runtimeStates_[static_cast<std::size_t>(i)];
  if (r.ActiveShownStartedAt == CandidateRuntime::Unset) return;
  // Moves the running span into the total: 10 s banked and a start 7 s ago become 17 s with no
  // clock running. Clearing the start keeps Shown from counting that span twice.
  r.ShowActiveDurationSeconds += std::max(0.f, Now() - r.ActiveShownStartedAt);
  r.ActiveShownStartedAt = CandidateRuntime::Unset;
  Line(false, "SX", i, [&] { return Format("source={0} shown={1:0.0}", source, Shown(i)); });
}

// ---- Watchdog ----

void RectFallbackGroupBase::StartWatchdog() {
  // Keeps to a single watchdog per group, and prevents a call after unsubscribing from bringing it
  // back.
  if (watchdog_.running() || !IsSubscribed()) return;
  AdsLogic* host = AdsLogic::Ins();
  if (host == nullptr) return;
  watchdog_ = host->StartCoroutine(CoRecoveryWatchdog(alive_));
}

// The weak pointer is taken by value and so lives in the coroutine's own frame, where it can be
// tested even after the group is destroyed.
engine::Routine RectFallbackGroupBase::CoRecoveryWatchdog(std::weak_ptr<char> alive) {
  for (;;) {
    co_await engine::WaitForSecondsRealtime{RecoveryWatchdogTickSeconds};
    // Must come before WatchdogTick, which uses this; the group may have been destroyed during the
    // wait.
    if (alive.expired()) co_return;
    WatchdogTick();
  }
}

void RectFallbackGroupBase::WatchdogTick() {
  // One time is used for the whole pass. A watch opened or renewed during the pass is stamped no
  // earlier than this, so its age is not above zero and it does not expire in the same tick.
  const float now = Now();
  for (int i = 0; i < static_cast<int>(runtimeStates_.size()); ++i) {
    const CandidateRuntime& r = runtimeStates_[static_cast<std::size_t>(i)];
    // The current index is read again for each source because CurrentWatchTimeout may swap the
    // view in the middle of the loop.
    if (EnableCurrentWatchdog() && i == currentCandidateIndex_ && isViewActive_ && r.CurrentWatchArmed &&
        r.LastCurrentWatchSignalAt != CandidateRuntime::Unset &&
        now - r.LastCurrentWatchSignalAt >= GetCurrentWatchdogTimeoutSeconds(i))
      CurrentWatchTimeout(i);
    // A separate check, since the current source can have a recovery watch open as well;
    // RecoveryTimeoutOf then closes it without a rebuild if the view is active.
    if (runtimeStates_[static_cast<std::size_t>(i)].AwaitingRecovery &&
        !(now - runtimeStates_[static_cast<std::size_t>(i)].LastRecoveryProgressAt < RecoveryTimeout(i)))
      RecoveryTimeoutOf(i);
  }
}

// ---- Debug text ----

std::string RectFallbackGroupBase::GetDebugInfo() const {
  std::string text = BuildDebugInfo(debugTitle_, [](const IRectGroup& g) {
    return Format("loaded={0}", g.IsLoaded());
  });
  text += Format("\nisViewActive: {0}", isViewActive_);
  text += "\nlastVisibleMode: " + std::string(ModeName(lastVisibleCommandMode_));
  text += "\nlastVisiblePos: " + lastVisiblePos_;
  text += Format("\ncurrentCandidateIndex: {0}", currentCandidateIndex_);
  const float now = Now();
  for (int i = 0; i < static_cast<int>(runtimeStates_.size()); ++i) {
    const CandidateRuntime& r = runtimeStates_[static_cast<std::size_t>(i)];
    // The age is given just for an open watch; "-" stands for a source that is not awaiting
    // recovery, whose progress time would be meaningless.
    const std::string age = r.AwaitingRecovery && r.LastRecoveryProgressAt != CandidateRuntime::Unset
                                ? Format("{0:0.0}s", now - r.LastRecoveryProgressAt)
                                : std::string("-");
    text += "\n[state " + std::to_string(i) + "] ";
    text += Format("loadedEver={0} swapable={1} shown={2} rebuilding={3} awaiting={4} currentWatch={5} ", r.HasEverLoaded,
                   Swapable(i), F1(Shown(i)), r.IsRebuilding, r.AwaitingRecovery, r.CurrentWatchArmed);
    text += Format("failStreak={0} recoveryFail={1} timeout={2:0} currentTo={3:0} recoveryAge={4}", r.RefreshFailStreak,
                   r.RecoveryFailCount, RecoveryTimeout(i), GetCurrentWatchdogTimeoutSeconds(i), age);
  }
  // Subclass text goes last, after the state lines of all sources.
  AppendExtraDebug(text);
  return text;
}

}  // namespace tarn
