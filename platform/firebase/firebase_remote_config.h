#pragma once
// Firebase Remote Config as our code calls it: defaults, fetch, activate and typed values.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/firebase/future.h"

namespace platform {

// Where a value came from: none (empty text), the defaults, or the activated remote config.
enum class ValueSource { Static = 0, Default = 1, Remote = 2 };
enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Unknown = 0, Error = 1, Throttled = 2 };

std::string_view ValueSourceName(ValueSource source);
std::string_view LastFetchStatusName(LastFetchStatus status);
std::string_view FetchFailureReasonName(FetchFailureReason reason);
std::optional<FetchFailureReason> ParseFetchFailureReason(std::string_view name);

// One config value as text with its typed readings.
class ConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

  const std::string& StringValue() const { return text_; }
  // "1", "true", "t", "yes", "y", "on" (any case) are true; anything else is false.
  bool BooleanValue() const;
  // The whole number the text holds; 0 when it holds none.
  std::int64_t LongValue() const;
  // The number the text holds; 0 when it holds none.
  double DoubleValue() const;
  ValueSource Source() const { return source_; }

 private:
  std::string text_;
  ValueSource source_ = ValueSource::Static;
};

// What the last fetch did. Times are unix milliseconds; 0 when there was none.
class ConfigInfo {
 public:
  ConfigInfo() = default;
  ConfigInfo(platform::LastFetchStatus status, FetchFailureReason reason, std::int64_t fetchTime,
             std::int64_t throttledEndTime)
      : status_(status), reason_(reason), fetchTime_(fetchTime), throttledEndTime_(throttledEndTime) {}

  platform::LastFetchStatus LastFetchStatus() const { return status_; }
  FetchFailureReason LastFetchFailureReason() const { return reason_; }
  // When the last successful fetch completed.
  std::int64_t FetchTime() const { return fetchTime_; }
  // Until when the server refuses fetches after a throttled one.
  std::int64_t ThrottledEndTime() const { return throttledEndTime_; }

 private:
  platform::LastFetchStatus status_ = platform::LastFetchStatus::Pending;
  FetchFailureReason reason_ = FetchFailureReason::Unknown;
  std::int64_t fetchTime_ = 0;
  std::int64_t throttledEndTime_ = 0;
};

// Firebase Remote Config as our code sees it.
class IFirebaseRemoteConfig {
 public:
  virtual ~IFirebaseRemoteConfig() = default;

  // The installed instance (the simulation unless a test put a fake in its place).
  static IFirebaseRemoteConfig& DefaultInstance();

  // Replaces the defaults once the future completes.
  virtual Future<void> SetDefaultsAsync(std::map<std::string, std::string> defaults) = 0;
  // Fetches the server's values into the fetched set; the active values do not change.
  virtual Future<void> FetchAsync(double cacheExpirationSeconds) = 0;
  // Makes the fetched values active; true when there was something fetched and not yet activated.
  virtual Future<bool> ActivateAsync() = 0;
  virtual Future<bool> FetchAndActivateAsync() = 0;

  virtual ConfigValue GetValue(std::string_view key) = 0;
  // Every key with an active or default value, in order.
  virtual std::vector<std::string> Keys() = 0;
  virtual ConfigInfo Info() = 0;
};

}  // namespace platform
