/*
 * Forwards each request to a static method of one Java class, logging it first. Send makes the
 * call on the class that BridgeClass looks up and caches, and SendWithActivity puts the current
 * activity in front of the other arguments. The cached class is the only state kept here.
 */
#include "framework/ads/bridge/ads_utility.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "framework/ads/bridge/bridge_class.h"

namespace tarn {

namespace {

using platform::JavaBridge;
using platform::JavaKind;
using platform::JavaValue;

constexpr std::string_view kTag = "[AdsUtility][JavaBridge] ";

const platform::JavaClassRef& BridgeClass() {
  static platform::JavaClassRef cls;
  static bool registered = false;
  // The flag is not cleared by a reset, so the hook is registered once, while the class is dropped
  // and looked up again on the next call.
  if (!registered) {
    registered = true;
    engine::Statics::OnReset("ads.bridge.AdsUtility", [] { cls.reset(); });
  }
  if (!cls) cls = JavaBridge::Current().FindClass(kAdsPublicApiClass);
  return cls;
}

void Send(std::string_view method, std::vector<JavaValue> args) {
  JavaBridge::Current().CallStatic(*BridgeClass(), method, JavaKind::Null, args);
}

// Sends method with the activity read now, followed by the further arguments.
void SendWithActivity(std::string_view method, std::vector<JavaValue> further = {}) {
  // Read on every call and not stored, because the current activity can change between calls.
  std::vector<JavaValue> args{JavaValue::Object(ReadCurrentActivity())};
  args.insert(args.end(), further.begin(), further.end());
  Send(method, std::move(args));
}

}  // namespace

void AdsUtility::SetEnvironment(const std::string& environment) {
  engine::Debug::Log([&] { return std::string(kTag) + "SetEnvironment(" + environment + ")"; });
  // The one call here that goes out without an activity.
  Send("setEnvironment", {JavaText(environment)});
}

void AdsUtility::InitAds() {
  engine::Debug::Log([] { return std::string(kTag) + "InitAds()"; });
  SendWithActivity("initAds");
}

void AdsUtility::OpenAdInspector() {
  engine::Debug::Log([] { return std::string(kTag) + "OpenAdInspector()"; });
  SendWithActivity("openAdInspector");
}

void AdsUtility::StartInternetChecking() {
  engine::Debug::Log([] { return std::string(kTag) + "StartInternetChecking()"; });
  SendWithActivity("startInternetChecking");
}

void AdsUtility::ShowLanguageIntroAds(const std::string& alias, const std::string& orientation,
                                      const std::string& rcJson) {
  engine::Debug::Log(
      [&] { return std::string(kTag) + "ShowLanguageIntroAds(alias=" + alias + ", orientation=" + orientation + ")"; });
  // Java receives four arguments in this order: activity, alias, orientation, JSON. Three of them
  // are texts, so swapping two would not show as a type error.
  SendWithActivity("showLanguageIntroAds", {JavaText(alias), JavaText(orientation), JavaText(rcJson)});
}

void AdsUtility::OpenDebugPanel() {
  engine::Debug::Log([] { return std::string(kTag) + "OpenDebugPanel()"; });
  SendWithActivity("openDebugPanel");
}

}  // namespace tarn
