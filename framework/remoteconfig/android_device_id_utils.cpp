#include "framework/remoteconfig/android_device_id_utils.h"

#include "engine/text/unicode.h"
#include "platform/android/android_runtime.h"

namespace tarn {

namespace {

// A reading that fails for any reason counts as "not available".
template <class F>
std::string ReadOrEmpty(F&& read) noexcept {
  try {
    return read();
  } catch (...) {
    return {};
  }
}

}  // namespace

std::string AndroidDeviceIdUtils::GetAndroidId() noexcept {
  return ReadOrEmpty([] { return platform::AndroidRuntime::Current().SecureAndroidId(); });
}

std::string AndroidTelephonyUtils::GetSimCountryIso() noexcept {
  return ReadOrEmpty([] { return engine::text::ToLowerInvariant(platform::AndroidRuntime::Current().SimCountryIso()); });
}

std::string AndroidTelephonyUtils::GetNetworkCountryIso() noexcept {
  return ReadOrEmpty([] { return engine::text::ToLowerInvariant(platform::AndroidRuntime::Current().NetworkCountryIso()); });
}

}  // namespace tarn
