#pragma once
// Puts the audience-network SDK and AdMob into test mode for a list of test devices, for a tester's
// build; nothing in the app calls it.

#include <string>
#include <vector>

namespace launch {

// The two SDKs' test switches.
class MediationTestMode {
 public:
  // The audience network, then AdMob, both with the same list.
  static void EnableTestMode(const std::vector<std::string>& testDeviceIds);
  // Test mode on the SDK's settings class, then each non-blank id as a test device, in order. A failure
  // is logged, never raised.
  static void EnableMetaTestMode(const std::vector<std::string>& testDeviceIds);
  // The non-blank ids, in order, become AdMob's test devices (its other request settings stay), then its
  // ad inspector opens.
  static void EnableAdmobTestMode(const std::vector<std::string>& testDeviceIds);
};

}  // namespace launch
