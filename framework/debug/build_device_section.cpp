/*
 * Shows the build, device and network state, together with the public address and location fetched
 * from a lookup service. Probes are started by the section's first start, by a network status with
 * internet, or by opening the viewer, and all pass through one gate that allows a single probe at
 * a time. A probe leaves either the parsed answer or an error text, and the summary and the full
 * report are both built from that shared result plus fresh device and monitor readings. Hiding the
 * section cancels a running probe and drops the monitor subscription; showing it subscribes again.
 */
#include "framework/debug/build_device_section.h"

#include <exception>

#include "engine/core/application.h"
#include "engine/core/scene_file.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/text/format.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/common/json_tool.h"
#include "framework/debug/detail_viewer.h"
#include "platform/device/device_info.h"
#include "platform/http/http_client.h"
#include "platform/sdks.h"

namespace tarn {

namespace {

using engine::text::Format;

constexpr std::string_view kTitle = "Build / device / network";
constexpr std::string_view kHint =
    "Quick view for the current build, device, and public network location used for Firebase country conditions.";
// The engine line of the report: this port's own headless engine.
constexpr std::string_view kEngineLabel = "Tarn engine version:";
constexpr std::string_view kEngineVersion = "1.0 (headless)";

// Every value this section shows that is missing reads "-".
std::string OrDash(std::string_view value) { return value.empty() ? std::string("-") : std::string(value); }

// The switch has no default case, so a compiler can warn when a new platform is not handled; a
// value outside the listed ones reads "-".
std::string_view PlatformName(engine::RuntimePlatform platform) {
  switch (platform) {
    case engine::RuntimePlatform::Android: return "Android";
    case engine::RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case engine::RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case engine::RuntimePlatform::WindowsEditor: return "WindowsEditor";
  }
  return "-";
}

std::string_view ReachabilityName(engine::NetworkReachability reachability) {
  switch (reachability) {
    case engine::NetworkReachability::NotReachable: return "NotReachable";
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
  }
  return "-";
}

std::string_view OnOff(bool on) { return on ? "on" : "off"; }

std::string Block(std::string_view title, std::string_view text) { return "[" + std::string(title) + "]\n" + std::string(text); }

}  // namespace

void BuildDeviceNetworkSection::Awake() {
  SetText(titleText.get(), kTitle);
  SetText(hintText.get(), kHint);
  DebugSectionBase::Awake();
}

void BuildDeviceNetworkSection::BindActions() { BindButton(openViewerButton.get(), [this] { OpenViewer(); }); }

void BuildDeviceNetworkSection::OnEnable() {
  if (NetworkMonitor* monitor = engine::FindObjectOfType<NetworkMonitor>()) {
    // Removing before adding keeps a single subscription even if this handler is already
    // registered.
    monitor->OnStatusUpdated.Remove(this, &BuildDeviceNetworkSection::OnNetworkStatusUpdated);
    monitor->OnStatusUpdated.Add(this, &BuildDeviceNetworkSection::OnNetworkStatusUpdated);
    // The monitor is remembered so that OnDisable unsubscribes from this very object without
    // searching again. If none is found, the section still works, but gets no status updates.
    monitor_ = monitor;
  }
  DebugSectionBase::OnEnable();
}

void BuildDeviceNetworkSection::OnDisable() {
  if (NetworkMonitor* monitor = monitor_.get())
    monitor->OnStatusUpdated.Remove(this, &BuildDeviceNetworkSection::OnNetworkStatusUpdated);
  monitor_.reset();
  // A hidden section's routine stops with its object: it must not look busy for good.
  if (isProbeRunning_) {
    // A cancelled probe never reaches FinishProbe, so the busy flag has to be cleared here or no
    // later probe could start. The cooldown time stays that of the last finished probe.
    if (probe_) StopCoroutine(probe_);
    probe_ = {};
    isProbeRunning_ = false;
  }
}

void BuildDeviceNetworkSection::Start() {
  Refresh();
  // Forced, so the first probe waits neither for the monitor to report internet nor for the
  // cooldown.
  TriggerProbeIfNeeded(true);
}

void BuildDeviceNetworkSection::OnNetworkStatusUpdated(const NetworkMonitor::NetStatus& status) {
  Refresh();
  // Losing the connection only redraws the summary; the last public result is kept.
  if (status.hasInternet) TriggerProbeIfNeeded(false);
}

// The gate for every probe. Force skips the internet and cooldown checks, but not the first one: a
// disabled section or a running probe always refuses.
void BuildDeviceNetworkSection::TriggerProbeIfNeeded(bool force) {
  if (!isActiveAndEnabled() || isProbeRunning_) return;
  if (!force) {
    if (!NetworkMonitor::Current().hasInternet) return;
    if (engine::Time::realtimeSinceStartup() - lastProbeRealtime_ < ProbeCooldownSeconds) return;
  }
  probe_ = StartCoroutine(ProbeRoutine());
}

// Marks itself busy and redraws, so the summary says "probing...", then sends the request and
// waits until its future completes. Each outcome, good or bad, ends in FinishProbe.
engine::Routine BuildDeviceNetworkSection::ProbeRoutine() {
  isProbeRunning_ = true;
  probeError_.reset();
  Refresh();
  platform::Future<platform::HttpResponse> request =
      platform::Sdks::Http().Send({"GET", std::string(IpLookupUrl), kProbeTimeoutSeconds});
  // By reference: g++ 12 copies the awaited temporary bitwise, so its captures must be trivial.
  co_await engine::WaitUntil{[&request] { return request.IsCompleted(); }};
  // Two separate failures are tested: the future itself may fail, or it may deliver a response
  // that reports an error. Result() is read only after the first check passes, and the error
  // branch repeats that check for the same reason.
  if (request.IsCompletedSuccessfully() && request.Result().result == platform::HttpResult::Success) {
    ApplyBody(request.Result().text());
  } else {
    publicInfo_.reset();
    const std::string error = request.IsCompletedSuccessfully() ? request.Result().error : std::string();
    probeError_ = error.empty() ? std::string("Probe failed.") : error;
  }
  FinishProbe();
}

// Leaves either publicInfo_ or probeError_ set. The old result is dropped first, so a bad answer
// never appears next to an earlier location. For example, an empty body gives "Empty response.",
// and an answer with success false and no message gives "Lookup failed."
void BuildDeviceNetworkSection::ApplyBody(const std::string& body) {
  publicInfo_.reset();
  if (body.empty()) {
    probeError_ = "Empty response.";
    return;
  }
  std::optional<PublicIpLookupResponse> parsed;
  try {
    parsed = JsonTool::DeserializeObject<PublicIpLookupResponse>(body);
  } catch (const std::exception& e) {
    probeError_ = std::string(e.what());
    return;
  }
  if (!parsed) {
    probeError_ = "Invalid response.";
  } else if (!parsed->success) {
    probeError_ = parsed->message.empty() ? std::string("Lookup failed.") : parsed->message;
  } else {
    publicInfo_ = std::move(parsed);
    probeError_.reset();
  }
}

// Records the end of a probe on two clocks: the realtime one measures the cooldown, the UTC one is
// only displayed. Failed probes count as well, so an unforced retry also waits out the cooldown.
void BuildDeviceNetworkSection::FinishProbe() {
  probe_ = {};
  lastProbeRealtime_ = engine::Time::realtimeSinceStartup();
  lastProbeUtc_ = engine::text::DateTime::FromUnixMillisecondsUtc(engine::WallClock::NowUnixMilliseconds());
  // Must come before Refresh, or the summary would still say "probing..." after the result is in.
  isProbeRunning_ = false;
  Refresh();
}

void BuildDeviceNetworkSection::Refresh() {
  SetText(summaryText.get(), SafeDebugText([this] { return BuildSummary(); }));
}

void BuildDeviceNetworkSection::OpenViewer() {
  // The report is a one-time text: when this probe finishes, Refresh rewrites the summary only, so
  // its result reaches the viewer at the next opening.
  TriggerProbeIfNeeded(false);
  if (DebugDetailViewer* viewer = detailViewer.get())
    viewer->Open(kViewerTitle, SafeDebugText([this] { return BuildFullReport(); }));
}

// A place is named only together with its country: city first, then region, then the country
// alone. A city with an empty country therefore gives "-".
std::string BuildDeviceNetworkSection::FormatLocation(const PublicIpLookupResponse& info) {
  if (!info.city.empty() && !info.country.empty()) return info.city + ", " + info.country;
  if (!info.region.empty() && !info.country.empty()) return info.region + ", " + info.country;
  return OrDash(info.country);
}

std::string BuildDeviceNetworkSection::FormatProvider(const PublicIpLookupResponse& info) {
  if (!info.connection.isp.empty()) return info.connection.isp;
  return OrDash(info.connection.org);
}

std::string BuildDeviceNetworkSection::BuildSummary() const {
  const platform::SystemInfo device = platform::DeviceInfo::Current().Query();
  const NetworkMonitor::NetStatus net = NetworkMonitor::Current();
  std::string s = Format("Version: {0} | Platform: {1}\n", OrDash(engine::Application::version()),
                         PlatformName(engine::Application::platform()));
  s += "Device: " + OrDash(device.deviceModel) + " | OS: " + OrDash(device.operatingSystem) + "\n";
  // Reachability here comes from the application, while the full report asks the monitor's status,
  // so the two can differ.
  s += Format("Network: {0} | {1}\n", ReachabilityName(engine::Application::internetReachability()),
              Format("link={0} internet={1} latency={2}ms", OnOff(net.hasLink), OnOff(net.hasInternet), net.latencyMs));
  // The order of these cases matters. A running probe hides an older result, and having neither a
  // result nor an error means that no probe has finished with an outcome to show.
  if (isProbeRunning_) {
    s += "Public: probing...";
  } else if (publicInfo_) {
    s += "Public: " + OrDash(publicInfo_->ip) + " | " + FormatLocation(*publicInfo_) + " | " + FormatProvider(*publicInfo_);
  } else if (!probeError_) {
    s += "Public: waiting for first probe...";
  } else {
    s += "Public: unavailable (" + OrDash(*probeError_) + ")";
  }
  return s;
}

std::string BuildDeviceNetworkSection::BuildFullReport() const {
  const platform::SystemInfo device = platform::DeviceInfo::Current().Query();
  const NetworkMonitor::NetStatus net = NetworkMonitor::Current();

  std::string build = "App version: " + OrDash(engine::Application::version()) + "\n";
  build += std::string(kEngineLabel) + " " + std::string(kEngineVersion) + "\n";
  build += Format("Platform: {0}\n", PlatformName(engine::Application::platform()));
  build += "Identifier: " + OrDash(engine::Application::identifier()) + "\n";
  build += Format("Language: {0}", OrDash(device.systemLanguage));

  std::string dev = "Device name: " + OrDash(device.deviceName) + "\nDevice model: " + OrDash(device.deviceModel) + "\n";
  dev += Format("Device type: {0}\n", OrDash(device.deviceType));
  dev += "Operating system: " + OrDash(device.operatingSystem) + "\n";
  dev += Format("CPU: {0} | count={1}\n", OrDash(device.processorType), device.processorCount);
  dev += Format("System memory: {0} MB\n", device.systemMemoryMB);
  dev += "GPU: " + OrDash(device.graphicsDeviceName) + "\n";
  dev += Format("GPU memory: {0} MB\n", device.graphicsMemoryMB);
  dev += Format("Screen: {0}x{1} @ {2:0.#} dpi\n", engine::Screen::width(), engine::Screen::height(), engine::Screen::dpi());
  // A negative level means it is unknown and reads "-"; a level of 0.85 becomes "85%".
  const std::string level = device.batteryLevel < 0 ? std::string("-") : Format("{0:0}%", device.batteryLevel * 100.f);
  dev += Format("Battery: {0} | {1}", OrDash(device.batteryStatus), level);

  std::string network = Format("Reachability: {0}\n", ReachabilityName(net.Reachability()));
  network += Format("Has link: {0}\n", net.hasLink);
  network += Format("Has internet: {0}\n", net.hasInternet);
  network += Format("CheckNetwork: {0}\n", net.CheckNetwork());
  network += Format("Latency: {0} ms\n", net.latencyMs);
  network += "Monitor error: " + OrDash(net.error) + "\n";
  network += Format("Monitor UTC time: {0:O}", net.utcTime);

  // The time the last probe finished, whether or not it succeeded.
  const std::string lastUpdate = lastProbeUtc_ ? Format("{0:O}", *lastProbeUtc_) : std::string("-");
  const std::string error = probeError_ ? OrDash(*probeError_) : std::string("-");
  std::string pub;
  // An earlier result stays in the report while a new probe runs; "Probing..." appears only when
  // there is no result to show.
  if (publicInfo_) {
    const PublicIpLookupResponse& p = *publicInfo_;
    pub = "Public IP: " + OrDash(p.ip) + "\nCountry: " + OrDash(p.country) + " (" + OrDash(p.country_code) +
          ")\nRegion: " + OrDash(p.region) + "\nCity: " + OrDash(p.city) + "\nProvider: " + FormatProvider(p) +
          "\nService: " + OrDash(p.type) + "\nLat/Lon: " +
          (p.latitude == 0 && p.longitude == 0 ? std::string("-") : Format("{0:0.####}, {1:0.####}", p.latitude, p.longitude)) +
          "\nTimezone: " + OrDash(p.timezone) + "\nLast update: " + lastUpdate + "\nProbe error: " + error;
  } else {
    pub = std::string("State: ") + (isProbeRunning_ ? "Probing..." : "Unavailable") + "\nProbe error: " + error +
          "\nLast update: " + lastUpdate;
  }
  return Block("Build", build) + "\n\n" + Block("Device", dev) + "\n\n" + Block("Network", network) + "\n\n" +
         Block("Public Network", pub);
}

void RegisterBuildDeviceSectionSceneType() {
  engine::SceneComponents::Register<BuildDeviceNetworkSection>(
      "BuildDeviceNetworkSection", [](BuildDeviceNetworkSection& c, const engine::SceneFields& f) {
        f.Ref("titleText", c.titleText);
        f.Ref("hintText", c.hintText);
        f.Ref("summaryText", c.summaryText);
        f.Ref("openViewerButton", c.openViewerButton);
        f.Ref("detailViewer", c.detailViewer);
      });
}

}  // namespace tarn
