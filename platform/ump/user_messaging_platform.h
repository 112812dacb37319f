#pragma once
// Google's User Messaging Platform as our code calls it: the consent information (update, can request
// ads, consent and privacy-options status, reset) and the consent forms (load and show if required,
// privacy options).
//
// Threads: the update and form callbacks run on the platform's own thread, never inside the call that
// asked. The error record they get by pointer (null on success) is released when the callback
// returns: copy what is needed. The status queries may be asked from any thread.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };
enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

std::string_view ConsentStatusName(ConsentStatus status);
std::optional<ConsentStatus> ParseConsentStatus(std::string_view name);
std::string_view PrivacyOptionsRequirementStatusName(PrivacyOptionsRequirementStatus status);
std::optional<PrivacyOptionsRequirementStatus> ParsePrivacyOptionsRequirementStatus(std::string_view name);
std::string_view DebugGeographyName(DebugGeography geography);

// Debug switches of a consent request: a forced geography for the listed (hashed) test devices.
struct ConsentDebugSettings {
  platform::DebugGeography DebugGeography = platform::DebugGeography::Disabled;
  std::vector<std::string> TestDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool TagForUnderAgeOfConsent = false;
  platform::ConsentDebugSettings ConsentDebugSettings;
};

// A failed update or form.
class FormError {
 public:
  FormError(int errorCode, std::string message) : errorCode_(errorCode), message_(std::move(message)) {}
  int ErrorCode() const { return errorCode_; }
  const std::string& Message() const { return message_; }

 private:
  int errorCode_;
  std::string message_;
};

// The consent platform as our code sees it.
class IUserMessagingPlatform {
 public:
  using Completion = std::function<void(const FormError* error)>;

  virtual ~IUserMessagingPlatform() = default;

  // ConsentInformation.Update: refreshes the consent state for this request.
  virtual void Update(const ConsentRequestParameters& request, Completion onConsentInfoUpdated) = 0;
  virtual bool CanRequestAds() = 0;
  virtual platform::ConsentStatus ConsentStatus() = 0;
  virtual platform::PrivacyOptionsRequirementStatus PrivacyOptionsRequirementStatus() = 0;
  // ConsentInformation.Reset: forgets the stored consent.
  virtual void ResetConsentInformation() = 0;

  // ConsentForm.LoadAndShowConsentFormIfRequired: shows the form only while consent is required.
  virtual void LoadAndShowConsentFormIfRequired(Completion onDismissed) = 0;
  virtual void ShowPrivacyOptionsForm(Completion onDismissed) = 0;
};

}  // namespace platform
