/*
 * Reads config text as typed values and names the enums of the config interface. The typed
 * readings trim surrounding whitespace first and do not throw on bad text: they fall back to false
 * or 0. A caller therefore cannot tell a stored "0" from unreadable text by the number alone and
 * has to look at StringValue.
 */
#include "platform/firebase/firebase_remote_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace platform {

namespace {

// The result points into the caller's text and is valid only as long as that text. The casts
// matter because std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // The sizes must be compared first, since this form of std::equal would read past the end of a
  // shorter b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

bool ConfigValue::BooleanValue() const {
  std::string_view t = Trim(text_);
  for (std::string_view yes : {"1", "true", "t", "yes", "y", "on"})
    if (EqualsIgnoreCase(t, yes)) return true;
  return false;
}

std::int64_t ConfigValue::LongValue() const {
  std::string_view t = Trim(text_);
  // std::from_chars accepts a leading minus but no plus, so "+5" would otherwise read as 0.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text must be a number that fits: "12abc" stops at the "a", "3.7" at the point, and
  // 9223372036854775808 overflows, so all three give 0.
  if (ec != std::errc() || end != t.data() + t.size()) return 0;
  return v;
}

double ConfigValue::DoubleValue() const {
  std::string_view t = Trim(text_);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // std::from_chars also parses "inf" and "nan", which the finite check turns into 0.
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return 0;
  return v;
}

std::string_view ValueSourceName(ValueSource source) {
  switch (source) {
    case ValueSource::Static: return "Static";
    case ValueSource::Default: return "Default";
    case ValueSource::Remote: return "Remote";
  }
  return "Static";
}

std::string_view LastFetchStatusName(LastFetchStatus status) {
  switch (status) {
    case LastFetchStatus::Success: return "Success";
    case LastFetchStatus::Failure: return "Failure";
    case LastFetchStatus::Pending: return "Pending";
  }
  return "Pending";
}

std::string_view FetchFailureReasonName(FetchFailureReason reason) {
  switch (reason) {
    case FetchFailureReason::Unknown: return "Unknown";
    case FetchFailureReason::Error: return "Error";
    case FetchFailureReason::Throttled: return "Throttled";
  }
  return "Unknown";
}

std::optional<FetchFailureReason> ParseFetchFailureReason(std::string_view name) {
  // Searching through the naming function keeps both directions in step, but a new reason must be
  // added to this list to be parsed.
  for (auto r : {FetchFailureReason::Unknown, FetchFailureReason::Error, FetchFailureReason::Throttled})
    if (FetchFailureReasonName(r) == name) return r;
  return std::nullopt;
}

}  // namespace platform
