#include "framework/ads/mediation/admob/admob_test_devices.h"

#include <algorithm>
#include <array>
#include <exception>

#include <openssl/evp.h>

#include "engine/core/log.h"
#include "engine/text/strings.h"
#include "engine/text/unicode.h"
#include "engine/text/utf8.h"
#include "platform/device/device.h"

namespace tarn {

namespace {

// The value as ASCII bytes: every character outside ASCII becomes '?'.
std::string AsciiBytes(std::string_view value) {
  std::string bytes;
  bytes.reserve(value.size());
  std::size_t pos = 0;
  while (pos < value.size()) {
    const char32_t c = engine::text::detail::DecodeUtf8(value, pos);
    bytes += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return bytes;
}

// The Android id through its reader; a failure is written as a warning and read as no id.
std::string ReadAndroidId(const AdmobTestDevices::Sources& sources, std::string_view failurePrefix) {
  if (!sources.androidId) return {};
  try {
    return sources.androidId();
  } catch (const std::exception& e) {
    const std::string message = e.what();
    engine::Debug::LogWarning([&] { return std::string(failurePrefix) + message; });
  } catch (...) {
    engine::Debug::LogWarning([&] { return std::string(failurePrefix) + "unknown error"; });
  }
  return {};
}

std::string ReadDeviceIdentifier(const AdmobTestDevices::Sources& sources) {
  return sources.deviceUniqueIdentifier ? sources.deviceUniqueIdentifier() : std::string();
}

std::vector<std::string> WithoutBlankOrUnknown(const std::vector<std::string>& items) {
  std::vector<std::string> kept;
  for (const std::string& item : items) {
    if (engine::text::IsNullOrWhiteSpace(item) || engine::text::EqualsOrdinalIgnoreCase(item, "unknown")) continue;
    kept.push_back(item);
  }
  return kept;
}

}  // namespace

void AdmobTestDevices::CandidateSet::Add(std::string text) {
  if (std::find(items_.begin(), items_.end(), text) == items_.end()) items_.push_back(std::move(text));
}

AdmobTestDevices::Sources AdmobTestDevices::DeviceSources() {
  Sources sources;
  sources.androidId = [] { return platform::Device::Current().androidId(); };
  sources.deviceUniqueIdentifier = [] {
    const std::string androidId = platform::Device::Current().androidId();
    return engine::text::IsNullOrWhiteSpace(androidId) ? std::string("unknown") : ComputeMd5Hex(androidId, false);
  };
  return sources;
}

void AdmobTestDevices::AddHashedCandidates(CandidateSet& set, std::string_view value) {
  if (engine::text::IsNullOrWhiteSpace(value)) return;
  const std::string trimmed = engine::text::Trim(value);
  set.Add(ComputeMd5Hex(trimmed, false));
  set.Add(ComputeMd5Hex(trimmed, true));
}

void AdmobTestDevices::AddRawCandidates(CandidateSet& set, std::string_view value) {
  if (engine::text::IsNullOrWhiteSpace(value)) return;
  const std::string trimmed = engine::text::Trim(value);
  set.Add(trimmed);
  set.Add(engine::text::ToLowerInvariant(trimmed));
  set.Add(engine::text::ToUpperInvariant(trimmed));
}

std::string AdmobTestDevices::ComputeMd5Hex(std::string_view value, bool upperCase) {
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  const std::string bytes = AsciiBytes(value);
  std::array<unsigned char, 16> digest{};
  unsigned int size = 0;
  // RFC 1321 MD5 through OpenSSL; an OpenSSL without MD5 (FIPS-only) yields no hashed form.
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr) != 1 || size != digest.size()) {
    return {};
  }
  std::string hex;
  hex.reserve(32);
  for (unsigned char byte : digest) {
    hex += digits[byte >> 4];
    hex += digits[byte & 0x0f];
  }
  return hex;
}

std::vector<std::string> AdmobTestDevices::GetAutoTestDeviceIds(bool includeSimulator) {
  return GetAutoTestDeviceIds(includeSimulator, DeviceSources());
}

std::vector<std::string> AdmobTestDevices::GetAutoTestDeviceIds(bool includeSimulator, const Sources& sources) {
  CandidateSet set;
  AddHashedCandidates(set, ReadAndroidId(sources, "[AdMob] Failed to auto-detect Android test device IDs: "));
  const std::string deviceId = ReadDeviceIdentifier(sources);
  AddHashedCandidates(set, deviceId);
  AddRawCandidates(set, deviceId);
  if (includeSimulator) AddRawCandidates(set, kSimulator);
  return WithoutBlankOrUnknown(set.Items());
}

std::vector<std::string> AdmobTestDevices::GetAutoConsentTestDeviceHashedIds() {
  return GetAutoConsentTestDeviceHashedIds(DeviceSources());
}

std::vector<std::string> AdmobTestDevices::GetAutoConsentTestDeviceHashedIds(const Sources& sources) {
  CandidateSet set;
  AddHashedCandidates(set, ReadAndroidId(sources, "[AdMob] Failed to auto-detect UMP test device hashes: "));
  AddHashedCandidates(set, ReadDeviceIdentifier(sources));
  return WithoutBlankOrUnknown(set.Items());
}

std::string AdmobTestDevices::GetDeviceId() { return GetDeviceId(DeviceSources()); }

std::string AdmobTestDevices::GetDeviceId(const Sources& sources) {
  const std::vector<std::string> ids = GetAutoTestDeviceIds(false, sources);
  return ids.empty() ? std::string("unknown") : ids.front();
}

}  // namespace tarn
