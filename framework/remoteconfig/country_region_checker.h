#pragma once
// Whether the device counts as being in the target country, decided locally from five signals the
// device offers: system language, culture settings, time zone, SIM country and network country. Any
// one signal that points to the target decides.
//
// The language, culture and time-zone settings of the simulated phone come from the scenario section
// "region" (every key optional; absent keys keep the current value):
//   "systemLanguage": the engine's system language name, e.g. "English", "Vietnamese"
//   "culture":        current culture name, e.g. "en-US"
//   "uiCulture":      current UI culture name
//   "timeZone":       the local zone's id, e.g. "Asia/Ho_Chi_Minh"
//   "utcOffset":      the zone's standard (base) offset from UTC in hours, e.g. 7 or 5.5
// Wrong types or unknown keys raise platform::ScriptError. The SIM and network countries are the
// device's (platform/device/device.h).
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/mono_behaviour.h"

namespace tarn {

enum class RegionSignalType : std::int32_t {
  SystemLanguage = 0,
  Culture = 1,
  Timezone = 2,
  AndroidSimCountry = 3,
  AndroidNetworkCountry = 4,
};

// The check itself produces only TargetCountry and Unknown.
enum class RegionCheckVerdict : std::int32_t { TargetCountry = 0, NotTargetCountry = 1, Unknown = 2, Failed = 3 };

// The enumeration's name; the empty text for a value outside it.
std::string_view ToString(RegionSignalType type) noexcept;
std::string_view ToString(RegionCheckVerdict verdict) noexcept;

// What one check matches against.
struct CountryRegionConfig {
  std::string targetCountryIso2 = "vn";
  std::vector<std::string> targetCulturePrefixes = {"vi"};
  std::vector<std::string> targetTimezoneKeywords = {"ho_chi_minh", "saigon"};
  std::vector<double> targetUtcOffsets = {7};
  bool matchTimezoneByUtcOffset = true;
  bool matchTimezoneByKeyword = true;
  bool matchSystemLanguageVietnameseWhenTargetVn = true;
};

// One observed signal.
struct RegionSignal {
  RegionSignalType type = RegionSignalType::SystemLanguage;
  bool isTargetCountry = false;
  bool isSuspicious = false;
  std::string value;
  std::string reason;

  RegionSignal() = default;
  RegionSignal(RegionSignalType t, bool isTarget, std::string v, std::string r, bool suspicious = false)
      : type(t), isTargetCountry(isTarget), isSuspicious(suspicious), value(std::move(v)), reason(std::move(r)) {}
};

// The verdict of one check with every signal it saw.
struct RegionCheckFinalResult {
  RegionCheckVerdict verdict = RegionCheckVerdict::Unknown;
  bool isTargetCountry = false;
  float elapsedMs = 0.f;
  std::string finalReason;
  std::vector<RegionSignal> signals;
};

// The phone's language, culture and time-zone settings as its system reports them.
struct LocalRegionSettings {
  std::string systemLanguage = "English";
  std::string cultureName = "en-US";
  std::string uiCultureName = "en-US";
  std::string timeZoneId = "Asia/Ho_Chi_Minh";
  double baseUtcOffsetHours = 7;
};

// Reads the five local signals.
class LocalRegionSignalUtils {
 public:
  // The five signals in type order; with verboseLog one engine log line per signal.
  static std::vector<RegionSignal> CollectLocalSignals(const CountryRegionConfig& config, bool verboseLog);
  static RegionSignal CheckSystemLanguage(const CountryRegionConfig& config);
  static RegionSignal CheckCulture(const CountryRegionConfig& config);
  static RegionSignal CheckTimezone(const CountryRegionConfig& config);
  static RegionSignal CheckAndroidSimCountry(const CountryRegionConfig& config);
  static RegionSignal CheckAndroidNetworkCountry(const CountryRegionConfig& config);

  // The simulated phone's settings; back to the defaults with the process-wide state.
  static LocalRegionSettings Settings();
  static void SetSettings(LocalRegionSettings settings);
  // Reads the scenario section "region"; raises platform::ScriptError.
  static void Configure(const nlohmann::json& section);
};

// The target-country checker placed in the scene.
class CountryRegionChecker : public engine::MonoBehaviour {
 public:
  using DoneCallback = std::function<void(const RegionCheckFinalResult&)>;

  std::string targetCountryIso2 = "vn";
  bool matchTimezoneByUtcOffset = true;
  bool matchTimezoneByKeyword = true;
  bool matchSystemLanguageVietnameseWhenTargetVn = true;
  // Only lets the first target signal be taken at once; the verdict is the same either way.
  bool earlyReturnWhenTargetCountryFound = false;
  bool verboseLog = true;

  // Runs a check to its end; onDone (when given) receives the result before this returns. Refused
  // while a check is running.
  void Check(const DoneCallback& onDone);
  CountryRegionConfig BuildConfig() const;
  // Milliseconds of real time since startTime (seconds since start).
  static float GetElapsedMs(float startTime);

  bool isChecking() const { return isChecking_; }

 private:
  void RunCheck(const DoneCallback& onDone);

  bool isChecking_ = false;
};

}  // namespace tarn
