#pragma once
// Install attribution: asks the attribution SDK once per run where the user came from and records the
// network, campaign, creative and cost in the preference store and as the analytics user properties
// "user_network", "user_campaign", "user_creative" and "user_cost".
//
// It waits for the SDK to report itself enabled (without a limit), asks for the attribution, gives the
// answer 7 seconds of game time (standing still while the time scale is 0), and writes the properties
// only once remote configuration reports Firebase ready. An attribution that arrives after the wait but
// before Firebase is ready is still written; one that arrives later is recorded and never stored.
// A behaviour of the first scene; main thread only (the SDK's callbacks come back there).

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "platform/attribution/adjust.h"

namespace tarn {

// Reads the install attribution once and stores it as user properties.
class AdjustManager : public engine::MonoBehaviour {
 public:
  // The property names, also the preference keys.
  static constexpr std::string_view user_network = "user_network";
  static constexpr std::string_view user_campaign = "user_campaign";
  static constexpr std::string_view user_creative = "user_creative";
  static constexpr std::string_view user_cost = "user_cost";

  // Seconds of game time the attribution is given before the wait counts as timed out.
  static constexpr float kAttributionWaitSeconds = 7.f;
  // What DebugLifecycle holds from construction.
  static constexpr std::string_view kCreatedLabel = "Created";
  // NetworkName when the attribution did not come in time.
  static constexpr std::string_view kTimeOutNetwork = "time_out";

  // The first manager created while none was alive, or nullptr.
  static AdjustManager* Ins();
  // Raised once the attribution has arrived (nothing in the framework listens).
  static engine::Event<>& OnNetworkReady();

  // Stores the value under the property name, flushes the store and sets the analytics user property.
  static void SetPropertyAdjustAttribution(std::string_view propertyName, std::string_view value);

  // The status text of the debug console.
  std::string GetDebugInfo() const;

  const std::optional<platform::AdjustAttribution>& AdjustAttri() const { return adjustAttri_; }
  bool AttributionFromAdjustReady() const { return attributionFromAdjustReady_; }
  // The normalised network name, "time_out", or none before the wait ended.
  const std::optional<std::string>& NetworkName() const { return networkName_; }
  int UserSourceOrder() const { return userSourceOrder_; }
  bool IsAdjustEnabledReady() const { return isEnable_; }
  bool DidAdjustWaitTimeout() const { return didAdjustWaitTimeout_; }
  bool NetworkReadyRaised() const { return networkReadyRaised_; }
  const std::string& DebugLifecycle() const { return debugLifecycle_; }
  const std::string& LastDebugMessage() const { return lastDebugMessage_; }
  float StartRealtime() const { return startRealtime_; }
  float AttributionReadyRealtime() const { return attributionReadyRealtime_; }
  float NetworkReadyRealtime() const { return networkReadyRealtime_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine StartRoutine();
  engine::Routine EnablePoll();
  engine::Routine WaitForNetworkName();
  engine::Routine WaitForAttribution();
  void OnAttribution(std::optional<platform::AdjustAttribution> attribution);
  void ApplyAttribution();

  std::optional<platform::AdjustAttribution> adjustAttri_;
  bool attributionFromAdjustReady_ = false;
  std::optional<std::string> networkName_;
  int userSourceOrder_ = -1;
  bool didAdjustWaitTimeout_ = false;
  bool networkReadyRaised_ = false;
  std::string debugLifecycle_{kCreatedLabel};
  std::string lastDebugMessage_;
  float startRealtime_ = 0.f;
  float attributionReadyRealtime_ = -1.f;
  float networkReadyRealtime_ = -1.f;
  bool isEnable_ = false;
};

}  // namespace tarn
