#pragma once
// The device identity and telephony countries as the Android runtime gives them. Every failure on the
// way gives the empty text; nothing here writes the Android id to any log or record.

#include <string>

namespace tarn {

// The device's Android id.
class AndroidDeviceIdUtils {
 public:
  // The id unchanged, or the empty text when the device has none or the bridge fails.
  static std::string GetAndroidId() noexcept;
};

// The countries of the SIM card and of the registered mobile network.
class AndroidTelephonyUtils {
 public:
  // Lower-cased ISO code (invariant culture), or the empty text.
  static std::string GetSimCountryIso() noexcept;
  static std::string GetNetworkCountryIso() noexcept;
};

}  // namespace tarn
