#pragma once
// The simulated User Messaging Platform: a scripted consent state, update and forms answered on the
// platform's own thread ("UserMessagingPlatform") after scripted latencies of real time; every call
// and every answer is recorded in SdkCalls under "UserMessagingPlatform".
//
// Scenario section "ump" (every key optional; absent keys keep the current value):
//   "consentStatus":   the status an update brings: "Unknown" | "NotRequired" (default) | "Required" |
//                      "Obtained"
//   "statusAfterForm": the status the user leaves with a consent or privacy form (default "Obtained")
//   "canRequestAds":   true | false forces the answer; null (default): true exactly while the status
//                      is NotRequired or Obtained
//   "privacyOptions":  the privacy-options requirement an update brings: "Unknown" | "NotRequired"
//                      (default) | "Required"
//   "updateLatency":   seconds before an update answers (default 0.3)
//   "never":           true: updates never answer
//   "updateError":     {"code": n, "message": text}: updates fail with it (the status stays); null
//                      (default): they succeed
//   "formLatency":     seconds the user spends on a shown form (default 2)
//   "formError":       {"code", "message"}: the consent form fails with it; null (default): no error
//   "privacyFormError": the same for the privacy options form
// Before the first update the status is Unknown. The consent form shows only while the status is
// Required; otherwise it answers at once, without error. The privacy options form fails with code 3
// "Privacy options form is not required." unless the requirement is Required.
// The error handed to a callback is scrubbed and freed when the callback returns.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/ump/user_messaging_platform.h"

namespace platform {

// A scripted form or update error.
struct UmpErrorScript {
  int code = 1;
  std::string message = "Internal error.";
};

// How the simulated platform answers.
struct UmpScript {
  platform::ConsentStatus consentStatus = platform::ConsentStatus::NotRequired;
  platform::ConsentStatus statusAfterForm = platform::ConsentStatus::Obtained;
  std::optional<bool> canRequestAds;
  platform::PrivacyOptionsRequirementStatus privacyOptions = platform::PrivacyOptionsRequirementStatus::NotRequired;
  double updateLatency = 0.3;
  bool never = false;
  std::optional<UmpErrorScript> updateError;
  double formLatency = 2.0;
  std::optional<UmpErrorScript> formError;
  std::optional<UmpErrorScript> privacyFormError;
};

// The simulation behind IUserMessagingPlatform.
class SimUserMessagingPlatform final : public IUserMessagingPlatform {
 public:
  static constexpr std::string_view kSdk = "UserMessagingPlatform";

  SimUserMessagingPlatform();
  ~SimUserMessagingPlatform() override;
  SimUserMessagingPlatform(const SimUserMessagingPlatform&) = delete;
  SimUserMessagingPlatform& operator=(const SimUserMessagingPlatform&) = delete;

  void Update(const ConsentRequestParameters& request, Completion onConsentInfoUpdated) override;
  bool CanRequestAds() override;
  platform::ConsentStatus ConsentStatus() override;
  platform::PrivacyOptionsRequirementStatus PrivacyOptionsRequirementStatus() override;
  void ResetConsentInformation() override;
  void LoadAndShowConsentFormIfRequired(Completion onDismissed) override;
  void ShowPrivacyOptionsForm(Completion onDismissed) override;

  void SetScript(UmpScript script);
  UmpScript script() const;
  // Reads the "ump" section; raises platform::ScriptError.
  void Configure(const nlohmann::json& section);
  // Script back to defaults, consent state Unknown.
  void Reset();

  struct State;

 private:
  // Shared with queued work, which may outlive this object.
  std::shared_ptr<State> state_;
};

}  // namespace platform
