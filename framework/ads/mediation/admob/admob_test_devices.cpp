#include "framework/ads/mediation/admob/admob_test_devices.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>

#include "engine/core/log.h"
#include "engine/text/strings.h"
#include "engine/text/unicode.h"
#include "engine/text/utf8.h"
#include "platform/device/device.h"

namespace tarn {

namespace {

// RFC 1321 MD5 digest.
class Md5 {
 public:
  static std::array<std::uint8_t, 16> Digest(std::string_view bytes) {
    Md5 md5;
    md5.Update(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return md5.Finish();
  }

 private:
  void Update(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      buffer_[bufferLength_++] = data[i];
      if (bufferLength_ == 64) {
        Transform(buffer_.data());
        bufferLength_ = 0;
      }
    }
    bitLength_ += static_cast<std::uint64_t>(size) * 8;
  }

  std::array<std::uint8_t, 16> Finish() {
    const std::uint64_t bits = bitLength_;
    const std::uint8_t pad = 0x80;
    Update(&pad, 1);
    const std::uint8_t zero = 0;
    while (bufferLength_ != 56) Update(&zero, 1);
    std::array<std::uint8_t, 8> length{};
    for (int i = 0; i < 8; ++i) length[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    Update(length.data(), length.size());
    std::array<std::uint8_t, 16> digest{};
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) digest[i * 4 + j] = static_cast<std::uint8_t>(state_[i] >> (8 * j));
    }
    return digest;
  }

  static std::uint32_t RotateLeft(std::uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

  void Transform(const std::uint8_t* block) {
    static constexpr std::array<std::uint32_t, 64> kSines = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    static constexpr std::array<int, 16> kShifts = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

    std::array<std::uint32_t, 16> m{};
    for (int i = 0; i < 16; ++i) {
      m[i] = static_cast<std::uint32_t>(block[i * 4]) | (static_cast<std::uint32_t>(block[i * 4 + 1]) << 8) |
             (static_cast<std::uint32_t>(block[i * 4 + 2]) << 16) |
             (static_cast<std::uint32_t>(block[i * 4 + 3]) << 24);
    }
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int i = 0; i < 64; ++i) {
      const int round = i / 16;
      std::uint32_t f = 0;
      int g = 0;
      switch (round) {
        case 0:
          f = (b & c) | (~b & d);
          g = i;
          break;
        case 1:
          f = (d & b) | (~d & c);
          g = (5 * i + 1) % 16;
          break;
        case 2:
          f = b ^ c ^ d;
          g = (3 * i + 5) % 16;
          break;
        default:
          f = c ^ (b | ~d);
          g = (7 * i) % 16;
          break;
      }
      const std::uint32_t next = b + RotateLeft(a + f + kSines[i] + m[g], kShifts[round * 4 + i % 4]);
      a = d;
      d = c;
      c = b;
      b = next;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
  }

  std::array<std::uint32_t, 4> state_ = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  std::array<std::uint8_t, 64> buffer_{};
  std::size_t bufferLength_ = 0;
  std::uint64_t bitLength_ = 0;
};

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
  std::string hex;
  hex.reserve(32);
  for (std::uint8_t byte : Md5::Digest(AsciiBytes(value))) {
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
