#pragma once
// The engine's Java bridge as the framework reaches it: static calls on named Java classes, an overload
// chosen by the count and the kinds of the arguments; Java objects whose methods are called; static
// fields (the engine player class's current activity); and proxies, objects of ours implementing a Java
// interface, which the Java side calls from its own threads. The registry hands out the installed
// bridge (the simulation unless a test put a fake in its place).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/delegate.h"
#include "platform/android/android_runtime.h"

namespace platform {

// The engine's Java player class and its static field holding the current Android activity.
inline constexpr std::string_view kEnginePlayerClass = "com.tarn.engine.EnginePlayer";
inline constexpr std::string_view kCurrentActivityField = "currentActivity";
// The class every activity object is an instance of.
inline constexpr std::string_view kActivityClass = "android.app.Activity";

class IJavaObject;
class JavaProxy;
using JavaObjectRef = std::shared_ptr<IJavaObject>;
using JavaProxyRef = std::shared_ptr<JavaProxy>;

// The kinds a value crossing the bridge can have, in the order of JavaValue's alternatives.
enum class JavaKind { Null, Bool, Int, Long, Double, String, Object, Proxy };
std::string_view JavaKindName(JavaKind kind);

// One value crossing the bridge: an argument or result of a call, or an argument of an incoming call.
// A null String, a null object and a null proxy keep their kind; only an untyped null is Null.
class JavaValue {
 public:
  JavaValue() = default;  // an untyped Java null
  static JavaValue Bool(bool value);
  static JavaValue Int(std::int32_t value);
  static JavaValue Long(std::int64_t value);
  static JavaValue Double(double value);
  // A java.lang.String; an absent text is a null String.
  static JavaValue String(std::optional<std::string> value);
  static JavaValue Object(JavaObjectRef value);
  static JavaValue Proxy(JavaProxyRef value);

  JavaKind kind() const { return static_cast<JavaKind>(value_.index()); }
  // Null of any kind.
  bool isNull() const;

  // The value of one kind; raise AndroidJavaException for a value of another kind (asLong also takes an
  // Int, asDouble any number).
  bool asBool() const;
  std::int32_t asInt() const;
  std::int64_t asLong() const;
  double asDouble() const;
  const std::optional<std::string>& asString() const;
  const JavaObjectRef& asObject() const;
  const JavaProxyRef& asProxy() const;

  // How call records show the value: null, the number, flag or text, {"object": identity} or
  // {"proxy": interface}.
  nlohmann::json ToJson() const;

 private:
  std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::optional<std::string>, JavaObjectRef,
               JavaProxyRef>
      value_;
};

// A Java object reached through the bridge (a global reference: it lives while held).
class IJavaObject {
 public:
  virtual ~IJavaObject() = default;
  virtual std::string className() const = 0;
  // Whether the object is an instance of the named class or interface.
  virtual bool InstanceOf(std::string_view javaClass) const = 0;
  // A short identity for records, e.g. "android.app.Activity@1".
  virtual std::string identity() const = 0;
  // Calls an instance method whose result has the given kind (Null for void). Raises
  // AndroidJavaException for a method the object does not have and for a Java exception it throws.
  virtual JavaValue Call(std::string_view method, JavaKind result, std::span<const JavaValue> args = {}) = 0;
};

// An open handle on a Java class (a local reference), released when the last copy goes.
class JavaClass {
 public:
  virtual ~JavaClass() = default;
  virtual const std::string& name() const = 0;
};
using JavaClassRef = std::shared_ptr<JavaClass>;

// What the Java side got back from one call on a proxy: the result, or the Java exception that took the
// place of an error raised on our side.
struct JavaInvokeOutcome {
  JavaValue result;
  std::optional<std::string> exception;
};

// An object of ours implementing a Java interface. The Java side calls Dispatch on any of its threads.
class JavaProxy {
 public:
  explicit JavaProxy(std::string javaInterface) : javaInterface_(std::move(javaInterface)) {}
  virtual ~JavaProxy() = default;
  JavaProxy(const JavaProxy&) = delete;
  JavaProxy& operator=(const JavaProxy&) = delete;

  // The full name of the Java interface the proxy implements.
  const std::string& javaInterface() const { return javaInterface_; }

  // One incoming Java call; args is null when the call brought no argument array. The default is the
  // facility's own dispatch (DefaultInvoke).
  virtual JavaValue Invoke(std::string_view method, const std::vector<JavaValue>* args);

  // The Java side's entry: runs Invoke and hands back, in place of anything it raises, the Java
  // exception the bridge would throw there. Nothing of ours propagates into the Java side.
  JavaInvokeOutcome Dispatch(std::string_view method, const std::vector<JavaValue>* args) noexcept;

 protected:
  // toString, hashCode and equals answer as java.lang.Object does; any other name raises
  // AndroidJavaException (java.lang.NoSuchMethodError).
  JavaValue DefaultInvoke(std::string_view method, const std::vector<JavaValue>* args);

 private:
  std::string javaInterface_;
};

// The calls into the Java side that the framework makes. Main thread.
class IJavaBridge {
 public:
  virtual ~IJavaBridge() = default;
  // Opens a handle on a Java class; raises AndroidJavaException (java.lang.ClassNotFoundException) when
  // there is none of that name.
  virtual JavaClassRef FindClass(std::string_view name) = 0;
  // Calls the class's static method of that name whose parameters take the arguments (their count and
  // kinds) and whose result has the given kind (Null for void). Raises AndroidJavaException when there
  // is no such method (java.lang.NoSuchMethodError) and for the Java exception the method throws.
  virtual JavaValue CallStatic(const JavaClass& cls, std::string_view method, JavaKind result,
                               std::span<const JavaValue> args) = 0;
  // Reads a static field of the given kind; raises AndroidJavaException like CallStatic.
  virtual JavaValue GetStatic(const JavaClass& cls, std::string_view field, JavaKind kind) = 0;
};

class SimJavaBridge;
class SimAndroidAds;

// The registry of the installed bridge.
class JavaBridge {
 public:
  static IJavaBridge& Current();
  static SimJavaBridge& Simulated();
  // The simulated makers' ad SDK behind the simulated bridge.
  static SimAndroidAds& SimulatedAds();
  // Puts a fake in the simulation's place until the subscription ends or the next statics reset.
  // The fake must outlive the subscription.
  [[nodiscard]] static engine::Subscription Use(IJavaBridge& fake);
};

}  // namespace platform
