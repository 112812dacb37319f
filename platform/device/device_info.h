#pragma once
// What the device says about its hardware and system: name, type, processor, memory, graphics,
// battery and language; the model and the operating system come from the simulated phone
// (platform/device/device.h). The simulation records every query as the SDK call "Device" / "SystemInfo".
//
// Scenario section "device_info" (every key optional; absent keys keep the current value):
//   "deviceName": text ("Pixel 7"), "deviceType": "Handheld" | "Console" | "Desktop" | "Unknown",
//   "processorType": text, "processorCount": 1 to 256, "systemMemoryMB": 0 to 1048576,
//   "graphicsDeviceName": text, "graphicsMemoryMB": 0 to 1048576,
//   "batteryLevel": 0 to 1, or -1 for unknown, "batteryStatus": "Unknown" | "Charging" | "Discharging" |
//   "NotCharging" | "Full", "systemLanguage": text ("English")
// Wrong types, unknown keys or values out of range raise platform::ScriptError.

#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/delegate.h"

namespace platform {

// The answer of one query.
struct SystemInfo {
  std::string deviceName = "Pixel 7";
  std::string deviceModel;
  std::string deviceType = "Handheld";
  std::string operatingSystem;
  std::string processorType = "ARM64 FP ASIMD AES";
  int processorCount = 8;
  int systemMemoryMB = 7680;
  std::string graphicsDeviceName = "Mali-G710";
  int graphicsMemoryMB = 2048;
  float batteryLevel = 0.8f;  // 0..1, negative when unknown
  std::string batteryStatus = "Discharging";
  std::string systemLanguage = "English";

  bool operator==(const SystemInfo&) const = default;
};

// The device-info queries as our code calls them.
class IDeviceInfo {
 public:
  virtual ~IDeviceInfo() = default;
  virtual SystemInfo Query() = 0;
};

// The simulation: answers its script, with the phone's model and operating system.
class SimDeviceInfo final : public IDeviceInfo {
 public:
  static constexpr std::string_view kSdk = "Device";

  SystemInfo Query() override;
  void SetScript(SystemInfo script);
  void Configure(const nlohmann::json& section);
  void Reset();

 private:
  std::mutex mutex_;
  SystemInfo script_;
};

// The installed device-info service: the simulation unless a test put a fake in its place.
class DeviceInfo {
 public:
  static IDeviceInfo& Current();
  static SimDeviceInfo& Simulated();
  // Puts a fake in the simulation's place until the subscription ends or the next statics reset.
  [[nodiscard]] static engine::Subscription Use(IDeviceInfo& fake);
};

}  // namespace platform
