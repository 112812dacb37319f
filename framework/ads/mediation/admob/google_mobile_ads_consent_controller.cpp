/*
 * Runs the consent steps as a chain of callbacks: update the information, stop if that failed or
 * if ads are already allowed, otherwise load and show the form. The caller's completion is wrapped
 * once by WithErrorPopup and then passed down the chain, so whichever step ends the flow reports
 * through the same action. State is asked from the platform at each step and none is stored here.
 */
#include "framework/ads/mediation/admob/google_mobile_ads_consent_controller.h"

#include <utility>

#include "engine/core/log.h"
#include "framework/ads/mediation/admob/admob_test_devices.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "platform/sdks.h"

namespace tarn {

namespace {

// Looked up on each use, so the callbacks also reach the platform that is current when they run.
platform::IUserMessagingPlatform& Ump() { return platform::Sdks::UserMessagingPlatform(); }

// Copies the text out of the record, so nothing later depends on the pointer. No record means
// success, which differs from a record with an empty message.
std::optional<std::string> MessageOf(const platform::FormError* error) {
  if (!error) return std::nullopt;
  return error->Message();
}

// onComplete first, then the error popup, with the same text.
GoogleMobileAdsConsentController::Completion WithErrorPopup(GoogleMobileAdsConsentController::Completion onComplete) {
  return [onComplete = std::move(onComplete)](std::optional<std::string> error) {
    // A null completion is allowed. It gets a copy because the text is moved into the popup on the
    // next line.
    if (onComplete) onComplete(error);
    GoogleMobileAdsConsentController::UpdateErrorPopup(std::move(error));
  };
}

}  // namespace

bool GoogleMobileAdsConsentController::CanRequestAds() const { return Ump().CanRequestAds(); }

void GoogleMobileAdsConsentController::GatherConsent(Completion onComplete) const {
  engine::Debug::Log("Gathering consent.");
  // Without a settings asset this counts as no test device, and the debug geography is disabled.
  const NetConfigsSO* settings = NetConfigsSO::Ins();
  const bool testDevice = settings && settings->Admob_TestDevice();
  platform::ConsentRequestParameters request;
  request.TagForUnderAgeOfConsent = false;
  request.ConsentDebugSettings.DebugGeography =
      testDevice ? platform::DebugGeography::EEA : platform::DebugGeography::Disabled;
  request.ConsentDebugSettings.TestDeviceHashedIds = AdmobTestDevices::GetAutoConsentTestDeviceHashedIds();
  Completion done = WithErrorPopup(std::move(onComplete));
  // The answers arrive on the consent platform's thread; the error records are copied as text there.
  Ump().Update(request, [done](const platform::FormError* updateError) {
    // Refreshed before the result is looked at, so the button state is written after a failed
    // update too.
    UpdatePrivacyButton();
    if (updateError) return done(MessageOf(updateError));
    // Consent is already settled, so no form is loaded and the flow ends without an error.
    if (Ump().CanRequestAds()) return done(std::nullopt);
    // The last step: a form error is passed on as text, and a null error ends the flow as a
    // success.
    Ump().LoadAndShowConsentFormIfRequired([done](const platform::FormError* formError) {
      UpdatePrivacyButton();
      done(MessageOf(formError));
    });
  });
}

void GoogleMobileAdsConsentController::ShowPrivacyOptionsForm(Completion onComplete) const {
  engine::Debug::Log("Showing privacy options form.");
  Completion done = WithErrorPopup(std::move(onComplete));
  Ump().ShowPrivacyOptionsForm([done](const platform::FormError* error) {
    UpdatePrivacyButton();
    done(MessageOf(error));
  });
}

void GoogleMobileAdsConsentController::ResetConsentInformation() const {
  Ump().ResetConsentInformation();
  UpdatePrivacyButton();
}

void GoogleMobileAdsConsentController::UpdatePrivacyButton() {
  platform::Sdks::GoogleMobileAds().ExecuteInUpdate([] {
    // The status is read when the queued action runs, not when it is queued, so the log shows the
    // state at that moment.
    const bool required =
        Ump().PrivacyOptionsRequirementStatus() == platform::PrivacyOptionsRequirementStatus::Required;
    engine::Debug::Log(std::string("[Admob UMP] Update Privacy Button: ") + (required ? "True" : "False"));
  });
}

void GoogleMobileAdsConsentController::UpdateErrorPopup(std::optional<std::string> message) {
  platform::Sdks::GoogleMobileAds().ExecuteInUpdate([message = std::move(message)] {
    // Success (no text) and an empty text both write nothing.
    if (message && !message->empty()) engine::Debug::LogError("[Admob UMP] Error with message: " + *message);
  });
}

}  // namespace tarn
