#include "framework/remoteconfig/android_device_id_utils.h"

#include "engine/text/unicode.h"
#include "platform/device/device.h"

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
  return ReadOrEmpty([] { return platform::Device::Current().androidId(); });
}

std::string AndroidTelephonyUtils::GetSimCountryIso() noexcept {
  return ReadOrEmpty([] { return engine::text::ToLowerInvariant(platform::Device::Current().simCountry()); });
}

std::string AndroidTelephonyUtils::GetNetworkCountryIso() noexcept {
  return ReadOrEmpty([] { return engine::text::ToLowerInvariant(platform::Device::Current().networkCountry()); });
}

}  // namespace tarn
