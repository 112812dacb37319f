#include "framework/remoteconfig/country_region_checker.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/text/format.h"
#include "engine/text/numbers.h"
#include "engine/text/strings.h"
#include "engine/text/unicode.h"
#include "framework/remoteconfig/android_device_id_utils.h"
#include "platform/sdk/script_reader.h"

namespace tarn {

namespace {

constexpr std::string_view kTag = "[CountryRegionCheck] ";

LocalRegionSettings& SettingsState() {
  static LocalRegionSettings* settings = [] {
    auto* s = new LocalRegionSettings();
    engine::Statics::OnReset("tarn.local_region_settings", [] { SettingsState() = LocalRegionSettings(); });
    return s;
  }();
  return *settings;
}

std::string Lower(std::string_view text) { return engine::text::ToLowerInvariant(text); }

}  // namespace

std::string_view ToString(RegionSignalType type) noexcept {
  switch (type) {
    case RegionSignalType::SystemLanguage: return "SystemLanguage";
    case RegionSignalType::Culture: return "Culture";
    case RegionSignalType::Timezone: return "Timezone";
    case RegionSignalType::AndroidSimCountry: return "AndroidSimCountry";
    case RegionSignalType::AndroidNetworkCountry: return "AndroidNetworkCountry";
  }
  return {};
}

std::string_view ToString(RegionCheckVerdict verdict) noexcept {
  switch (verdict) {
    case RegionCheckVerdict::TargetCountry: return "TargetCountry";
    case RegionCheckVerdict::NotTargetCountry: return "NotTargetCountry";
    case RegionCheckVerdict::Unknown: return "Unknown";
    case RegionCheckVerdict::Failed: return "Failed";
  }
  return {};
}

// ---- Local signals ----

LocalRegionSettings LocalRegionSignalUtils::Settings() { return SettingsState(); }
void LocalRegionSignalUtils::SetSettings(LocalRegionSettings settings) { SettingsState() = std::move(settings); }

void LocalRegionSignalUtils::Configure(const nlohmann::json& section) {
  if (!section.is_object()) throw platform::ScriptError("region: must be an object");
  LocalRegionSettings next = SettingsState();
  platform::ScriptReader reader(section, "region");
  reader.Read("systemLanguage", next.systemLanguage);
  reader.Read("culture", next.cultureName);
  reader.Read("uiCulture", next.uiCultureName);
  reader.Read("timeZone", next.timeZoneId);
  reader.Read("utcOffset", next.baseUtcOffsetHours);
  reader.Finish();
  SettingsState() = std::move(next);
}

std::vector<RegionSignal> LocalRegionSignalUtils::CollectLocalSignals(const CountryRegionConfig& config,
                                                                      bool verboseLog) {
  std::vector<RegionSignal> signals;
  signals.reserve(5);
  signals.push_back(CheckSystemLanguage(config));
  signals.push_back(CheckCulture(config));
  signals.push_back(CheckTimezone(config));
  signals.push_back(CheckAndroidSimCountry(config));
  signals.push_back(CheckAndroidNetworkCountry(config));
  if (verboseLog) {
    for (const RegionSignal& s : signals) {
      engine::Debug::Log([&s] {
        return engine::text::Format("[CountryRegionCheck][Local] {0}: isTarget={1}, suspicious={2}, value={3}, reason={4}",
                                    ToString(s.type), s.isTargetCountry, s.isSuspicious, s.value, s.reason);
      });
    }
  }
  return signals;
}

RegionSignal LocalRegionSignalUtils::CheckSystemLanguage(const CountryRegionConfig& config) {
  const std::string language = SettingsState().systemLanguage;
  const bool match =
      config.targetCountryIso2 == "vn" && config.matchSystemLanguageVietnameseWhenTargetVn && language == "Vietnamese";
  return {RegionSignalType::SystemLanguage, match, language,
          match ? "System language matches target country." : "System language does not match target country."};
}

RegionSignal LocalRegionSignalUtils::CheckCulture(const CountryRegionConfig& config) {
  const LocalRegionSettings& s = SettingsState();
  const std::string culture = Lower(s.cultureName);
  const std::string uiCulture = Lower(s.uiCultureName);
  bool match = false;
  for (const std::string& prefix : config.targetCulturePrefixes) {
    if (prefix.empty()) continue;
    const std::string p = Lower(prefix);
    if (culture.starts_with(p) || uiCulture.starts_with(p)) {
      match = true;
      break;
    }
  }
  return {RegionSignalType::Culture, match, "Culture=" + s.cultureName + ", UICulture=" + s.uiCultureName,
          match ? "Culture or UI culture matches target country."
                : "Culture and UI culture do not match target country."};
}

RegionSignal LocalRegionSignalUtils::CheckTimezone(const CountryRegionConfig& config) {
  const LocalRegionSettings& s = SettingsState();
  bool match = false;
  if (config.matchTimezoneByKeyword) {
    const std::string zone = Lower(s.timeZoneId);
    for (const std::string& keyword : config.targetTimezoneKeywords) {
      if (!keyword.empty() && zone.find(Lower(keyword)) != std::string::npos) {
        match = true;
        break;
      }
    }
  }
  if (!match && config.matchTimezoneByUtcOffset) {
    for (double offset : config.targetUtcOffsets) {
      if (std::fabs(s.baseUtcOffsetHours - offset) < 0.01) {
        match = true;
        break;
      }
    }
  }
  return {RegionSignalType::Timezone, match, engine::text::Format("{0}, UTC offset={1}", s.timeZoneId, s.baseUtcOffsetHours),
          match ? "Timezone matches target country config." : "Timezone does not match target country config."};
}

RegionSignal LocalRegionSignalUtils::CheckAndroidSimCountry(const CountryRegionConfig& config) {
  const std::string code = AndroidTelephonyUtils::GetSimCountryIso();
  const bool match = code == config.targetCountryIso2;
  return {RegionSignalType::AndroidSimCountry, match, code,
          match ? "Android SIM country matches target country."
                : "Android SIM country does not match target country. Value=" + code};
}

RegionSignal LocalRegionSignalUtils::CheckAndroidNetworkCountry(const CountryRegionConfig& config) {
  const std::string code = AndroidTelephonyUtils::GetNetworkCountryIso();
  const bool match = code == config.targetCountryIso2;
  return {RegionSignalType::AndroidNetworkCountry, match, code,
          match ? "Android network country matches target country."
                : "Android network country does not match target country. Value=" + code};
}

// ---- Checker ----

CountryRegionConfig CountryRegionChecker::BuildConfig() const {
  CountryRegionConfig config;
  config.targetCountryIso2 = targetCountryIso2.empty() ? std::string("vn") : Lower(engine::text::Trim(targetCountryIso2));
  config.matchTimezoneByUtcOffset = matchTimezoneByUtcOffset;
  config.matchTimezoneByKeyword = matchTimezoneByKeyword;
  config.matchSystemLanguageVietnameseWhenTargetVn = matchSystemLanguageVietnameseWhenTargetVn;
  if (config.targetCountryIso2 == "vn") {
    config.targetCulturePrefixes = {"vi"};
    config.targetTimezoneKeywords = {"ho_chi_minh", "saigon"};
    config.targetUtcOffsets = {7};
  }
  return config;
}

float CountryRegionChecker::GetElapsedMs(float startTime) {
  return (engine::Time::realtimeSinceStartup() - startTime) * 1000.f;
}

void CountryRegionChecker::Check(const DoneCallback& onDone) {
  if (isChecking_) {
    if (verboseLog) engine::Debug::Log([] { return std::string(kTag) + "Checker is already running."; });
    return;
  }
  RunCheck(onDone);
}

void CountryRegionChecker::RunCheck(const DoneCallback& onDone) {
  isChecking_ = true;
  const float start = engine::Time::realtimeSinceStartup();
  const CountryRegionConfig config = BuildConfig();

  RegionCheckFinalResult result;
  result.verdict = RegionCheckVerdict::Unknown;
  result.isTargetCountry = false;
  result.finalReason = "No target country signal found yet.";
  if (verboseLog) {
    engine::Debug::Log([&config] { return std::string(kTag) + "Check started. Target country ISO2=" + config.targetCountryIso2; });
  }

  result.signals = LocalRegionSignalUtils::CollectLocalSignals(config, verboseLog);

  const RegionSignal* found = nullptr;
  for (const RegionSignal& signal : result.signals) {
    if (signal.isTargetCountry) {
      found = &signal;
      break;
    }
  }
  result.elapsedMs = GetElapsedMs(start);
  if (found) {
    result.verdict = RegionCheckVerdict::TargetCountry;
    result.isTargetCountry = true;
    result.finalReason = found->reason;
    isChecking_ = false;
    if (verboseLog) {
      engine::Debug::Log([&result] {
        return std::string(kTag) +
               engine::text::Format("Check result: TargetCountry | {0} | {1:0}ms", result.finalReason, result.elapsedMs);
      });
    }
  } else {
    result.finalReason = "No target country signal found.";
    isChecking_ = false;
  }
  if (onDone) onDone(result);
}

}  // namespace tarn
