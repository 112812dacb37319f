/*
 * Converts the consent enums to text and back. Two constant tables pair each status with its name,
 * and one pair of templates searches them in both directions, so a name written here parses back
 * to the same value. Geography names go one way only, through a switch. The returned views point
 * at string literals and never dangle.
 */
#include "platform/ump/user_messaging_platform.h"

#include <array>
#include <utility>

namespace platform {

namespace {

// Unknown must stay first: NameOf falls back to the first row.
constexpr std::array<std::pair<ConsentStatus, std::string_view>, 4> kConsentStatuses{{
    {ConsentStatus::Unknown, "Unknown"},
    {ConsentStatus::NotRequired, "NotRequired"},
    {ConsentStatus::Required, "Required"},
    {ConsentStatus::Obtained, "Obtained"},
}};

constexpr std::array<std::pair<PrivacyOptionsRequirementStatus, std::string_view>, 3> kPrivacyStatuses{{
    {PrivacyOptionsRequirementStatus::Unknown, "Unknown"},
    {PrivacyOptionsRequirementStatus::NotRequired, "NotRequired"},
    {PrivacyOptionsRequirementStatus::Required, "Required"},
}};

template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
  for (const auto& [v, name] : table)
    if (v == value) return name;
  // A value with no row, such as ConsentStatus 7 from a cast, yields "Unknown".
  return table[0].second;
}

template <class E, std::size_t N>
std::optional<E> Parse(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view name) {
  for (const auto& [v, n] : table)
    if (n == name) return v;
  // Matching is exact and case-sensitive: "required" or empty text gives nullopt, not Unknown.
  return std::nullopt;
}

}  // namespace

std::string_view ConsentStatusName(ConsentStatus status) { return NameOf(kConsentStatuses, status); }
std::optional<ConsentStatus> ParseConsentStatus(std::string_view name) { return Parse(kConsentStatuses, name); }

std::string_view PrivacyOptionsRequirementStatusName(PrivacyOptionsRequirementStatus status) {
  return NameOf(kPrivacyStatuses, status);
}

std::optional<PrivacyOptionsRequirementStatus> ParsePrivacyOptionsRequirementStatus(std::string_view name) {
  return Parse(kPrivacyStatuses, name);
}

std::string_view DebugGeographyName(DebugGeography geography) {
  switch (geography) {
    case DebugGeography::Disabled: return "Disabled";
    case DebugGeography::EEA: return "EEA";
    case DebugGeography::NotEEA: return "NotEEA";
  }
  // Reached only by a value outside the three enumerators.
  return "Disabled";
}

}  // namespace platform
