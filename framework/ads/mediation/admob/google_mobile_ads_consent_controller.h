#pragma once
// The AdMob back-end's consent flow over Google's User Messaging Platform: refresh the consent
// information, show the consent form when it is required, the privacy options form, and the reset.
//
// The completion actions run on the consent platform's thread with the error text (none on success);
// engine-log writes of the privacy button and the error popup go through the ad SDK's main-thread
// executor. The request is built on the calling (main) thread, where the settings asset is read.

#include <functional>
#include <optional>
#include <string>

namespace tarn {

// Wraps the consent information and the consent forms; keeps no state of its own.
class GoogleMobileAdsConsentController {
 public:
  // The error text, or none on success.
  using Completion = std::function<void(std::optional<std::string> error)>;

  // The consent information's answer: ads may be requested.
  bool CanRequestAds() const;
  // Updates the consent information (under age of consent false; the EEA debug geography when the
  // settings asset's admob_testDevice is on; the device's hashed test ids), then shows the consent
  // form when consent is still required; onComplete gets the first error.
  void GatherConsent(Completion onComplete) const;
  void ShowPrivacyOptionsForm(Completion onComplete) const;
  void ResetConsentInformation() const;
  // Writes, on the main thread, whether the privacy options entry point is required.
  static void UpdatePrivacyButton();
  // Writes, on the main thread, a non-empty consent error to the engine's error log.
  static void UpdateErrorPopup(std::optional<std::string> message);
};

}  // namespace tarn
