#pragma once
// The simulated Android phone the game runs on: identity, SIM and network country, screen, and
// connectivity over time.
//
// Scenario section "device" (every key optional; absent keys keep the current value):
//   "androidId":      text, may be empty
//   "simCountry":     ISO country of the SIM, e.g. "vn"; may be empty; stored lower case as Android gives it
//   "networkCountry": ISO country of the mobile network; same rules
//   "model":          device model text, e.g. "Pixel 7"
//   "os":             operating system text
//   "screen":         {"width": px, "height": px, "dpi": number from 1 to 10000,
//                      "safeArea": {"x": px, "y": px, "width": px, "height": px}}  (safe area defaults to
//                      the whole screen)
//   "connectivity":   [{"at": seconds of real time, "online": bool}, ...]; replaces the whole timeline.
//                     Before the first entry the device is online.
//   "clock":          the phone's wall clock at the start of the run with its zone, ISO 8601 with "Z" or
//                     an offset ("2027-01-01T12:00:00+07:00"), at most 9999-12-31T23:59:59.999Z in UTC;
//                     it then moves with real time. Without it every run starts at 2027-01-01T00:00:00Z.
// Wrong types, unknown keys or negative sizes raise platform::ScriptError.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace platform {

// From `at` seconds of real time on, the device is online or not.
struct ConnectivityChange {
  double at = 0;
  bool online = true;
  bool operator==(const ConnectivityChange&) const = default;
};

// The screen densities a script may give, in dots per inch.
inline constexpr float kMinDpi = 1.f;
inline constexpr float kMaxDpi = 10000.f;

// The device's screen as the engine's Screen reports it.
struct DeviceScreen {
  int width = 1080;
  int height = 2400;
  float dpi = 420.f;
  std::optional<engine::Rect> safeArea;  // none: the whole screen
};

// Everything a test or scenario can set about the device.
struct DeviceScript {
  std::string androidId = "a1b2c3d4e5f60718";
  std::string simCountry = "vn";
  std::string networkCountry = "vn";
  std::string model = "Pixel 7";
  std::string os = "Android OS 14 / API-34";
  DeviceScreen screen;
  std::vector<ConnectivityChange> connectivity = {{0, true}};
  // The wall clock at the start of the run (Unix milliseconds) and its zone; none keeps the engine's.
  std::optional<std::int64_t> clockStartUnixMs;
  int clockUtcOffsetMinutes = 0;
};

// The process-wide device. Setting a script applies it to the engine at once; the SDK frame hook keeps
// Application reachability in step with the connectivity timeline as real time passes.
class Device {
 public:
  static Device& Current();

  void SetScript(DeviceScript script);
  DeviceScript script() const;
  void Configure(const nlohmann::json& section);

  std::string androidId() const;
  std::string simCountry() const;
  std::string networkCountry() const;
  std::string model() const;
  std::string os() const;
  // Online at the given real time, by the timeline.
  bool IsOnlineAt(double realtime) const;
  bool isOnline() const;

  // Pushes the screen and the current connectivity to the engine.
  void Apply();
  // Sets reachability when the timeline has crossed a change since the last update; otherwise leaves
  // it alone, so code that set reachability by hand keeps its value until the next change.
  void Update();

  void Reset();

 private:
  Device() = default;
  void ApplyConnectivity(double now);
  std::size_t ChangesPassed(double now) const;

  mutable std::mutex mutex_;
  DeviceScript script_;
  std::size_t changesApplied_ = 0;
};

}  // namespace platform
