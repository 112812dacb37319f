/*
 * Holds the state a wrapper class needs to call the SDK's static Java methods: the class handle,
 * the activity and an alias counter. EnsureSetUp fills the two handles and has to succeed before
 * CallFlag or CallText, which dereference the class handle. An engine statics reset clears the
 * state, after which EnsureSetUp must run again.
 */
#include "framework/ads/bridge/bridge_class.h"

#include <vector>

#include "engine/core/statics.h"

namespace tarn {

using platform::JavaBridge;
using platform::JavaKind;
using platform::JavaValue;

platform::JavaObjectRef ReadCurrentActivity() {
  platform::IJavaBridge& bridge = JavaBridge::Current();
  // The handle goes when this scope ends, also when the read throws.
  const platform::JavaClassRef player = bridge.FindClass(platform::kEnginePlayerClass);
  return bridge.GetStatic(*player, platform::kCurrentActivityField, JavaKind::Object).asObject();
}

BridgeWrapperClass::BridgeWrapperClass(std::string resetKey, std::string aliasPrefix)
    : aliasPrefix_(std::move(aliasPrefix)) {
  // The callback keeps a plain pointer to this object, so the object must outlive any reset that
  // can still run.
  engine::Statics::OnReset("ads.bridge." + resetKey, [this] { Reset(); });
}

void BridgeWrapperClass::EnsureSetUp() {
  if (setUp_) return;
  platform::JavaClassRef bridgeClass = JavaBridge::Current().FindClass(kAdsPublicApiClass);
  platform::JavaObjectRef activity = ReadCurrentActivity();
  // Members are assigned after both lookups succeed, so a throw above leaves no half-filled state
  // and setUp_ stays false.
  bridgeClass_ = std::move(bridgeClass);
  hostActivity_ = std::move(activity);
  setUp_ = true;
}

// The counter is raised before use: prefix "banner_" gives "banner_1", then "banner_2", and
// "banner_1" again after a reset.
std::string BridgeWrapperClass::NextAlias() { return aliasPrefix_ + std::to_string(++counter_); }

JavaValue BridgeWrapperClass::Activity() const { return JavaValue::Object(hostActivity_); }

bool BridgeWrapperClass::CallFlag(std::string_view method, std::initializer_list<JavaValue> args) const {
  const std::vector<JavaValue> list(args);
  return JavaBridge::Current().CallStatic(*bridgeClass_, method, JavaKind::Bool, list).asBool();
}

std::optional<std::string> BridgeWrapperClass::CallText(std::string_view method,
                                                        std::initializer_list<JavaValue> args) const {
  const std::vector<JavaValue> list(args);
  return JavaBridge::Current().CallStatic(*bridgeClass_, method, JavaKind::String, list).asString();
}

void BridgeWrapperClass::Reset() {
  counter_ = 0;
  bridgeClass_.reset();
  hostActivity_.reset();
  setUp_ = false;
}

}  // namespace tarn
