#pragma once
// The console section that shows which build runs on which device and how the device reaches the
// internet, with the public address and location a public IP lookup reports (what the remote
// configuration's country conditions see).

#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json_fields.h"
#include "engine/text/date_time.h"
#include "framework/debug/console_frame.h"
#include "framework/remoteconfig/network_monitor.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace tarn {

class DebugDetailViewer;

// The lookup service's provider record.
struct PublicIpLookupConnection {
  std::string isp;
  std::string org;
  std::string domain;
  TARN_JSON_FIELDS(isp, org, domain)
};

// The lookup service's reply; absent keys keep these defaults.
struct PublicIpLookupResponse {
  bool success = false;
  std::string ip;
  std::string type;
  std::string city;
  std::string region;
  std::string country;
  std::string country_code;
  float latitude = 0;
  float longitude = 0;
  std::string timezone;
  PublicIpLookupConnection connection;
  std::string message;
  TARN_JSON_FIELDS(success, ip, type, city, region, country, country_code, latitude, longitude, timezone,
                   connection, message)
};

// The section itself: a four-line summary, the full report in the viewer, and the lookup it runs.
class BuildDeviceNetworkSection : public DebugSectionBase {
 public:
  static constexpr std::string_view IpLookupUrl = "https://ipwho.is/";
  static constexpr float ProbeCooldownSeconds = 60.f;
  static constexpr int kProbeTimeoutSeconds = 6;
  static constexpr std::string_view kViewerTitle = "Build | Device | Network";

  engine::WeakRef<engine::Text> titleText;
  engine::WeakRef<engine::Text> hintText;
  engine::WeakRef<engine::Text> summaryText;
  engine::WeakRef<engine::Button> openViewerButton;
  engine::WeakRef<DebugDetailViewer> detailViewer;

  // Rewrites the four-line summary.
  void Refresh() override;
  // Asks for a lookup when one is due, then opens the viewer with the full report.
  void OpenViewer();
  void OnNetworkStatusUpdated(const NetworkMonitor::NetStatus& status);
  void TriggerProbeIfNeeded(bool force);

  std::string BuildSummary() const;
  std::string BuildFullReport() const;

  const std::optional<PublicIpLookupResponse>& publicInfo() const { return publicInfo_; }
  const std::optional<std::string>& probeError() const { return probeError_; }
  bool isProbeRunning() const { return isProbeRunning_; }

  // "city, country", else "region, country", else the country; "-" when nothing is known.
  static std::string FormatLocation(const PublicIpLookupResponse& info);
  // The connection's isp, else its org, else "-".
  static std::string FormatProvider(const PublicIpLookupResponse& info);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void BindActions() override;

 private:
  engine::Routine ProbeRoutine();
  void ApplyBody(const std::string& body);
  void FinishProbe();

  std::optional<PublicIpLookupResponse> publicInfo_;
  std::optional<std::string> probeError_;
  bool isProbeRunning_ = false;
  float lastProbeRealtime_ = -999.f;
  std::optional<engine::text::DateTime> lastProbeUtc_;
  engine::WeakRef<NetworkMonitor> monitor_;
  engine::Coroutine probe_;
};

// Registers the scene type (and its field reader) for the overlay's data.
void RegisterBuildDeviceSectionSceneType();

}  // namespace tarn
