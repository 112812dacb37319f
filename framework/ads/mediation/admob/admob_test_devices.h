#pragma once
// The device's candidate ids for AdMob test-device registration and for the consent service's debug
// devices: MD5 hexadecimal forms (RFC 1321) of the Android id and of the engine's device identifier,
// the identifier's raw forms, and the SDK's "SIMULATOR" entry.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

// Builds the test-device candidate lists from the device's identifiers.
class AdmobTestDevices {
 public:
  static constexpr std::string_view kSimulator = "SIMULATOR";

  // Where the identifiers come from; tests put their own in place.
  struct Sources {
    // The secure Android id read through the Java bridge; may raise, which is logged and skipped.
    std::function<std::string()> androidId;
    // The engine's device unique identifier.
    std::function<std::string()> deviceUniqueIdentifier;
  };
  // The device's own identifiers: the simulated phone's Android id, and as the engine's device
  // identifier the lower-case MD5 hexadecimal of that id ("unknown" when it is blank), as the engine
  // derives it on Android.
  static Sources DeviceSources();

  // Texts in the order first added; a text already present (ordinal) is not added again.
  class CandidateSet {
   public:
    void Add(std::string text);
    const std::vector<std::string>& Items() const { return items_; }

   private:
    std::vector<std::string> items_;
  };

  // The lower-case and upper-case MD5 forms of the trimmed value; nothing for a blank value.
  static void AddHashedCandidates(CandidateSet& set, std::string_view value);
  // The trimmed value as it is, lower-cased and upper-cased (invariant); nothing for a blank value.
  static void AddRawCandidates(CandidateSet& set, std::string_view value);
  // MD5 of the value's ASCII bytes (characters outside ASCII count as '?'), two hexadecimal digits
  // per byte, no separators; empty when the system's OpenSSL has no MD5.
  static std::string ComputeMd5Hex(std::string_view value, bool upperCase);

  // For the SDK's request configuration: the hashed Android id, the hashed and raw device identifier,
  // then "SIMULATOR" when asked; blank entries and "unknown" (any case) left out.
  static std::vector<std::string> GetAutoTestDeviceIds(bool includeSimulator);
  static std::vector<std::string> GetAutoTestDeviceIds(bool includeSimulator, const Sources& sources);
  // For the consent service: the hashed forms only, without "SIMULATOR".
  static std::vector<std::string> GetAutoConsentTestDeviceHashedIds();
  static std::vector<std::string> GetAutoConsentTestDeviceHashedIds(const Sources& sources);
  // The first device candidate, or "unknown" when there is none.
  static std::string GetDeviceId();
  static std::string GetDeviceId(const Sources& sources);
};

}  // namespace tarn
