#pragma once
// Turns a custom remote-configuration key into a launch record. Every call reads the current text
// again. Bad remote text never escapes: an empty value gives no record, and text that is not a JSON
// object gives no record with an error line naming the key.

#include <optional>
#include <string>
#include <string_view>

#include "launch/launch_records.h"

namespace AppBootstrap::Splash {

// Where launch records come from; the remote text source is the seam tests replace.
class IConfigProvider {
 public:
  virtual ~IConfigProvider() = default;

  // T is IntroConfig or AdInfoConfig.
  template <class T>
  std::optional<T> LoadRemoteConfig(std::string_view key);

 protected:
  // The applied text of the custom key; empty when there is none.
  virtual std::string ReadRemoteText(std::string_view key) = 0;

 private:
  std::optional<IntroConfig> Parse(std::string_view key, std::string_view text, const IntroConfig*);
  std::optional<AdInfoConfig> Parse(std::string_view key, std::string_view text, const AdInfoConfig*);
  static void LogStart(std::string_view key);
  static void LogRaw(std::string_view key, std::string_view text);
};

template <class T>
std::optional<T> IConfigProvider::LoadRemoteConfig(std::string_view key) {
  LogStart(key);
  const std::string text = ReadRemoteText(key);
  LogRaw(key, text);
  return Parse(key, text, static_cast<const T*>(nullptr));
}

// Reads the custom keys applied by the remote configuration.
class RemoteConfigProvider : public IConfigProvider {
 public:
  static constexpr std::string_view AdsInfoConfigKey = "ads_info_config";

  std::optional<IntroConfig> LoadIntro(std::string_view key) { return LoadRemoteConfig<IntroConfig>(key); }
  std::optional<AdInfoConfig> LoadAdInfo() { return LoadRemoteConfig<AdInfoConfig>(AdsInfoConfigKey); }
  // None when the configuration is absent or the name blank.
  static const AdGroupEntry* ResolveAdEntry(std::string_view groupName, const AdInfoConfig* config);

 protected:
  std::string ReadRemoteText(std::string_view key) override;
};

}  // namespace AppBootstrap::Splash
