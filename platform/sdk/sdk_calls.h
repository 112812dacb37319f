#pragma once
// The record of every call made into a simulated SDK and every answer it delivered.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/delegate.h"

namespace platform {

// Answers an SDK delivers are recorded under the name of the call they answer with this prefix,
// e.g. "callback:FetchAsync".
inline constexpr std::string_view kCallbackPrefix = "callback:";

// One recorded call into an SDK, or one answer from it.
struct SdkCall {
  std::string sdk;
  std::string call;
  nlohmann::json args = nlohmann::json::object();
  double at = 0;  // engine real time when recorded

  bool IsCallback() const { return std::string_view(call).starts_with(kCallbackPrefix); }
};

// Process-wide, thread-safe list of SDK calls, recorded from the main thread or from SDK work (the
// record stamps engine time, which other threads may not read). Observers run on the recording thread, one record at a
// time and in list order; an engine statics reset clears records and observers and keeps every record again.
// A long session keeps only the latest records (KeepAtMost): observers still see every call.
class SdkCalls {
 public:
  static void Record(std::string_view sdk, std::string_view call, nlohmann::json args = nlohmann::json::object());
  // Records an answer to `call` as "callback:<call>".
  static void RecordCallback(std::string_view sdk, std::string_view call,
                             nlohmann::json args = nlohmann::json::object());

  static std::vector<SdkCall> All();
  // Records of one SDK; with a call name, only those of that call.
  static std::vector<SdkCall> Of(std::string_view sdk, std::string_view call = {});
  static std::size_t Count(std::string_view sdk, std::string_view call);
  static void Clear();
  // Keeps only the latest `limit` records, dropping the oldest first (0 keeps none).
  static void KeepAtMost(std::size_t limit);
  // Every record is kept until cleared (the default).
  static void KeepAll();

  [[nodiscard]] static engine::Subscription Observe(std::function<void(const SdkCall&)> observer);
};

}  // namespace platform
