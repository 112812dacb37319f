/*
 * Answers device queries from a stored script that scenarios can change by JSON. A section is read
 * into a copy of the script, and the copy is stored only once every key has passed. A query copies
 * the script under the mutex and then fills in the current phone's model and system. Everything
 * goes through one process-wide slot, whose reset hook also restores the default script.
 */
#include "platform/device/device_info.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "engine/core/statics.h"
#include "platform/device/device.h"
#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdk/service_slot.h"

namespace platform {

namespace {

ServiceSlot<IDeviceInfo, SimDeviceInfo>& R() {
  static auto* slot = [] {
    // Allocated once and not deleted, so the returned reference stays valid during program exit.
    // The hook calls R() again, so it must run only after this initialiser has returned.
    auto* r = new ServiceSlot<IDeviceInfo, SimDeviceInfo>();
    engine::Statics::OnReset("platform.device_info", [] {
      R().DropFake();
      R().Simulated().Reset();
    });
    return r;
  }();
  return *slot;
}

constexpr int kMaxMemoryMB = 1 << 20;

void ReadBounded(ScriptReader& r, std::string_view key, int& out, int lowest, int highest) {
  int value = out;
  r.Read(key, value);
  // Both bounds are inclusive: a processorCount of 1 or 256 passes and 0 fails. An absent key
  // leaves the current value in place, and that value is checked too.
  if (value < lowest || value > highest)
    r.Fail(key, "must be between " + std::to_string(lowest) + " and " + std::to_string(highest));
  out = value;
}

void ReadChoice(ScriptReader& r, std::string_view key, std::string& out, std::initializer_list<std::string_view> choices) {
  std::string value = out;
  r.Read(key, value);
  if (std::find(choices.begin(), choices.end(), value) == choices.end()) r.Fail(key, "is not one of the known values");
  out = std::move(value);
}

}  // namespace

SystemInfo SimDeviceInfo::Query() {
  SystemInfo info;
  {
    std::lock_guard lock(mutex_);
    info = script_;
  }
  // These two overwrite whatever the script holds in the same fields. The mutex is already
  // released here, so it is not held during calls to other classes.
  info.deviceModel = Device::Current().model();
  info.operatingSystem = Device::Current().os();
  SdkCalls::Record(kSdk, "SystemInfo");
  return info;
}

void SimDeviceInfo::SetScript(SystemInfo script) {
  std::lock_guard lock(mutex_);
  script_ = std::move(script);
}

void SimDeviceInfo::Configure(const nlohmann::json& section) {
  SystemInfo s;
  {
    std::lock_guard lock(mutex_);
    s = script_;
  }
  ScriptReader r(section, "device_info");
  r.Read("deviceName", s.deviceName);
  ReadChoice(r, "deviceType", s.deviceType, {"Handheld", "Console", "Desktop", "Unknown"});
  r.Read("processorType", s.processorType);
  ReadBounded(r, "processorCount", s.processorCount, 1, 256);
  ReadBounded(r, "systemMemoryMB", s.systemMemoryMB, 0, kMaxMemoryMB);
  r.Read("graphicsDeviceName", s.graphicsDeviceName);
  ReadBounded(r, "graphicsMemoryMB", s.graphicsMemoryMB, 0, kMaxMemoryMB);
  if (r.Has("batteryLevel")) {
    float level = s.batteryLevel;
    r.Read("batteryLevel", level);
    // The negated range test also refuses NaN, for which both comparisons are false.
    if (level != -1.f && !(level >= 0.f && level <= 1.f)) r.Fail("batteryLevel", "must be between 0 and 1, or -1");
    s.batteryLevel = level;
  }
  ReadChoice(r, "batteryStatus", s.batteryStatus, {"Unknown", "Charging", "Discharging", "NotCharging", "Full"});
  r.Read("systemLanguage", s.systemLanguage);
  r.Finish();
  // SetScript takes the mutex itself, and std::mutex is not recursive, so the lock above must end
  // before this call.
  SetScript(std::move(s));
}

void SimDeviceInfo::Reset() { SetScript({}); }

IDeviceInfo& DeviceInfo::Current() { return R().Current(); }
SimDeviceInfo& DeviceInfo::Simulated() { return R().Simulated(); }
engine::Subscription DeviceInfo::Use(IDeviceInfo& fake) { return R().Use(fake); }

}  // namespace platform
