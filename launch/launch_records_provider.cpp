/*
 * Fetches a key's text, logs it and parses it into a record or into nothing. LoadRemoteConfig in
 * the header runs the steps in order: start line, ReadRemoteText, raw text line, Parse. Both Parse
 * overloads end in ParseRecord, where a parser's exception becomes an error line.
 */
#include "launch/launch_records_provider.h"

#include "engine/json/json_utility.h"
#include "engine/text/strings.h"
#include "framework/remoteconfig/remote_config.h"
#include "launch/splash_logger.h"

namespace AppBootstrap::Splash {

namespace {

template <class T>
std::optional<T> ParseRecord(std::string_view key, std::string_view text) {
  // Returns before the parser runs, so a key without text gives no record and no error line.
  if (text.empty()) return std::nullopt;
  try {
    return T::FromJson(text);
  } catch (const std::exception& e) {
    SplashLogger::Error([&] { return "Load " + std::string(key) + " failed: malformed JSON (" + e.what() + ")"; });
    return std::nullopt;
  }
}

}  // namespace

void IConfigProvider::LogStart(std::string_view key) {
  SplashLogger::Log([&] { return "UpdateRemoteSettings start key=" + std::string(key); });
}

void IConfigProvider::LogRaw(std::string_view key, std::string_view text) {
  SplashLogger::Log([&] { return "Load " + std::string(key) + " raw data " + std::string(text); });
}

// The unnamed pointer is null and only picks the overload for the record type.
std::optional<IntroConfig> IConfigProvider::Parse(std::string_view key, std::string_view text, const IntroConfig*) {
  return ParseRecord<IntroConfig>(key, text);
}

std::optional<AdInfoConfig> IConfigProvider::Parse(std::string_view key, std::string_view text, const AdInfoConfig*) {
  return ParseRecord<AdInfoConfig>(key, text);
}

const AdGroupEntry* RemoteConfigProvider::ResolveAdEntry(std::string_view groupName, const AdInfoConfig* config) {
  if (!config || engine::text::IsNullOrWhiteSpace(groupName)) return nullptr;
  return config->GetAdGroupEntry(groupName);
}

std::string RemoteConfigProvider::ReadRemoteText(std::string_view key) {
  // Without a RemoteConfig instance the text is empty, and the load ends quietly with no record.
  const tarn::RemoteConfig* remote = tarn::RemoteConfig::Ins();
  return remote ? remote->GetCustomRemoteConfigs(key) : std::string();
}

}  // namespace AppBootstrap::Splash
