#pragma once
// The structured ad-flow log: lines by layer and module, grouped in numbered flows per thread, written
// under the debug preset of the settings asset, with a bounded history for the debug console.
//
// Messages and detail lines are passed as callables and built only when a line is written; a line
// that the preset turns off costs one relaxed atomic load and allocates nothing. Logging never throws:
// a message factory or details builder that throws is reported on an error line and the caller goes on.

#include <atomic>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/text/format.h"
#include "framework/diagnostics/tracking_channel.h"

namespace tarn {

enum class Layer : std::int32_t { sys = 0, adcore = 1, group = 2, tracking = 3 };

enum class Module : std::int32_t {
  adcore = 0,
  rc = 1,
  adslogic = 2,
  format_fa = 3,
  format_rw = 4,
  format_al = 5,
  format_ar = 6,
  format_bn = 7,
  format_mrec = 8,
  format_pu = 9,
  format_cl = 10,
  rect_group = 11,
  fs_group = 12,
  med_admob = 13,
  med_max = 14,
  med_android = 15,
  admob_api_ao = 16,
  admob_api_fa = 17,
  admob_api_rw = 18,
  admob_api_bn = 19,
  max_api_ao = 20,
  max_api_fa = 21,
  max_api_rw = 22,
  max_api_bn = 23,
  max_api_mrec = 24,
  android_api_fs = 25,
  android_api_rect = 26,
  track_system = 27,
  track_adcore = 28,
  track_group = 29,
  track_revenue = 30,
};

enum class DebugPreset : std::int32_t { QuickDebug = 0, NormalDebug = 1, FullDebug = 2, Off = 3 };

enum class LogLevel : std::int32_t { Info = 0, Warning = 1, Error = 2 };

// Names as lines and texts show them; the empty text for a value outside the enumeration.
std::string_view ToString(Layer layer) noexcept;
std::string_view ToString(Module module) noexcept;
std::string_view ToString(DebugPreset preset) noexcept;
std::string_view ToString(LogLevel level) noexcept;

// The format modules (format_fa to format_cl) and the tracking channel each stands for.
bool IsFormatModule(Module module) noexcept;
std::optional<Channel> ChannelOfModule(Module module) noexcept;

// A borrowed callable that builds a line's message. It refers to the caller's callable, so it lives
// only for the call it is passed to; an empty one (or nullptr) means "no message".
class MessageFactory {
 public:
  MessageFactory() = default;
  MessageFactory(std::nullptr_t) {}  // NOLINT: implicit, like passing a null delegate
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, MessageFactory> &&
             !std::is_function_v<std::remove_reference_t<F>> && std::is_invocable_v<F&> &&
             std::is_constructible_v<std::string, std::invoke_result_t<F&>>)
  MessageFactory(F&& f) noexcept  // NOLINT: implicit so lambdas pass straight in
      : target_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        call_([](void* target) { return std::string((*static_cast<std::remove_reference_t<F>*>(target))()); }) {
    if constexpr (std::is_constructible_v<bool, F&>) {
      if (!static_cast<bool>(f)) call_ = nullptr;  // an empty std::function or a null function pointer
    }
  }

  explicit operator bool() const noexcept { return call_ != nullptr; }
  std::string operator()() const { return call_ ? call_(target_) : std::string(); }

 private:
  void* target_ = nullptr;
  std::string (*call_)(void*) = nullptr;
};

// Key-and-value lines printed under a flow-log line; pooled, so builders never keep one.
class FlowLogDetail {
 public:
  FlowLogDetail() { lines_.reserve(8); }

  // Appends the line unless it is empty (or a null text).
  FlowLogDetail& Add(std::string_view line);
  FlowLogDetail& Add(const char* line) { return line ? Add(std::string_view(line)) : *this; }
  // Appends "k=v" with the value's ordinary text; a missing value (nullptr, empty optional, null
  // text) leaves the part after "=" empty. Enumerations print the name their ToString gives.
  template <class T>
  FlowLogDetail& AddKV(std::string_view k, const T& v) {
    std::string& line = NextSlot();
    line.assign(k);
    line += '=';
    AppendValue(line, v);
    ++count_;  // counted only once it is complete
    return *this;
  }

  int Count() const noexcept { return static_cast<int>(count_); }
  const std::string& operator[](int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= count_) throw std::out_of_range("FlowLogDetail index");
    return lines_[static_cast<std::size_t>(index)];
  }

  // Returns the detail list to the pool when the lease ends.
  struct Returner {
    void operator()(FlowLogDetail* detail) const noexcept;
  };
  using Lease = std::unique_ptr<FlowLogDetail, Returner>;
  // An empty detail list from the pool, or a new one.
  static Lease Rent();
  // Details waiting in the pool; as many as were ever in use at once.
  static std::size_t PoolSize();

 private:
  template <class T>
  static void AppendValue(std::string& out, const T& v) {
    if constexpr (std::is_same_v<T, std::nullptr_t>) {
    } else if constexpr (requires { v.has_value(); *v; }) {
      if (v.has_value()) AppendValue(out, *v);
    } else if constexpr (std::is_enum_v<T>) {
      if constexpr (requires { std::string_view(ToString(v)); }) {
        out += std::string_view(ToString(v));
      } else {
        out += std::to_string(static_cast<std::int64_t>(v));
      }
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                         !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
                         !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t>) {
      char digits[24];
      const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;  // the same text as ToString()
      out.append(digits, end);
    } else {
      engine::text::AppendText(out, v);
    }
  }

  // The next line's string, emptied; pooled details keep their strings so steady use allocates nothing.
  std::string& NextSlot();
  void Clear() noexcept { count_ = 0; }

  std::vector<std::string> lines_;
  std::size_t count_ = 0;
};

// A borrowed callable that fills a detail list; the same lifetime rule as MessageFactory.
class FlowLogDetailsBuilder {
 public:
  FlowLogDetailsBuilder() = default;
  FlowLogDetailsBuilder(std::nullptr_t) {}  // NOLINT
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FlowLogDetailsBuilder> &&
             !std::is_function_v<std::remove_reference_t<F>> && std::is_invocable_v<F&, FlowLogDetail&>)
  FlowLogDetailsBuilder(F&& f) noexcept  // NOLINT
      : target_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        call_([](void* target, FlowLogDetail& d) { (*static_cast<std::remove_reference_t<F>*>(target))(d); }) {
    if constexpr (std::is_constructible_v<bool, F&>) {
      if (!static_cast<bool>(f)) call_ = nullptr;
    }
  }

  explicit operator bool() const noexcept { return call_ != nullptr; }
  void operator()(FlowLogDetail& d) const {
    if (call_) call_(target_, d);
  }

 private:
  void* target_ = nullptr;
  void (*call_)(void*, FlowLogDetail&) = nullptr;
};

class NetFlowDebugSystem {
 public:
  using Detail = FlowLogDetail;
  using DetailsBuilder = FlowLogDetailsBuilder;

  // Ends its flow when destroyed (or disposed), on every way out of the block. The default-made scope
  // is the shared do-nothing scope returned while logging is off.
  class FlowScope {
   public:
    FlowScope() = default;
    FlowScope(FlowScope&& other) noexcept
        : disposed_(std::exchange(other.disposed_, true)),
          popOnDispose_(other.popOnDispose_),
          flowId_(other.flowId_),
          dummy_(other.dummy_) {}
    FlowScope& operator=(FlowScope&& other) noexcept {
      if (this != &other) {
        Dispose();
        disposed_ = std::exchange(other.disposed_, true);
        popOnDispose_ = other.popOnDispose_;
        flowId_ = other.flowId_;
        dummy_ = other.dummy_;
      }
      return *this;
    }
    FlowScope(const FlowScope&) = delete;
    FlowScope& operator=(const FlowScope&) = delete;
    ~FlowScope() { Dispose(); }

    // Only the first disposal acts.
    void Dispose() noexcept {
      if (disposed_) return;
      disposed_ = true;
      if (popOnDispose_) EndFlow(flowId_);
    }

    int flowId() const noexcept { return flowId_; }
    bool endsFlow() const noexcept { return popOnDispose_; }
    bool disposed() const noexcept { return disposed_; }
    // True for the shared do-nothing scope.
    bool isDummy() const noexcept { return dummy_; }

   private:
    friend class NetFlowDebugSystem;
    FlowScope(int flowId, bool popOnDispose) noexcept
        : disposed_(false), popOnDispose_(popOnDispose), flowId_(flowId), dummy_(false) {}

    bool disposed_ = true;
    bool popOnDispose_ = false;
    int flowId_ = 0;
    bool dummy_ = true;
  };

  // The switches a preset sets, in their fixed order.
  struct PresetState {
    bool Enabled = false;
    bool Verbose = false;
    bool OnlyFirstLogPerLayerModuleInFlow = false;
    bool EnableLayerSys = false;
    bool EnableLayerAdcore = false;
    bool EnableLayerGroup = false;
    bool EnableLayerTracking = false;
    bool EnableTrackingEventLog = false;
    bool EnableTrackingRevenueLog = false;
    bool EnableTrackingParamDetails = false;
    bool EnableTrackingFirebase = false;
    bool EnableFormatFilter = false;
    bool EnableFormatFA = false;
    bool EnableFormatRW = false;
    bool EnableFormatAL = false;
    bool EnableFormatAR = false;
    bool EnableFormatBN = false;
    bool EnableFormatMrec = false;
    bool EnableFormatPU = false;
    bool EnableFormatCL = false;
    bool operator==(const PresetState&) const = default;
  };

  static constexpr int MaxHistoryEntries = 512;
  // The one key of a flow's logged set when only the first line of a flow may be written.
  static constexpr int FirstLogPerFlowKey = -2147483647 - 1;

  // Presets and switches.
  // Applies the settings asset's preset; registered to run once before the first scene loads.
  static void InitConfigs() noexcept;
  // Applies the settings asset's preset; changes nothing when the asset is missing.
  static void ReloadFromConfig() noexcept;
  static DebugPreset NormalizePreset(int value) noexcept;
  static PresetState GetPresetState(int preset) noexcept;
  static PresetState GetPresetState(DebugPreset preset) noexcept { return GetPresetState(static_cast<int>(preset)); }
  static DebugPreset CurrentPreset() noexcept;
  // Changes no switch until the next reload.
  static void set_CurrentPreset(DebugPreset preset) noexcept;
  // The runtime switches as they stand (the debug console shows them).
  static PresetState RuntimeState() noexcept;
  // Whether the flow log writes at all: one relaxed load, for callers that build texts only for it.
  static bool Enabled() noexcept { return LoggingOn(); }
  static bool OnlyFirstLogPerFlow() noexcept;
  static bool Verbose() noexcept;
  static bool EnableTrackingParamDetails() noexcept;

  // Lines.
  static void Log(Layer layer, Module module, std::string_view title, MessageFactory message = {},
                  DetailsBuilder details = {}, LogLevel level = LogLevel::Info) noexcept {
    if (LayerOpen(layer)) WriteLine(layer, module, title, message, details, level);
  }
  static void Warn(Layer layer, Module module, std::string_view title, MessageFactory message = {},
                   DetailsBuilder details = {}) noexcept {
    if (LayerOpen(layer)) WriteLine(layer, module, title, message, details, LogLevel::Warning);
  }
  static void Error(Layer layer, Module module, std::string_view title, MessageFactory message = {},
                    DetailsBuilder details = {}) noexcept {
    if (LayerOpen(layer)) WriteLine(layer, module, title, message, details, LogLevel::Error);
  }
  // Answers conditionPass; when it is false, first writes a warning titled titleIfBlocked.
  static bool Guard(Layer layer, Module module, std::string_view titleIfBlocked, bool conditionPass,
                    MessageFactory blockedMessageFactory = {}, DetailsBuilder details = {}) noexcept {
    if (!conditionPass) Warn(layer, module, titleIfBlocked, blockedMessageFactory, details);
    return conditionPass;
  }
  // A tracking event line: title "Event" (or "Revenue"), the event name as message.
  static void LogTracking(Module module, std::string_view eventName, bool isRevenue,
                          DetailsBuilder details = {}) noexcept {
    if (LayerOpen(Layer::tracking)) WriteTrackingLine(module, eventName, isRevenue, details);
  }

  // Flows. Flow joins the flow already current on this thread or starts one; FlowNew always starts
  // one. Either writes its title line ("Start" without a message) and answers the scope to keep.
  [[nodiscard]] static FlowScope Flow(Layer layer, Module module, std::string_view title,
                                      MessageFactory message = {}) noexcept {
    if (!LoggingOn()) return FlowScope();
    return OpenFlow(layer, module, title, message, false);
  }
  [[nodiscard]] static FlowScope FlowNew(Layer layer, Module module, std::string_view title,
                                         MessageFactory message = {}) noexcept {
    if (!LoggingOn()) return FlowScope();
    return OpenFlow(layer, module, title, message, true);
  }

  // History of written lines, oldest first; an absent filter matches every entry.
  static std::string GetHistorySequentialText(std::optional<Channel> filterChannel = std::nullopt);
  static std::string GetHistoryCountText(std::optional<Channel> filterChannel = std::nullopt);
  static std::string GetHistorySummaryText(std::optional<Channel> filterChannel = std::nullopt);
  static void ClearHistory() noexcept;

  // Preset descriptions for the debug console and the settings asset's dump.
  static bool IsEnabledForPreset(int preset) noexcept;
  static bool IsEnabledForPreset(DebugPreset preset) noexcept { return IsEnabledForPreset(static_cast<int>(preset)); }
  static bool ShouldSendTrackingToFirebase(int preset) noexcept;
  static std::string DescribeLayersVi(int preset);
  static std::string DescribeTrackingVi(int preset);
  static std::string DescribePresetVi(int preset);

 private:
  // One bit per gate that is checked before anything is built: logging on, then one per layer (a
  // layer outside the enumeration has no bit and always passes).
  static constexpr std::uint32_t kEnabledBit = 1u;
  static std::uint32_t LayerBit(Layer layer) noexcept {
    const auto index = static_cast<std::uint32_t>(layer);
    return index < 4 ? (2u << index) : 0u;
  }
  static bool LoggingOn() noexcept { return (gates_.load(std::memory_order_relaxed) & kEnabledBit) != 0; }
  static bool LayerOpen(Layer layer) noexcept {
    const std::uint32_t need = kEnabledBit | LayerBit(layer);
    return (gates_.load(std::memory_order_relaxed) & need) == need;
  }

  static void WriteLine(Layer layer, Module module, std::string_view title, MessageFactory message,
                        DetailsBuilder details, LogLevel level) noexcept;
  static void WriteTrackingLine(Module module, std::string_view eventName, bool isRevenue,
                                DetailsBuilder details) noexcept;
  static FlowScope OpenFlow(Layer layer, Module module, std::string_view title, MessageFactory message,
                            bool alwaysNew) noexcept;
  static void EndFlow(int flowId) noexcept;

  // Logging on and the four layers on: the switches before any preset is applied.
  static inline std::atomic<std::uint32_t> gates_{0x1Fu};
  friend struct FlowLogState;
};

}  // namespace tarn
