/*
 * Implements the typed values passed over the Java bridge, the base behaviour of proxies called
 * from the Java side, and the registry of the bridge with its ad simulations. A JavaValue is made
 * by the factory for its kind and read by an accessor that raises AndroidJavaException on a
 * mismatch, much as a Java cast would. Dispatch wraps a proxy's Invoke and turns exceptions into
 * an outcome. The registry is built on first use and restored on each statics reset.
 */
#include "platform/android/java_bridge.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "engine/core/statics.h"
#include "platform/android/sim_android_ads.h"
#include "platform/android/sim_audience_network.h"
#include "platform/android/sim_java_bridge.h"
#include "platform/sdk/service_slot.h"

namespace platform {

std::string_view JavaKindName(JavaKind kind) {
  switch (kind) {
    case JavaKind::Null: return "null";
    case JavaKind::Bool: return "boolean";
    case JavaKind::Int: return "int";
    case JavaKind::Long: return "long";
    case JavaKind::Double: return "double";
    case JavaKind::String: return "String";
    case JavaKind::Object: return "Object";
    case JavaKind::Proxy: return "proxy";
  }
  return "?";
}

JavaValue JavaValue::Bool(bool value) {
  JavaValue v;
  v.value_ = value;
  return v;
}
JavaValue JavaValue::Int(std::int32_t value) {
  JavaValue v;
  v.value_ = value;
  return v;
}
JavaValue JavaValue::Long(std::int64_t value) {
  JavaValue v;
  // Names the 64-bit alternative outright instead of leaving the choice to the variant's
  // converting assignment.
  v.value_.emplace<std::int64_t>(value);
  return v;
}
JavaValue JavaValue::Double(double value) {
  JavaValue v;
  v.value_ = value;
  return v;
}
// An empty optional stands for a null Java string; the value still has the kind String.
JavaValue JavaValue::String(std::optional<std::string> value) {
  JavaValue v;
  v.value_ = std::move(value);
  return v;
}
JavaValue JavaValue::Object(JavaObjectRef value) {
  JavaValue v;
  v.value_ = std::move(value);
  return v;
}
JavaValue JavaValue::Proxy(JavaProxyRef value) {
  JavaValue v;
  v.value_ = std::move(value);
  return v;
}

// Null strings, objects and proxies keep their own kind, so a null String answers true here while
// asString still succeeds and returns an empty optional.
bool JavaValue::isNull() const {
  switch (kind()) {
    case JavaKind::Null: return true;
    case JavaKind::String: return !std::get<std::optional<std::string>>(value_).has_value();
    case JavaKind::Object: return std::get<JavaObjectRef>(value_) == nullptr;
    case JavaKind::Proxy: return std::get<JavaProxyRef>(value_) == nullptr;
    default: return false;
  }
}

namespace {

// Does not return, so an accessor goes on to its std::get only when the kind matches.
[[noreturn]] void WrongKind(JavaKind have, std::string_view want) {
  throw AndroidJavaException("java.lang.ClassCastException: " + std::string(JavaKindName(have)) + " is not " +
                             std::string(want));
}

}  // namespace

bool JavaValue::asBool() const {
  if (kind() != JavaKind::Bool) WrongKind(kind(), "boolean");
  return std::get<bool>(value_);
}
std::int32_t JavaValue::asInt() const {
  if (kind() != JavaKind::Int) WrongKind(kind(), "int");
  return std::get<std::int32_t>(value_);
}
std::int64_t JavaValue::asLong() const {
  // Widens an int as Java does; the reverse is refused, and asInt raises on a long.
  if (kind() == JavaKind::Int) return std::get<std::int32_t>(value_);
  if (kind() != JavaKind::Long) WrongKind(kind(), "long");
  return std::get<std::int64_t>(value_);
}
double JavaValue::asDouble() const {
  if (kind() == JavaKind::Int) return std::get<std::int32_t>(value_);
  // Longs beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
  if (kind() == JavaKind::Long) return static_cast<double>(std::get<std::int64_t>(value_));
  if (kind() != JavaKind::Double) WrongKind(kind(), "double");
  return std::get<double>(value_);
}
const std::optional<std::string>& JavaValue::asString() const {
  if (kind() != JavaKind::String) WrongKind(kind(), "String");
  return std::get<std::optional<std::string>>(value_);
}
const JavaObjectRef& JavaValue::asObject() const {
  if (kind() != JavaKind::Object) WrongKind(kind(), "Object");
  return std::get<JavaObjectRef>(value_);
}
const JavaProxyRef& JavaValue::asProxy() const {
  if (kind() != JavaKind::Proxy) WrongKind(kind(), "proxy");
  return std::get<JavaProxyRef>(value_);
}

nlohmann::json JavaValue::ToJson() const {
  // Must come first, because the String, Object and Proxy cases below dereference what they hold.
  if (isNull()) return nullptr;
  switch (kind()) {
    case JavaKind::Bool: return std::get<bool>(value_);
    case JavaKind::Int: return std::get<std::int32_t>(value_);
    case JavaKind::Long: return std::get<std::int64_t>(value_);
    case JavaKind::Double: return std::get<double>(value_);
    case JavaKind::String: return *std::get<std::optional<std::string>>(value_);
    case JavaKind::Object: return nlohmann::json{{"object", std::get<JavaObjectRef>(value_)->identity()}};
    case JavaKind::Proxy: return nlohmann::json{{"proxy", std::get<JavaProxyRef>(value_)->javaInterface()}};
    default: return nullptr;
  }
}

JavaValue JavaProxy::Invoke(std::string_view method, const std::vector<JavaValue>* args) {
  return DefaultInvoke(method, args);
}

// Answers the methods that every Java object has, for proxies that do not handle them. A null
// argument list counts as zero arguments, and any other name or count raises.
JavaValue JavaProxy::DefaultInvoke(std::string_view method, const std::vector<JavaValue>* args) {
  const std::size_t count = args ? args->size() : 0;
  if (method == "toString" && count == 0) return JavaValue::String(javaInterface_ + " proxy");
  // The hash is taken from the address; the mask keeps the low 31 bits, so it fits an int and is
  // not negative.
  if (method == "hashCode" && count == 0)
    return JavaValue::Int(static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(this) & 0x7fffffff));
  if (method == "equals" && count == 1) {
    const JavaValue& other = (*args)[0];
    // The kind is tested first because asProxy would raise on a string or a number, where equals
    // has to answer false.
    return JavaValue::Bool(other.kind() == JavaKind::Proxy && other.asProxy().get() == this);
  }
  throw AndroidJavaException("java.lang.NoSuchMethodError: no proxy method " + std::string(method) + " of " +
                             javaInterface_);
}

// Being noexcept, this would end the process if anything escaped, so every exception is turned
// into an outcome.
JavaInvokeOutcome JavaProxy::Dispatch(std::string_view method, const std::vector<JavaValue>* args) noexcept {
  try {
    return {Invoke(method, args), std::nullopt};
  } catch (const std::exception& e) {
    // Building the message allocates and can itself throw; that is swallowed and the plain outcome
    // below is used.
    try {
      return {JavaValue(), std::string("java.lang.RuntimeException: ") + e.what()};
    } catch (...) {
    }
  } catch (...) {
  }
  JavaInvokeOutcome outcome;
  // An empty message still marks the call as failed, since callers can test whether the optional
  // is set.
  outcome.exception.emplace();
  return outcome;
}

namespace {

// The order of the members matters: ads is constructed on the slot's simulated bridge, so slot
// must come first.
struct Registry {
  ServiceSlot<IJavaBridge, SimJavaBridge> slot;
  SimAndroidAds ads{slot.Simulated()};
};

Registry& R() {
  static auto* registry = [] {
    auto* r = new Registry();
    // Uses r and not R(), whose static is still being initialised here; entering it again would be
    // undefined behaviour. The reset handler may call R() because it runs later.
    DefineAudienceNetworkSettings(r->slot.Simulated());
    engine::Statics::OnReset("platform.java_bridge", [] {
      R().slot.DropFake();
      R().slot.Simulated().Reset();
      R().ads.Reset();
      // Repeats the set-up from creation, after the bridge has been reset.
      DefineAudienceNetworkSettings(R().slot.Simulated());
    });
    return r;
  }();
  return *registry;
}

}  // namespace

IJavaBridge& JavaBridge::Current() { return R().slot.Current(); }
SimJavaBridge& JavaBridge::Simulated() { return R().slot.Simulated(); }
// Stays tied to the simulated bridge even while Current() returns a fake.
SimAndroidAds& JavaBridge::SimulatedAds() { return R().ads; }
engine::Subscription JavaBridge::Use(IJavaBridge& fake) { return R().slot.Use(fake); }

}  // namespace platform
