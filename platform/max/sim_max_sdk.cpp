/*
 * Simulates the ad SDK by turning calls into scheduled callbacks whose timing and outcome come
 * from a script. A call is recorded, reads the script under the mutex and queues work on the SDK's
 * scheduler; that work updates the shared State, records the callback and then raises the event.
 * Queued work holds State weakly, so what is still pending when the SDK object goes away does
 * nothing. The mutex is released before handlers run, which lets them call back into the SDK.
 * Full-screen ads pass from a load into the ready map until shown, while views answer again after
 * each refresh interval under a generation number that retires old answers.
 */
#include "platform/max/sim_max_sdk.h"

#include <mutex>
#include <stdexcept>
#include <utility>

#include "engine/core/screen.h"
#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdk/sdk_scheduler.h"

namespace platform {

namespace {

// Reported by ShowAd when the unit has no loaded ad; a scripted show failure uses the unit's own
// code.
constexpr int kNoAdReadyCode = -24;

// Lends a record to fn for the length of the call; the record is freed when fn returns.
template <class T, class Fn>
void Lend(T record, Fn&& fn) {
  // Ownership sits in a unique_ptr, so the record is also freed when fn throws. A handler that
  // keeps the pointer is left with a dangling one.
  auto owned = std::make_unique<T>(std::move(record));
  fn(owned.get());
}

// Serves as index into State::fullScreen and as part of the ready key, so the enumerators must
// stay numbered from 0 and the array must hold them all.
int FormatIndex(MaxFullScreenFormat f) { return static_cast<int>(f); }
// Banner is 0 just as Interstitial is, so view keys and full-screen keys would collide in one map;
// State keeps them in two.
int FormatIndex(MaxViewFormat f) { return static_cast<int>(f); }

// Builds the name used in the call log, such as "Rewarded.LoadAd".
std::string Call(MaxFullScreenFormat f, std::string_view what) {
  return std::string(MaxFormatName(f)) + "." + std::string(what);
}
std::string Call(MaxViewFormat f, std::string_view what) { return std::string(MaxFormatName(f)) + "." + std::string(what); }

// Puts three fields of the record into the call log; the handlers get the whole record.
nlohmann::json InfoArgs(const MaxAdInfo& info) {
  return nlohmann::json{{"adUnitId", info.AdUnitIdentifier}, {"network", info.NetworkName}, {"revenue", info.Revenue}};
}

}  // namespace

// Returns a reference into the script, so it holds only while the script is unchanged. A unit
// without an entry of its own gets the defaults.
const MaxUnitScript& MaxSdkScript::ForUnit(const std::string& adUnitId) const {
  auto it = units.find(adUnitId);
  return it == units.end() ? defaults : it->second;
}

// Everything queued work reaches, held weakly by it.
struct SimMaxSdk::State {
  struct View {
    bool visible = false;
    // Set by a filled load. Together with paid it tells ShowView whether revenue is still owed.
    bool loaded = false;
    // Whether the current ad's revenue has been scheduled; each filled load sets it anew.
    bool paid = false;
    int position = 7;
    // Identifies one creation of the view. An answer carrying another number belongs to a view
    // since replaced or destroyed.
    std::uint64_t generation = 0;
  };

  // Guards the script, the flags and the maps. It is not recursive, so the helpers that lock it
  // must not be called while it is held.
  mutable std::mutex mutex;
  MaxSdkScript script;
  bool initialized = false;
  // Load answers so far per unit id, whatever the format.
  std::map<std::string, int> loads;
  // (format, unit) -> the loaded ad.
  std::map<std::pair<int, std::string>, MaxAdInfo> ready;
  std::map<std::pair<int, std::string>, View> views;
  // Grows with each CreateView and is kept by Reset, so a generation number does not come back.
  std::uint64_t nextView = 0;
  AdEvent<const MaxSdkConfiguration*> onInitialized;
  MaxFullScreenEvents fullScreen[3];
  MaxViewEvents view[2];

  // Copies the unit's script under the lock, so the caller can go on using it after the script is
  // replaced.
  MaxUnitScript Unit(const std::string& id) const {
    std::lock_guard lock(mutex);
    return script.ForUnit(id);
  }
  // Whether this load answer fills.
  bool Fills(const std::string& id, const MaxUnitScript& unit) {
    std::lock_guard lock(mutex);
    // Counts the answer whether or not it fills. With failLoads 2 the answers numbered 0 and 1
    // fail and number 2 is the first that can fill; fill set to false fails them all, and so does
    // an empty id.
    const int n = loads[id]++;
    return !id.empty() && n >= unit.failLoads && unit.fill;
  }
  // Builds the record from the script alone; Placement stays empty.
  static MaxAdInfo Ad(const std::string& id, std::string_view format, const MaxUnitScript& unit) {
    MaxAdInfo info;
    info.AdUnitIdentifier = id;
    info.AdFormat = std::string(format);
    info.NetworkName = unit.network;
    info.NetworkPlacement = unit.network + "_placement";
    info.CreativeIdentifier = "sim-creative";
    info.Revenue = unit.revenue;
    return info;
  }
};

SimMaxSdk::SimMaxSdk() : state_(std::make_shared<State>()) {}
SimMaxSdk::~SimMaxSdk() = default;

AdEvent<const MaxSdkConfiguration*>& SimMaxSdk::OnSdkInitializedEvent() { return state_->onInitialized; }

// Takes the latency and outcome at the time of the call, so a later script change does not affect
// a start already under way. The unit ids are recorded and otherwise unused.
void SimMaxSdk::InitializeSdk(const std::vector<std::string>& adUnitIds) {
  SdkCalls::Record(kSdk, "InitializeSdk", {{"adUnitIds", adUnitIds}});
  double latency;
  bool never;
  {
    std::lock_guard lock(state_->mutex);
    latency = state_->script.initLatency;
    never = state_->script.initNever;
  }
  // Nothing is scheduled, so the event stays silent and this call leaves IsInitialized as it was.
  if (never) return;
  std::weak_ptr<State> weak = state_;
  SdkScheduler::Schedule(kSdk, latency, [weak] {
    auto s = weak.lock();
    if (!s) return;
    {
      // The flag is set before the event is raised, so a handler that asks IsInitialized gets
      // true.
      std::lock_guard lock(s->mutex);
      s->initialized = true;
    }
    SdkCalls::RecordCallback(kSdk, "OnSdkInitializedEvent", {{"success", true}});
    Lend(MaxSdkConfiguration{true, "vn"}, [&](const MaxSdkConfiguration* c) { s->onInitialized.Raise(c); });
  });
}

bool SimMaxSdk::IsInitialized() {
  std::lock_guard lock(state_->mutex);
  return state_->initialized;
}

// The reference points into State and stays usable as long as this object, also across Reset,
// which empties the events in place.
MaxFullScreenEvents& SimMaxSdk::FullScreenEvents(MaxFullScreenFormat format) { return state_->fullScreen[FormatIndex(format)]; }
MaxViewEvents& SimMaxSdk::ViewEvents(MaxViewFormat format) { return state_->view[FormatIndex(format)]; }

// Captures the unit's script now and decides the outcome when the latency has passed, so loads of
// one unit are counted in the order their answers run.
void SimMaxSdk::LoadAd(MaxFullScreenFormat format, const std::string& adUnitId) {
  SdkCalls::Record(kSdk, Call(format, "LoadAd"), {{"adUnitId", adUnitId}});
  const MaxUnitScript unit = state_->Unit(adUnitId);
  std::weak_ptr<State> weak = state_;
  SdkScheduler::Schedule(kSdk, unit.latency, [weak, format, adUnitId, unit] {
    auto s = weak.lock();
    if (!s) return;
    MaxFullScreenEvents& events = s->fullScreen[FormatIndex(format)];
    if (s->Fills(adUnitId, unit)) {
      MaxAdInfo info = State::Ad(adUnitId, MaxFormatName(format), unit);
      {
        // Stored before the event is raised, so a handler can call IsAdReady or ShowAd at once. A
        // second load of the same unit replaces the held ad.
        std::lock_guard lock(s->mutex);
        s->ready[{FormatIndex(format), adUnitId}] = info;
      }
      SdkCalls::RecordCallback(kSdk, Call(format, "OnAdLoadedEvent"), InfoArgs(info));
      Lend(std::move(info), [&](const MaxAdInfo* i) { events.OnAdLoadedEvent.Raise(adUnitId, i); });
    } else {
      MaxErrorInfo error{unit.errorCode, unit.errorMessage};
      SdkCalls::RecordCallback(kSdk, Call(format, "OnAdLoadFailedEvent"),
                               {{"adUnitId", adUnitId}, {"code", error.Code}, {"message", error.Message}});
      Lend(std::move(error), [&](const MaxErrorInfo* e) { events.OnAdLoadFailedEvent.Raise(adUnitId, e); });
    }
  });
}

// True from a filled load until ShowAd takes the ad or Reset clears it.
bool SimMaxSdk::IsAdReady(MaxFullScreenFormat format, const std::string& adUnitId) {
  std::lock_guard lock(state_->mutex);
  return state_->ready.contains({FormatIndex(format), adUnitId});
}

// Takes the held ad at once and schedules either one display failure or the run of displayed,
// paid, clicked, reward and hidden events. The times of the later events count from the opening.
void SimMaxSdk::ShowAd(MaxFullScreenFormat format, const std::string& adUnitId, const std::string& placement,
                       const std::string& customData) {
  SdkCalls::Record(kSdk, Call(format, "ShowAd"),
                   {{"adUnitId", adUnitId}, {"placement", placement}, {"customData", customData}});
  const MaxUnitScript unit = state_->Unit(adUnitId);
  std::optional<MaxAdInfo> ad;
  {
    std::lock_guard lock(state_->mutex);
    auto it = state_->ready.find({FormatIndex(format), adUnitId});
    if (it != state_->ready.end()) {
      // The ad is used up even when the show is scripted to fail, so the unit needs a new load
      // before the next show.
      ad = it->second;
      state_->ready.erase(it);
    }
  }
  std::weak_ptr<State> weak = state_;
  const double open = unit.openLatency;
  if (!ad || unit.showFails) {
    MaxErrorInfo error = ad ? MaxErrorInfo{unit.showErrorCode, unit.showErrorMessage}
                            : MaxErrorInfo{kNoAdReadyCode, "No ad ready"};
    // Without a held ad a record is built from the script, so the handler gets a non-null ad in
    // both cases.
    MaxAdInfo info = ad ? *ad : State::Ad(adUnitId, MaxFormatName(format), unit);
    SdkScheduler::Schedule(kSdk, open, [weak, format, adUnitId, error, info] {
      auto s = weak.lock();
      if (!s) return;
      SdkCalls::RecordCallback(kSdk, Call(format, "OnAdDisplayFailedEvent"),
                               {{"adUnitId", adUnitId}, {"code", error.Code}, {"message", error.Message}});
      // This event lends two records, so both are owned here until Raise returns.
      auto e = std::make_unique<MaxErrorInfo>(error);
      auto i = std::make_unique<MaxAdInfo>(info);
      s->fullScreen[FormatIndex(format)].OnAdDisplayFailedEvent.Raise(adUnitId, e.get(), i.get());
    });
    return;
  }
  const MaxAdInfo info = *ad;
  // Takes the event as a pointer to member, so one lambda serves the events that carry just the
  // ad. Its captures are copies, which lets several scheduled tasks hold it after ShowAd has
  // returned.
  const auto raise = [weak, format, adUnitId, info](std::string_view name, auto MaxFullScreenEvents::*event) {
    auto s = weak.lock();
    if (!s) return;
    SdkCalls::RecordCallback(kSdk, Call(format, name), InfoArgs(info));
    Lend(info, [&](const MaxAdInfo* i) { (s->fullScreen[FormatIndex(format)].*event).Raise(adUnitId, i); });
  };
  // One task raises both, so the revenue event follows the displayed event directly.
  SdkScheduler::Schedule(kSdk, open, [raise] {
    raise("OnAdDisplayedEvent", &MaxFullScreenEvents::OnAdDisplayedEvent);
    raise("OnAdRevenuePaidEvent", &MaxFullScreenEvents::OnAdRevenuePaidEvent);
  });
  // With openLatency 0.5 and clickAfter 2 the click comes 2.5 seconds after the call. Without
  // clickAfter there is no click.
  if (unit.clickAfter)
    SdkScheduler::Schedule(kSdk, open + *unit.clickAfter, [raise] { raise("OnAdClickedEvent", &MaxFullScreenEvents::OnAdClickedEvent); });
  // The reward is earned only if it falls no later than the close: rewardAfter 5 with closeAfter 3
  // gives none, while 3 with 3 does. An ad that never closes always pays it out.
  if (format == MaxFullScreenFormat::Rewarded && (!unit.closeAfter || unit.rewardAfter <= *unit.closeAfter)) {
    SdkScheduler::Schedule(kSdk, open + unit.rewardAfter, [weak, adUnitId, info, unit] {
      auto s = weak.lock();
      if (!s) return;
      SdkCalls::RecordCallback(kSdk, "Rewarded.OnAdReceivedRewardEvent",
                               {{"adUnitId", adUnitId}, {"label", unit.rewardLabel}, {"amount", unit.rewardAmount}});
      auto r = std::make_unique<MaxReward>(MaxReward{unit.rewardLabel, unit.rewardAmount});
      auto i = std::make_unique<MaxAdInfo>(info);
      s->fullScreen[FormatIndex(MaxFullScreenFormat::Rewarded)].OnAdReceivedRewardEvent.Raise(adUnitId, r.get(), i.get());
    });
  }
  // Without closeAfter the hidden event never comes, which scripts an ad that stays open.
  if (unit.closeAfter)
    SdkScheduler::Schedule(kSdk, open + *unit.closeAfter, [raise] { raise("OnAdHiddenEvent", &MaxFullScreenEvents::OnAdHiddenEvent); });
}

// ---- Views ----

namespace {

// One load or refresh answer of a view.
void AnswerView(const std::weak_ptr<SimMaxSdk::State>& weak, MaxViewFormat format, const std::string& id,
                std::uint64_t generation);

// Works in turn with AnswerView, which calls this again for a refresh. The loop runs through the
// scheduler, so it does not deepen the stack.
void ScheduleViewLoad(const std::weak_ptr<SimMaxSdk::State>& weak, MaxViewFormat format, const std::string& id,
                      std::uint64_t generation, double delay) {
  SdkScheduler::Schedule(SimMaxSdk::kSdk, delay, [weak, format, id, generation] { AnswerView(weak, format, id, generation); });
}

// Schedules the revenue event and, where scripted, the click of one view ad. The record is copied
// into the tasks, so a later load does not change what they report.
void RaiseViewPaid(const std::weak_ptr<SimMaxSdk::State>& weak, MaxViewFormat format, const std::string& id,
                   const MaxAdInfo& info, const MaxUnitScript& unit) {
  SdkScheduler::Schedule(SimMaxSdk::kSdk, unit.openLatency, [weak, format, id, info] {
    auto s = weak.lock();
    if (!s) return;
    SdkCalls::RecordCallback(SimMaxSdk::kSdk, Call(format, "OnAdRevenuePaidEvent"), InfoArgs(info));
    Lend(info, [&](const MaxAdInfo* i) { s->view[FormatIndex(format)].OnAdRevenuePaidEvent.Raise(id, i); });
  });
  if (unit.clickAfter) {
    SdkScheduler::Schedule(SimMaxSdk::kSdk, unit.openLatency + *unit.clickAfter, [weak, format, id, info] {
      auto s = weak.lock();
      if (!s) return;
      SdkCalls::RecordCallback(SimMaxSdk::kSdk, Call(format, "OnAdClickedEvent"), InfoArgs(info));
      Lend(info, [&](const MaxAdInfo* i) { s->view[FormatIndex(format)].OnAdClickedEvent.Raise(id, i); });
    });
  }
}

// Drops an outdated answer, settles the load, raises its event and schedules the next refresh.
void AnswerView(const std::weak_ptr<SimMaxSdk::State>& weak, MaxViewFormat format, const std::string& id,
                std::uint64_t generation) {
  auto s = weak.lock();
  if (!s) return;
  // Read afresh for each answer, so a changed script takes effect from the next refresh on, unlike
  // LoadAd, which keeps the script of its call.
  const MaxUnitScript unit = s->Unit(id);
  {
    std::lock_guard lock(s->mutex);
    auto it = s->views.find({FormatIndex(format), id});
    // Comes before Fills so that an outdated answer is not counted as a load. Returning here also
    // ends that view's refresh chain.
    if (it == s->views.end() || it->second.generation != generation) return;
  }
  const bool fills = s->Fills(id, unit);
  MaxViewEvents& events = s->view[FormatIndex(format)];
  if (fills) {
    MaxAdInfo info = SimMaxSdk::State::Ad(id, MaxFormatName(format), unit);
    bool pay = false;
    {
      std::lock_guard lock(s->mutex);
      auto& v = s->views[{FormatIndex(format), id}];
      v.loaded = true;
      // A visible view pays for its ad right away. A hidden one keeps paid false, and ShowView
      // settles it later.
      v.paid = v.visible;
      pay = v.visible;
    }
    SdkCalls::RecordCallback(SimMaxSdk::kSdk, Call(format, "OnAdLoadedEvent"), InfoArgs(info));
    Lend(info, [&](const MaxAdInfo* i) { events.OnAdLoadedEvent.Raise(id, i); });
    if (pay) RaiseViewPaid(weak, format, id, info, unit);
  } else {
    MaxErrorInfo error{unit.errorCode, unit.errorMessage};
    SdkCalls::RecordCallback(SimMaxSdk::kSdk, Call(format, "OnAdLoadFailedEvent"),
                             {{"adUnitId", id}, {"code", error.Code}, {"message", error.Message}});
    Lend(std::move(error), [&](const MaxErrorInfo* e) { events.OnAdLoadFailedEvent.Raise(id, e); });
  }
  // Applies after a failed load as well, so a unit with failLoads 1 and a refresh can fill on its
  // second answer. The interval runs from this answer, and the same generation lets the next one
  // pass the check above.
  if (unit.refresh) ScheduleViewLoad(weak, format, id, generation, *unit.refresh);
}

}  // namespace

// The view is visible from the start and its first load is scheduled without a further call.
void SimMaxSdk::CreateView(MaxViewFormat format, const std::string& adUnitId, int position) {
  SdkCalls::Record(kSdk, Call(format, "Create"),
                   {{"adUnitId", adUnitId}, {"position", MaxViewPositionName(position)}});
  std::uint64_t generation;
  {
    std::lock_guard lock(state_->mutex);
    State::View& v = state_->views[{FormatIndex(format), adUnitId}];
    // Creating a unit again starts over. If the old view had generation 1 and the new one gets 2,
    // answers still queued with 1 are ignored.
    v = State::View{};
    v.visible = true;
    v.position = position;
    v.generation = generation = ++state_->nextView;
  }
  // Outside the block above because Unit locks the same mutex.
  ScheduleViewLoad(state_, format, adUnitId, generation, state_->Unit(adUnitId).latency);
}

// Makes the view visible and pays for an ad that loaded while it was hidden. An unknown unit is
// recorded and otherwise ignored.
void SimMaxSdk::ShowView(MaxViewFormat format, const std::string& adUnitId) {
  SdkCalls::Record(kSdk, Call(format, "Show"), {{"adUnitId", adUnitId}});
  bool pay = false;
  {
    std::lock_guard lock(state_->mutex);
    auto it = state_->views.find({FormatIndex(format), adUnitId});
    if (it == state_->views.end()) return;
    it->second.visible = true;
    // Pays once per filled load: create, hide, load, show raises the revenue event, and a second
    // show does not.
    pay = it->second.loaded && !it->second.paid;
    if (pay) it->second.paid = true;
  }
  if (pay) {
    const MaxUnitScript unit = state_->Unit(adUnitId);
    // The view does not store its ad, so the record is rebuilt from the script as it stands now.
    RaiseViewPaid(state_, format, adUnitId, State::Ad(adUnitId, MaxFormatName(format), unit), unit);
  }
}

// Hiding stops neither loading nor refreshing; ads that arrive meanwhile wait unpaid for ShowView.
void SimMaxSdk::HideView(MaxViewFormat format, const std::string& adUnitId) {
  SdkCalls::Record(kSdk, Call(format, "Hide"), {{"adUnitId", adUnitId}});
  std::lock_guard lock(state_->mutex);
  if (auto it = state_->views.find({FormatIndex(format), adUnitId}); it != state_->views.end()) it->second.visible = false;
}

void SimMaxSdk::DestroyView(MaxViewFormat format, const std::string& adUnitId) {
  SdkCalls::Record(kSdk, Call(format, "Destroy"), {{"adUnitId", adUnitId}});
  std::lock_guard lock(state_->mutex);
  // Also stops the refreshes, since the next answer no longer finds the view.
  state_->views.erase({FormatIndex(format), adUnitId});
}

void SimMaxSdk::UpdateViewPosition(MaxViewFormat format, const std::string& adUnitId, int position) {
  SdkCalls::Record(kSdk, Call(format, "UpdatePosition"),
                   {{"adUnitId", adUnitId}, {"position", MaxViewPositionName(position)}});
}

void SimMaxSdk::UpdateViewPosition(MaxViewFormat format, const std::string& adUnitId, float x, float y) {
  SdkCalls::Record(kSdk, Call(format, "UpdatePosition"), {{"adUnitId", adUnitId}, {"x", x}, {"y", y}});
}

void SimMaxSdk::SetBannerBackgroundColor(const std::string& adUnitId, float r, float g, float b, float a) {
  SdkCalls::Record(kSdk, "Banner.SetBackgroundColor", {{"adUnitId", adUnitId}, {"rgba", {r, g, b, a}}});
}

// Spans the screen's width and is 50 dp high, so a density of 2 gives 100 pixels. It raises when
// the density is scripted to fail.
engine::Rect SimMaxSdk::GetBannerLayout(const std::string&) {
  const float d = GetScreenDensity();
  const float w = static_cast<float>(engine::Screen::width());
  return engine::Rect(0, 0, w, 50.f * d);
}

// A scripted failure comes first, then a scripted density, then the screen's own value: 320 dpi
// gives 2, and a screen that reports no dpi gives 1.
float SimMaxSdk::GetScreenDensity() {
  std::lock_guard lock(state_->mutex);
  if (state_->script.densityFails) throw std::runtime_error("screen density unavailable");
  if (state_->script.density) return *state_->script.density;
  const float dpi = engine::Screen::dpi();
  return dpi > 0 ? dpi / 160.f : 1.f;
}

// ---- Script ----

namespace {


// Reads a unit's keys over the values u already holds, which are the current defaults or a copy of
// them.
void ReadUnit(const nlohmann::json& section, const std::string& path, MaxUnitScript& u) {
  ScriptReader r(section, path);
  r.Read("fill", u.fill);
  r.ReadSeconds("latency", u.latency);
  r.Read("failLoads", u.failLoads);
  r.Read("errorCode", u.errorCode);
  r.Read("errorMessage", u.errorMessage);
  r.Read("network", u.network);
  r.Read("revenue", u.revenue);
  r.ReadSeconds("openLatency", u.openLatency);
  ReadOptionalSeconds(r, "clickAfter", u.clickAfter);
  ReadOptionalSeconds(r, "closeAfter", u.closeAfter);
  r.ReadSeconds("rewardAfter", u.rewardAfter);
  r.Read("rewardLabel", u.rewardLabel);
  r.Read("rewardAmount", u.rewardAmount);
  r.Read("showFails", u.showFails);
  r.Read("showErrorCode", u.showErrorCode);
  r.Read("showErrorMessage", u.showErrorMessage);
  ReadOptionalSeconds(r, "refresh", u.refresh);
  // A refresh of 0 would answer again without pause, so it means no refresh. A unit can use it to
  // switch off the interval it takes from the defaults.
  if (u.refresh && !(*u.refresh > 0)) u.refresh.reset();
  r.Finish();
}

}  // namespace

void SimMaxSdk::SetScript(MaxSdkScript script) {
  ClampSeconds(script.initLatency);
  std::lock_guard lock(state_->mutex);
  state_->script = std::move(script);
}

MaxSdkScript SimMaxSdk::script() const {
  std::lock_guard lock(state_->mutex);
  return state_->script;
}

void SimMaxSdk::SetUnitScript(const std::string& adUnitId, MaxUnitScript unit) {
  std::lock_guard lock(state_->mutex);
  state_->script.units[adUnitId] = std::move(unit);
}

// Works on a copy of the script and stores it at the end, so a section that raises an error midway
// changes nothing.
void SimMaxSdk::Configure(const nlohmann::json& section) {
  MaxSdkScript s = script();
  ScriptReader r(section, "max");
  if (const nlohmann::json* init = r.Find("initialize")) {
    ScriptReader i(*init, "max.initialize");
    i.ReadSeconds("latency", s.initLatency);
    // Starts from the current setting, so a section that gives just the latency keeps the outcome.
    std::string outcome = s.initNever ? "never" : "ok";
    i.Read("outcome", outcome);
    if (outcome != "ok" && outcome != "never") i.Fail("outcome", "is not an initialisation outcome: " + outcome);
    s.initNever = outcome == "never";
    i.Finish();
  }
  if (const nlohmann::json* density = r.Find("density")) {
    if (density->is_string() && density->get<std::string>() == "fail") {
      s.densityFails = true;
    } else if (density->is_number() && density->get<double>() > 0) {
      s.densityFails = false;
      // The scripted density also lifts an earlier "fail". Zero and negative numbers are rejected
      // below.
      s.density = density->get<float>();
    } else {
      r.Fail("density", "must be a positive number or \"fail\"");
    }
  }
  // Has to come before the units, which start from these defaults.
  if (const nlohmann::json* defaults = r.Find("default")) ReadUnit(*defaults, "max.default", s.defaults);
  if (const nlohmann::json* units = r.Find("units")) {
    ScriptReader u(*units, "max.units");
    // A "units" key replaces the whole list; units set earlier and not named again fall back to
    // the defaults.
    s.units.clear();
    for (auto it = units->begin(); it != units->end(); ++it) {
      // Each unit holds a full copy: with a default revenue of 0.02, a unit that names only "fill"
      // keeps 0.02. A later change of the defaults alone does not reach it.
      MaxUnitScript unit = s.defaults;
      ReadUnit(*u.Find(it.key()), u.PathOf(it.key()), unit);
      s.units[it.key()] = std::move(unit);
    }
  }
  r.Finish();
  SetScript(std::move(s));
}

// Clears the contents of State but keeps the object, so event references handed out earlier stay
// valid. View answers still queued find no view and stop.
void SimMaxSdk::Reset() {
  std::lock_guard lock(state_->mutex);
  state_->script = MaxSdkScript{};
  state_->initialized = false;
  state_->loads.clear();
  state_->ready.clear();
  state_->views.clear();
  state_->onInitialized.Clear();
  for (auto& e : state_->fullScreen) e.Clear();
  for (auto& e : state_->view) e.Clear();
}

}  // namespace platform
