#pragma once
// The simulated audience-network SDK's settings class on the simulated Java side: the two static calls
// that put the SDK in test mode for given devices. They change nothing else; the bridge records them
// like every static call ("AdSettings.setTestMode", "AdSettings.addTestDevice").

#include <string_view>

namespace platform {

class SimJavaBridge;

inline constexpr std::string_view kAudienceNetworkSettingsClass = "com.facebook.ads.AdSettings";

// Defines the settings class on the bridge (again after the bridge's reset dropped it).
void DefineAudienceNetworkSettings(SimJavaBridge& bridge);

}  // namespace platform
