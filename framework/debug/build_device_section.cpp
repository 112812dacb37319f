#include "framework/debug/build_device_section.h"

namespace tarn {

void BuildDeviceNetworkSection::Awake() { DebugSectionBase::Awake(); }
void BuildDeviceNetworkSection::OnEnable() { DebugSectionBase::OnEnable(); }
void BuildDeviceNetworkSection::Start() {}
void BuildDeviceNetworkSection::OnDisable() {}
void BuildDeviceNetworkSection::BindActions() {}
void BuildDeviceNetworkSection::Refresh() {}
void BuildDeviceNetworkSection::OpenViewer() {}
void BuildDeviceNetworkSection::OnNetworkStatusUpdated(const NetworkMonitor::NetStatus&) {}
void BuildDeviceNetworkSection::TriggerProbeIfNeeded(bool) {}
std::string BuildDeviceNetworkSection::BuildSummary() const { return {}; }
std::string BuildDeviceNetworkSection::BuildFullReport() const { return {}; }
std::string BuildDeviceNetworkSection::FormatLocation(const PublicIpLookupResponse&) { return {}; }
std::string BuildDeviceNetworkSection::FormatProvider(const PublicIpLookupResponse&) { return {}; }
engine::Routine BuildDeviceNetworkSection::ProbeRoutine() { co_return; }
void BuildDeviceNetworkSection::ApplyBody(const std::string&) {}
void BuildDeviceNetworkSection::FinishProbe() {}

}  // namespace tarn
