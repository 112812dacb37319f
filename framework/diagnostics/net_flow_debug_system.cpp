/*
 * Filters, renders and stores the lines of the ad-flow log and hands them to the engine logger. A
 * line that passes the inline gate check goes to WriteLine or WriteTrackingLine, which ask the
 * format filter and the per-flow limit before Render builds its text. OpenFlow puts a number on
 * the calling thread's stack and EndFlow takes it off; lines written in between carry that number.
 * Process-wide state sits in one FlowLogState, with atomics for the switches and a mutex for each
 * container. Preset functions turn a number into switches, which ReloadFromConfig applies.
 */
#include "framework/diagnostics/net_flow_debug_system.h"

#include <algorithm>
#include <array>
#include <exception>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/text/numbers.h"
#include "engine/text/strings.h"
#include "framework/remoteconfig/net_configs_so.h"

namespace tarn {

namespace {

// Indexed by the numeric value of Layer, so the order here must follow the enumeration.
constexpr std::array<std::string_view, 4> kLayerNames = {"sys", "adcore", "group", "tracking"};

// Indexed by the numeric value of Module: entry 3 is format_fa and entry 30 is track_revenue. A
// module added to the enumeration needs its name at the same position here.
constexpr std::array<std::string_view, 31> kModuleNames = {
    "adcore",       "rc",           "adslogic",       "format_fa",        "format_rw",    "format_al",
    "format_ar",    "format_bn",    "format_mrec",    "format_pu",        "format_cl",    "rect_group",
    "fs_group",     "med_admob",    "med_max",        "med_android",      "admob_api_ao", "admob_api_fa",
    "admob_api_rw", "admob_api_bn", "max_api_ao",     "max_api_fa",       "max_api_rw",   "max_api_bn",
    "max_api_mrec", "android_api_fs", "android_api_rect", "track_system", "track_adcore", "track_group",
    "track_revenue"};

// Answered by the sequential and count texts in place of their header block; the summary text
// shows "-" as its latest line instead.
constexpr std::string_view kNoMatchText = "No debug flow log matches the current filter.";

// One written line as the debug console sees it.
struct FlowHistoryEntry {
  // Counts from 1 since the last clear or reset and keeps rising after old entries are
  // overwritten.
  std::int64_t Sequence = 0;
  std::string RenderedText;
  // The rendered line up to, but not including, the flow number and the details, so the same line
  // from different flows is counted as one.
  std::string CountKey;
  // Empty when neither the module nor the flow's format maps to a channel; such an entry matches
  // only an absent filter.
  std::optional<Channel> channel;
};

// This thread's stack of flow numbers; a reset of the process-wide state empties every stack the next
// time its thread touches it.
struct ThreadFlows {
  // The innermost flow is at the back; an empty stack means the thread is outside any flow.
  std::vector<int> stack;
  // Starts at 0 while the process-wide generation starts at 1, so a thread's first use always
  // synchronises.
  std::uint64_t generation = 0;
};
thread_local ThreadFlows t_flows;

// A null pointer, or an exception not derived from std::exception, gives "unknown error".
std::string_view FailureText(std::exception_ptr error) noexcept {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown error";
}

}  // namespace

// Everything the flow log keeps for the whole process. Switches are atomics so lines may come from any
// thread while the main thread reloads the preset.
struct FlowLogState {
  std::atomic<int> currentPreset{static_cast<int>(DebugPreset::Off)};
  std::atomic<bool> verbose{false};
  std::atomic<bool> onlyFirstLogPerLayerModuleInFlow{false};
  std::atomic<bool> onlyFirstLogPerFlow{false};
  std::atomic<bool> enableTrackingEventLog{true};
  std::atomic<bool> enableTrackingRevenueLog{true};
  std::atomic<bool> enableTrackingParamDetails{false};
  std::atomic<bool> enableTrackingFirebase{false};
  std::atomic<bool> enableFormatFilter{false};
  // Indexed by the module's distance from format_fa, in the order FA, RW, AL, AR, BN, Mrec, PU,
  // CL.
  std::array<std::atomic<bool>, 8> enableFormat{true, true, true, true, true, true, true, true};

  // The last flow number given out. Numbers start at 1, which leaves 0 free to mean "no flow".
  std::atomic<std::int32_t> flowSeed{0};
  std::atomic<std::uint64_t> generation{1};

  std::mutex formatMutex;
  // Flow number to the format module that opened it. Only flows opened on the sys layer with a
  // format module have an entry, and EndFlow removes it.
  std::unordered_map<int, Module> flowFormat;
  std::mutex keysMutex;
  // Flow number to the keys already logged in it, used by the first-line limits. EndFlow drops the
  // set, otherwise it would grow with every flow.
  std::unordered_map<int, std::unordered_set<int>> flowLoggedKeys;

  // The history is a ring of MaxHistoryEntries slots whose strings keep their capacity.
  std::mutex historyMutex;
  std::vector<FlowHistoryEntry> history;
  // Slot of the oldest stored entry; entry i, counted from the oldest, is at (historyStart + i)
  // modulo the ring's size.
  std::size_t historyStart = 0;
  std::size_t historyCount = 0;
  std::int64_t historySequence = 0;

  std::mutex poolMutex;
  // Holds idle details under the default deleter, not Returner, so clearing the pool frees them
  // instead of handing them back to it.
  std::vector<std::unique_ptr<FlowLogDetail>> pool;

  FlowLogState() {
    flowFormat.reserve(64);
    flowLoggedKeys.reserve(64);
    pool.reserve(16);
  }

  static FlowLogState& Get() {
    // Allocated once and not deleted, so a scope or lease that ends late in process shutdown still
    // finds its state. The reset callback calls Get itself, which works only after this
    // initialiser has finished.
    static FlowLogState* state = [] {
      auto* s = new FlowLogState();
      engine::Statics::OnReset("tarn.flowlog", [] { Get().Reset(); });
      return s;
    }();
    return *state;
  }

  void Reset() {
    // Back to the starting gates: 1 for logging plus 2 + 4 + 8 + 16 = 0x1E for the four layers,
    // 0x1F in all. Lines are therefore written after a reset although the preset number reads Off,
    // until a preset is applied.
    NetFlowDebugSystem::gates_.store(NetFlowDebugSystem::kEnabledBit | 0x1Eu, std::memory_order_relaxed);
    currentPreset.store(static_cast<int>(DebugPreset::Off));
    verbose.store(false);
    onlyFirstLogPerLayerModuleInFlow.store(false);
    onlyFirstLogPerFlow.store(false);
    enableTrackingEventLog.store(true);
    enableTrackingRevenueLog.store(true);
    enableTrackingParamDetails.store(false);
    enableTrackingFirebase.store(false);
    enableFormatFilter.store(false);
    for (auto& f : enableFormat) f.store(true);
    flowSeed.store(0);
    // Numbering restarts at 1, so a number left on some thread's stack could be mistaken for a new
    // flow. Other threads' stacks can't be reached from here; raising the generation makes Stack
    // empty each one on its next use.
    generation.fetch_add(1);
    {
      // Each container is cleared under its own lock, one after the other. No method here holds
      // two of these mutexes at once, so no lock order has to be kept.
      std::lock_guard lock(formatMutex);
      flowFormat.clear();
    }
    {
      std::lock_guard lock(keysMutex);
      flowLoggedKeys.clear();
    }
    {
      std::lock_guard lock(historyMutex);
      // Drops the slots themselves, unlike ClearHistory; Record allocates the ring again with the
      // next line.
      history.clear();
      historyStart = historyCount = 0;
      historySequence = 0;
    }
    std::lock_guard lock(poolMutex);
    pool.clear();
  }

  // The switches are stored one by one, so a line written by another thread during a reload may
  // see some old and some new values.
  void Apply(const NetFlowDebugSystem::PresetState& p, DebugPreset preset) {
    verbose.store(p.Verbose);
    onlyFirstLogPerLayerModuleInFlow.store(p.OnlyFirstLogPerLayerModuleInFlow);
    enableTrackingEventLog.store(p.EnableTrackingEventLog);
    enableTrackingRevenueLog.store(p.EnableTrackingRevenueLog);
    enableTrackingParamDetails.store(p.EnableTrackingParamDetails);
    enableTrackingFirebase.store(p.EnableTrackingFirebase);
    enableFormatFilter.store(p.EnableFormatFilter);
    // Must list the formats in the order of the Module enumeration, because FormatFilterPasses
    // computes the index from the module's value.
    const bool formats[8] = {p.EnableFormatFA, p.EnableFormatRW, p.EnableFormatAL,   p.EnableFormatAR,
                             p.EnableFormatBN, p.EnableFormatMrec, p.EnableFormatPU, p.EnableFormatCL};
    for (std::size_t i = 0; i < 8; ++i) enableFormat[i].store(formats[i]);
    // This limit has no field in PresetState, which is why the preset is passed along with the
    // switches.
    onlyFirstLogPerFlow.store(preset == DebugPreset::QuickDebug);
    // Collected locally and stored once, so a reader gets either the old or the new set of gate
    // bits, not a mix. NormalDebug, which leaves out the group layer, gives 1 + 2 + 4 + 16 = 23.
    std::uint32_t gates = 0;
    if (p.Enabled) gates |= NetFlowDebugSystem::kEnabledBit;
    if (p.EnableLayerSys) gates |= NetFlowDebugSystem::LayerBit(Layer::sys);
    if (p.EnableLayerAdcore) gates |= NetFlowDebugSystem::LayerBit(Layer::adcore);
    if (p.EnableLayerGroup) gates |= NetFlowDebugSystem::LayerBit(Layer::group);
    if (p.EnableLayerTracking) gates |= NetFlowDebugSystem::LayerBit(Layer::tracking);
    NetFlowDebugSystem::gates_.store(gates, std::memory_order_relaxed);
  }

  // The reference is to the calling thread's own vector, so it needs no lock and must not be
  // passed to another thread.
  std::vector<int>& Stack() {
    ThreadFlows& t = t_flows;
    const std::uint64_t now = generation.load(std::memory_order_relaxed);
    if (t.generation != now) {
      t.stack.clear();
      t.generation = now;
    }
    return t.stack;
  }

  int CurrentFlow() {
    const std::vector<int>& stack = Stack();
    return stack.empty() ? 0 : stack.back();
  }

  std::optional<Module> FormatOf(int flow) {
    std::lock_guard lock(formatMutex);
    auto it = flowFormat.find(flow);
    if (it == flowFormat.end()) return std::nullopt;
    return it->second;
  }

  // True when the key was not yet logged in the flow (and now is).
  bool AddLoggedKey(int flow, int key) {
    std::lock_guard lock(keysMutex);
    return flowLoggedKeys[flow].insert(key).second;
  }

  // With the filter on, a line needs a flow whose format is known and switched on; lines outside a
  // flow, or in a flow without a format, are dropped. For format_pu the index is 9 - 3 = 6.
  bool FormatFilterPasses(int flow) {
    if (!enableFormatFilter.load(std::memory_order_relaxed)) return true;
    if (flow <= 0) return false;
    const std::optional<Module> format = FormatOf(flow);
    if (!format || !IsFormatModule(*format)) return false;
    return enableFormat[static_cast<std::size_t>(*format) - static_cast<std::size_t>(Module::format_fa)].load();
  }

  // Asking uses up the allowance: the key is recorded here, before the line is rendered. It must
  // therefore be the last check, or a line dropped later would silence the one that should have
  // been written. Lines outside a flow are not limited, and the level plays no part, so warnings
  // and errors count like other lines.
  bool FlowLimitPasses(int flow, Layer layer, Module module) {
    if (flow <= 0) return true;
    if (onlyFirstLogPerFlow.load(std::memory_order_relaxed)) {
      // One fixed key for the whole flow. It is the smallest int, while the layer-and-module keys
      // of the known layers are not negative, so the two kinds can't collide.
      return AddLoggedKey(flow, NetFlowDebugSystem::FirstLogPerFlowKey);
    }
    if (onlyFirstLogPerLayerModuleInFlow.load(std::memory_order_relaxed)) {
      // The layer goes in the upper 16 bits and the module in the lower 16: tracking (3) with
      // track_revenue (30) gives 3 * 65536 + 30 = 196638.
      const int key = static_cast<int>((static_cast<std::uint32_t>(layer) << 16) |
                                       (static_cast<std::uint32_t>(module) & 0xFFFFu));
      return AddLoggedKey(flow, key);
    }
    return true;
  }

  void Record(const std::string& text, std::size_t countKeyLength, Module module, int flow) {
    // The line's own module decides first; otherwise the flow's format does. A med_admob line in a
    // flow opened with format_rw is stored under Rewarded. The lookup takes formatMutex, so it is
    // done before historyMutex is locked.
    std::optional<Channel> channel = ChannelOfModule(module);
    if (!channel && flow > 0) {
      if (const std::optional<Module> format = FormatOf(flow)) channel = ChannelOfModule(*format);
    }
    std::lock_guard lock(historyMutex);
    // The ring gets its full size with the first line, so the modulo below never divides by zero.
    if (history.empty()) history.resize(NetFlowDebugSystem::MaxHistoryEntries);
    std::size_t slot;
    if (historyCount < history.size()) {
      slot = (historyStart + historyCount) % history.size();
      ++historyCount;
    } else {
      slot = historyStart;  // the oldest entry makes room
      historyStart = (historyStart + 1) % history.size();
    }
    FlowHistoryEntry& entry = history[slot];
    entry.Sequence = ++historySequence;
    // Assigning into the slot's existing string reuses its buffer, where a newly built entry would
    // allocate each time.
    entry.RenderedText.assign(text);
    entry.CountKey.assign(text, 0, countKeyLength);
    entry.channel = channel;
  }

  // The stored entries that match, oldest first, with the sequence and the stored count.
  struct HistoryView {
    std::vector<FlowHistoryEntry> matched;
    std::int64_t sequence = 0;
    std::size_t stored = 0;
  };
  // Copies the matches so that the lock is held only for the scan and the callers format their
  // text without blocking threads that write lines. With nothing stored the loop doesn't run, even
  // if the ring has no slots yet.
  HistoryView Matching(std::optional<Channel> filter) {
    HistoryView view;
    std::lock_guard lock(historyMutex);
    view.sequence = historySequence;
    view.stored = historyCount;
    for (std::size_t i = 0; i < historyCount; ++i) {
      const FlowHistoryEntry& entry = history[(historyStart + i) % history.size()];
      if (!filter || (entry.channel && *entry.channel == *filter)) view.matched.push_back(entry);
    }
    return view;
  }

  // Renders and writes one line that passed its gates.
  void Render(Layer layer, Module module, std::string_view title, MessageFactory message,
              NetFlowDebugSystem::DetailsBuilder details, bool forceDetails, int flow, LogLevel level) {
    // Asked again because another thread may have switched logging off since the caller's gate
    // check.
    if (!NetFlowDebugSystem::LoggingOn()) return;
    std::string messageText;
    std::exception_ptr messageError;
    try {
      // Runs with none of the state's mutexes held, so a factory may itself write a line. If it
      // throws, the message stays empty and the line is still written, followed by an error line.
      messageText = message();
    } catch (...) {
      messageError = std::current_exception();
    }

    std::string text;
    text.reserve(32 + title.size() + messageText.size());
    text += '[';
    text += ToString(layer);
    text += "][";
    text += ToString(module);
    text += "] ";
    text += title;
    if (!messageText.empty()) {
      text += ' ';
      text += messageText;
    }
    // Taken before the flow number is added. For title "Show" and message "Start" in flow 3 the
    // line is "[sys][format_fa] Show Start #F3" and the key stops after "Start".
    const std::size_t countKeyLength = text.size();
    if (flow > 0) {
      text += " #F";
      text += std::to_string(flow);
    }

    std::exception_ptr detailsError;
    if (details && (forceDetails || verbose.load(std::memory_order_relaxed))) {
      NetFlowDebugSystem::Detail::Lease detail = NetFlowDebugSystem::Detail::Rent();
      try {
        details(*detail);
      } catch (...) {
        detailsError = std::current_exception();
      }
      // Lines completed before a builder threw are still printed, since only finished lines are
      // counted.
      if (detail->Count() > 0) {
        std::size_t size = text.size() + 1;
        // The 3 covers "- " and the line break around each detail, and the 1 above covers the
        // break after the title line, so the text grows at most once.
        for (int i = 0; i < detail->Count(); ++i) size += (*detail)[i].size() + 3;
        text.reserve(size);
        text += '\n';
        for (int i = 0; i < detail->Count(); ++i) {
          text += "- ";
          text += (*detail)[i];
          text += '\n';
        }
      }
    }

    Record(text, countKeyLength, module, flow);
    const engine::LogType type = level == LogLevel::Error     ? engine::LogType::Error
                                 : level == LogLevel::Warning ? engine::LogType::Warning
                                                              : engine::LogType::Log;
    engine::Logger::Instance().Write(type, text);

    // A failing factory must not break the caller's operation: say so and go on.
    const std::string_view line(text.data(), countKeyLength);
    if (messageError) {
      engine::Debug::LogError("[NetFlowDebugSystem] Message factory failed (" + std::string(FailureText(messageError)) +
                              ") for: " + std::string(line));
    }
    if (detailsError) {
      engine::Debug::LogError("[NetFlowDebugSystem] Details builder failed (" + std::string(FailureText(detailsError)) +
                              ") for: " + std::string(line));
    }
  }
};

std::string_view ToString(Layer layer) noexcept {
  // The unsigned cast turns a negative value into a very large index, so one comparison rejects
  // both ends of the range.
  const auto index = static_cast<std::uint32_t>(layer);
  return index < kLayerNames.size() ? kLayerNames[index] : std::string_view();
}

std::string_view ToString(Module module) noexcept {
  const auto index = static_cast<std::uint32_t>(module);
  return index < kModuleNames.size() ? kModuleNames[index] : std::string_view();
}

std::string_view ToString(DebugPreset preset) noexcept {
  switch (preset) {
    case DebugPreset::QuickDebug:
      return "QuickDebug";
    case DebugPreset::NormalDebug:
      return "NormalDebug";
    case DebugPreset::FullDebug:
      return "FullDebug";
    case DebugPreset::Off:
      return "Off";
  }
  return {};
}

std::string_view ToString(LogLevel level) noexcept {
  switch (level) {
    case LogLevel::Info:
      return "Info";
    case LogLevel::Warning:
      return "Warning";
    case LogLevel::Error:
      return "Error";
  }
  return {};
}

// Relies on the eight format modules having consecutive values, 3 to 10; a module inserted between
// them would count as a format.
bool IsFormatModule(Module module) noexcept { return module >= Module::format_fa && module <= Module::format_cl; }

std::optional<Channel> ChannelOfModule(Module module) noexcept {
  switch (module) {
    case Module::format_fa:
      return Channel::ForceAd;
    case Module::format_rw:
      return Channel::Rewarded;
    case Module::format_al:
      return Channel::AppLaunch;
    case Module::format_ar:
      return Channel::AppResume;
    case Module::format_bn:
      return Channel::Banner;
    case Module::format_mrec:
      return Channel::Mrec;
    case Module::format_pu:
      return Channel::Popup;
    case Module::format_cl:
      return Channel::Collap;
    default:
      return std::nullopt;
  }
}

// ---- Detail pool ----

FlowLogDetail& FlowLogDetail::Add(std::string_view line) {
  if (line.empty()) return *this;
  // The count rises only after the text is in place, so a failed assignment leaves no half-written
  // line visible.
  NextSlot().assign(line);
  ++count_;
  return *this;
}

// Lines beyond count_ are leftovers from earlier use. A detail that once held five lines and now
// holds two still owns five strings; the third line reuses one of them, and a new string is added
// only when all are taken.
std::string& FlowLogDetail::NextSlot() {
  if (count_ == lines_.size()) lines_.emplace_back();
  std::string& slot = lines_[count_];
  slot.clear();
  return slot;
}

FlowLogDetail::Lease FlowLogDetail::Rent() {
  FlowLogState& s = FlowLogState::Get();
  {
    std::lock_guard lock(s.poolMutex);
    if (!s.pool.empty()) {
      // Ownership moves to the lease first, so pop_back removes an already empty pointer and frees
      // nothing.
      Lease lease(s.pool.back().release());
      s.pool.pop_back();
      lease->Clear();
      return lease;
    }
  }
  return Lease(new FlowLogDetail());
}

void FlowLogDetail::Returner::operator()(FlowLogDetail* detail) const noexcept {
  if (!detail) return;
  // Takes ownership before anything else, so the detail is freed if it can't be put into the pool.
  std::unique_ptr<FlowLogDetail> owned(detail);
  owned->Clear();
  FlowLogState& s = FlowLogState::Get();
  try {
    std::lock_guard lock(s.poolMutex);
    s.pool.push_back(std::move(owned));
  } catch (...) {
    // The pool could not grow: the Detail is simply freed.
  }
}

std::size_t FlowLogDetail::PoolSize() {
  FlowLogState& s = FlowLogState::Get();
  std::lock_guard lock(s.poolMutex);
  return s.pool.size();
}

// ---- Presets and switches ----

void NetFlowDebugSystem::InitConfigs() noexcept { ReloadFromConfig(); }

void NetFlowDebugSystem::ReloadFromConfig() noexcept {
  try {
    FlowLogState& s = FlowLogState::Get();
    const NetConfigsSO* settings = NetConfigsSO::Ins();
    if (!settings) return;
    const DebugPreset preset = settings->Debug_Preset();
    // Stored as the asset gives it, without normalising; only the switches go through
    // NormalizePreset. An asset value of 4 is kept as 4 but applied as NormalDebug.
    s.currentPreset.store(static_cast<int>(preset));
    s.Apply(GetPresetState(static_cast<int>(preset)), preset);
  } catch (...) {
    engine::Debug::LogError("[NetFlowDebugSystem] ReloadFromConfig failed; the switches stay as they were");
  }
}

// Values 4 and 5 are accepted as further numbers for NormalDebug and FullDebug; 3 and any other
// number give Off.
DebugPreset NetFlowDebugSystem::NormalizePreset(int value) noexcept {
  switch (value) {
    case 0:
      return DebugPreset::QuickDebug;
    case 1:
    case 4:
      return DebugPreset::NormalDebug;
    case 2:
    case 5:
      return DebugPreset::FullDebug;
    default:
      return DebugPreset::Off;
  }
}

// Works out the switches without touching the running ones, so descriptions can ask about a preset
// that isn't active. QuickDebug has the four layers but no details, NormalDebug has details but no
// group layer, and FullDebug has both. Off still leaves the format switches true, which has no
// effect while the filter is off.
NetFlowDebugSystem::PresetState NetFlowDebugSystem::GetPresetState(int preset) noexcept {
  const DebugPreset p = NormalizePreset(preset);
  PresetState s;
  const bool on = p != DebugPreset::Off;
  s.Enabled = on;
  s.Verbose = p == DebugPreset::NormalDebug || p == DebugPreset::FullDebug;
  s.OnlyFirstLogPerLayerModuleInFlow = false;
  s.EnableLayerSys = on;
  s.EnableLayerAdcore = on;
  s.EnableLayerGroup = p == DebugPreset::QuickDebug || p == DebugPreset::FullDebug;
  s.EnableLayerTracking = on;
  s.EnableTrackingEventLog = on;
  s.EnableTrackingRevenueLog = on;
  s.EnableTrackingParamDetails = s.Verbose;
  s.EnableTrackingFirebase = p == DebugPreset::FullDebug;
  s.EnableFormatFilter = false;
  s.EnableFormatFA = s.EnableFormatRW = s.EnableFormatAL = s.EnableFormatAR = true;
  s.EnableFormatBN = s.EnableFormatMrec = s.EnableFormatPU = s.EnableFormatCL = true;
  return s;
}

DebugPreset NetFlowDebugSystem::CurrentPreset() noexcept {
  return static_cast<DebugPreset>(FlowLogState::Get().currentPreset.load());
}

void NetFlowDebugSystem::set_CurrentPreset(DebugPreset preset) noexcept {
  FlowLogState::Get().currentPreset.store(static_cast<int>(preset));
}

NetFlowDebugSystem::PresetState NetFlowDebugSystem::RuntimeState() noexcept {
  FlowLogState& s = FlowLogState::Get();
  // The enabled and layer flags exist only as bits in gates_ and come from one load; the other
  // switches are read one at a time.
  const std::uint32_t gates = gates_.load(std::memory_order_relaxed);
  PresetState p;
  p.Enabled = (gates & kEnabledBit) != 0;
  p.Verbose = s.verbose.load();
  p.OnlyFirstLogPerLayerModuleInFlow = s.onlyFirstLogPerLayerModuleInFlow.load();
  p.EnableLayerSys = (gates & LayerBit(Layer::sys)) != 0;
  p.EnableLayerAdcore = (gates & LayerBit(Layer::adcore)) != 0;
  p.EnableLayerGroup = (gates & LayerBit(Layer::group)) != 0;
  p.EnableLayerTracking = (gates & LayerBit(Layer::tracking)) != 0;
  p.EnableTrackingEventLog = s.enableTrackingEventLog.load();
  p.EnableTrackingRevenueLog = s.enableTrackingRevenueLog.load();
  p.EnableTrackingParamDetails = s.enableTrackingParamDetails.load();
  p.EnableTrackingFirebase = s.enableTrackingFirebase.load();
  p.EnableFormatFilter = s.enableFormatFilter.load();
  p.EnableFormatFA = s.enableFormat[0].load();
  p.EnableFormatRW = s.enableFormat[1].load();
  p.EnableFormatAL = s.enableFormat[2].load();
  p.EnableFormatAR = s.enableFormat[3].load();
  p.EnableFormatBN = s.enableFormat[4].load();
  p.EnableFormatMrec = s.enableFormat[5].load();
  p.EnableFormatPU = s.enableFormat[6].load();
  p.EnableFormatCL = s.enableFormat[7].load();
  return p;
}

bool NetFlowDebugSystem::OnlyFirstLogPerFlow() noexcept { return FlowLogState::Get().onlyFirstLogPerFlow.load(); }
bool NetFlowDebugSystem::Verbose() noexcept { return FlowLogState::Get().verbose.load(); }
bool NetFlowDebugSystem::EnableTrackingParamDetails() noexcept {
  return FlowLogState::Get().enableTrackingParamDetails.load();
}

// ---- Lines and flows ----

void NetFlowDebugSystem::WriteLine(Layer layer, Module module, std::string_view title, MessageFactory message,
                                   DetailsBuilder details, LogLevel level) noexcept {
  try {
    FlowLogState& s = FlowLogState::Get();
    const int flow = s.CurrentFlow();
    // The filter comes before the limit, so a line it rejects doesn't use up the flow's one
    // allowed line.
    if (!s.FormatFilterPasses(flow)) return;
    if (!s.FlowLimitPasses(flow, layer, module)) return;
    s.Render(layer, module, title, message, details, false, flow, level);
  } catch (...) {
    engine::Debug::LogError("[NetFlowDebugSystem] A line could not be written");
  }
}

void NetFlowDebugSystem::WriteTrackingLine(Module module, std::string_view eventName, bool isRevenue,
                                           DetailsBuilder details) noexcept {
  try {
    FlowLogState& s = FlowLogState::Get();
    // Checked before the flow limit, so an event kind that is switched off doesn't consume the
    // flow's first-line allowance.
    const bool kindOn = isRevenue ? s.enableTrackingRevenueLog.load(std::memory_order_relaxed)
                                  : s.enableTrackingEventLog.load(std::memory_order_relaxed);
    if (!kindOn) return;
    const int flow = s.CurrentFlow();
    if (!s.FormatFilterPasses(flow)) return;
    if (!s.FlowLimitPasses(flow, Layer::tracking, module)) return;
    // MessageFactory keeps only the callable's address, so the lambda is a named local that lives
    // until Render returns.
    auto name = [eventName] { return std::string(eventName); };
    s.Render(Layer::tracking, module, isRevenue ? "Revenue" : "Event", name, details,
             s.enableTrackingParamDetails.load(std::memory_order_relaxed), flow, LogLevel::Info);
  } catch (...) {
    engine::Debug::LogError("[NetFlowDebugSystem] A tracking line could not be written");
  }
}

NetFlowDebugSystem::FlowScope NetFlowDebugSystem::OpenFlow(Layer layer, Module module, std::string_view title,
                                                           MessageFactory message, bool alwaysNew) noexcept {
  FlowLogState& s = FlowLogState::Get();
  // Remembers that a number was pushed, so a failure further down takes it off again and later
  // lines don't join a flow without a scope.
  std::vector<int>* pushedOn = nullptr;
  try {
    std::vector<int>& stack = s.Stack();
    const int current = stack.empty() ? 0 : stack.back();
    // A joined flow gets a scope that doesn't end it: only the scope that started the flow removes
    // it, whatever nested calls do.
    const bool starts = alwaysNew || current <= 0;
    int flowId = current;
    if (starts) {
      if (stack.capacity() == 0) stack.reserve(8);
      flowId = s.flowSeed.fetch_add(1) + 1;
      // Pushed before the opening line is written, so that line already carries the new number
      // and, under QuickDebug, uses the flow's single allowance.
      stack.push_back(flowId);
      pushedOn = &stack;
      if (layer == Layer::sys && IsFormatModule(module)) {
        std::lock_guard lock(s.formatMutex);
        s.flowFormat[flowId] = module;
      }
    }
    static constexpr auto kStart = [] { return std::string("Start"); };
    // Goes through the normal gates. With the line's layer closed the flow is still open, only
    // without an opening line.
    Log(layer, module, title, message ? message : MessageFactory(kStart), {}, LogLevel::Info);
    return FlowScope(flowId, starts);
  } catch (...) {
    if (pushedOn && !pushedOn->empty()) pushedOn->pop_back();
    engine::Debug::LogError("[NetFlowDebugSystem] A flow could not be opened");
    return FlowScope();
  }
}

void NetFlowDebugSystem::EndFlow(int flowId) noexcept {
  // The flow is taken off even while logging is off: a flow left on the stack would swallow every
  // later line of this thread once logging is back on.
  FlowLogState& s = FlowLogState::Get();
  // Only the calling thread's stack is searched, so a scope has to end on the thread that opened
  // it.
  std::vector<int>& stack = s.Stack();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if (*it == flowId) {
      // Scopes may end out of order: with {1, 2, 3} on the stack, ending 2 leaves {1, 3}. A
      // reverse iterator's base is one element further on, so it is advanced first to make the
      // base point at the element found.
      stack.erase(std::next(it).base());
      break;
    }
  }
  {
    std::lock_guard lock(s.formatMutex);
    s.flowFormat.erase(flowId);
  }
  std::lock_guard lock(s.keysMutex);
  s.flowLoggedKeys.erase(flowId);
}

// ---- History ----

namespace {

std::string FilterDescription(std::optional<Channel> filter) {
  return filter ? std::string(ToString(*filter)) : std::string("All");
}

}  // namespace

std::string NetFlowDebugSystem::GetHistorySequentialText(std::optional<Channel> filterChannel) {
  const FlowLogState::HistoryView view = FlowLogState::Get().Matching(filterChannel);
  if (view.matched.empty()) return std::string(kNoMatchText);
  std::string out;
  // The total counts lines since the last clear or reset, including overwritten ones; the "stored"
  // figure below can't exceed 512.
  out += "Total flow logs: " + std::to_string(view.sequence) + "\n";
  out += "Matched logs: " + std::to_string(view.matched.size()) + "/" + std::to_string(view.stored) + "\n";
  out += "Filter channel: " + FilterDescription(filterChannel) + "\n";
  out += "\n";
  for (const FlowHistoryEntry& entry : view.matched) {
    out += engine::text::ToString(entry.Sequence, "D4");
    out += ". ";
    // A text with details already ends in a line break, so the one added next leaves a blank line
    // after it.
    out += entry.RenderedText;
    out += '\n';
  }
  return engine::text::TrimEnd(out);
}

std::string NetFlowDebugSystem::GetHistoryCountText(std::optional<Channel> filterChannel) {
  const FlowLogState::HistoryView view = FlowLogState::Get().Matching(filterChannel);
  if (view.matched.empty()) return std::string(kNoMatchText);
  std::map<std::string, int> counts;
  for (const FlowHistoryEntry& entry : view.matched) ++counts[entry.CountKey];
  std::vector<std::pair<std::string, int>> ordered(counts.begin(), counts.end());
  // The map hands over its keys in byte order and the stable sort keeps that order among equal
  // counts: A once, B twice and C twice come out as B, C, A.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });  // keys stay ordinal
  std::string out;
  out += "Total flow logs: " + std::to_string(view.sequence) + "\n";
  out += "Matched logs: " + std::to_string(view.matched.size()) + "/" + std::to_string(view.stored) + "\n";
  out += "Unique lines: " + std::to_string(ordered.size()) + "\n";
  out += "Filter channel: " + FilterDescription(filterChannel) + "\n";
  out += "\n";
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    out += std::to_string(i + 1) + ". " + ordered[i].first + " | count=" + std::to_string(ordered[i].second) + "\n";
  }
  return engine::text::TrimEnd(out);
}

std::string NetFlowDebugSystem::GetHistorySummaryText(std::optional<Channel> filterChannel) {
  const FlowLogState::HistoryView view = FlowLogState::Get().Matching(filterChannel);
  std::string latest = "-";
  if (!view.matched.empty()) {
    const std::string& text = view.matched.back().RenderedText;
    // Cuts off the details; without a line break, find answers npos and the whole text is taken.
    const std::string firstLine = text.substr(0, text.find('\n'));
    if (!firstLine.empty()) latest = firstLine;
  }
  return "Total: " + std::to_string(view.sequence) + " | Matched: " + std::to_string(view.matched.size()) +
         " | Stored: " + std::to_string(view.stored) + " | Latest: " + latest;
}

void NetFlowDebugSystem::ClearHistory() noexcept {
  FlowLogState& s = FlowLogState::Get();
  std::lock_guard lock(s.historyMutex);
  // Only the counters go back to zero. The slots keep their old strings, which no reader reaches
  // while the count is 0 and later lines overwrite.
  s.historyStart = s.historyCount = 0;
  s.historySequence = 0;
}

// ---- Preset descriptions ----

bool NetFlowDebugSystem::IsEnabledForPreset(int preset) noexcept { return GetPresetState(preset).Enabled; }

// True when the preset is Off or sends to Firebase itself: Off and FullDebug answer true,
// QuickDebug and NormalDebug false.
bool NetFlowDebugSystem::ShouldSendTrackingToFirebase(int preset) noexcept {
  const PresetState s = GetPresetState(preset);
  return !s.Enabled || s.EnableTrackingFirebase;
}

std::string NetFlowDebugSystem::DescribeLayersVi(int preset) {
  const PresetState s = GetPresetState(preset);
  std::string out;
  // Same order as kLayerNames, which supplies the text by index. NormalDebug gives "sys | adcore |
  // tracking" and Off gives "none".
  const bool on[4] = {s.EnableLayerSys, s.EnableLayerAdcore, s.EnableLayerGroup, s.EnableLayerTracking};
  for (std::size_t i = 0; i < 4; ++i) {
    if (!on[i]) continue;
    if (!out.empty()) out += " | ";
    out += kLayerNames[i];
  }
  return out.empty() ? std::string("none") : out;
}

std::string NetFlowDebugSystem::DescribeTrackingVi(int preset) {
  const PresetState s = GetPresetState(preset);
  if (!s.Enabled) return "Tracking log: OFF";
  if (!s.EnableTrackingEventLog && !s.EnableTrackingRevenueLog) return "tracking logs off";
  return s.EnableTrackingParamDetails ? "event + revenue + param detail" : "event + revenue";
}

std::string NetFlowDebugSystem::DescribePresetVi(int preset) {
  // Cases 0 to 3 follow the values of DebugPreset, so renumbering the enumeration means moving
  // these texts too.
  switch (preset) {
    case 0:
      return "Quick Debug: moi flow chi giu 1 debug dau tien, khong in param chi tiet. Hop de xem duong di "
             "nhanh ma it nhieu.";
    case 1:
      return "Normal Debug: bat day du log he thong, adcore va tracking, co param chi tiet nhung bo tang group de "
             "de doc hon.";
    case 2:
      return "Full Debug: bat toan bo layer, tracking, param chi tiet va moi phan debug can de soi sau.";
    case 3:
      return "Off: tat het debug cua NET va dong thoi tat ca Engine Logger theo preset nay.";
    default:
      return "Preset khong xac dinh.";
  }
}

}  // namespace tarn
