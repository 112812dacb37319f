#pragma once
// The simulated Java side: named classes with static methods (each a parameter list, a result kind and
// a body), overloads told apart by argument count and kind, answers a test or a scenario scripts over
// them (a value, or a thrown Java exception), the engine's current activity (each read counted, able
// to fail), class handles counted while open, and Java objects whose methods answer scripted values.
// Every static call is recorded in SdkCalls under "AndroidJava" as "<simple class name>.<method>" with
// {"args": [...], "result": ...} or {"args": [...], "threw": "..."}; texts (JSON bodies too) are
// recorded exactly as passed.
//
// Thread-safe: bodies may be defined and scripts changed while another thread calls.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android/java_bridge.h"

namespace platform {

// A Java object of the simulation: each method answers a scripted value or throws a scripted Java
// exception; every call is counted, also one that throws. A method not scripted raises
// java.lang.NoSuchMethodError, and so does a call asking for a result kind the answer does not have
// (a null answer fits any reference kind). Thread-safe.
class ScriptedJavaObject final : public IJavaObject {
 public:
  // supertypes: further classes and interfaces the object is an instance of.
  explicit ScriptedJavaObject(std::string javaClass, std::vector<std::string> supertypes = {});

  ScriptedJavaObject& Answer(std::string method, JavaValue value);
  ScriptedJavaObject& Throw(std::string method, std::string javaException);

  // Calls of one method so far; all calls.
  int calls(std::string_view method) const;
  int totalCalls() const;

  std::string className() const override { return class_; }
  bool InstanceOf(std::string_view javaClass) const override;
  std::string identity() const override;
  JavaValue Call(std::string_view method, JavaKind result, std::span<const JavaValue> args = {}) override;

 private:
  struct Method {
    JavaValue value;
    std::optional<std::string> exception;
  };
  std::string class_;
  std::vector<std::string> supertypes_;
  std::uint64_t serial_;
  mutable std::mutex mutex_;
  std::map<std::string, Method, std::less<>> methods_;
  std::map<std::string, int, std::less<>> calls_;
  int totalCalls_ = 0;
};

// A boxed java.lang.Integer and java.lang.Long: intValue and longValue answer the number.
JavaObjectRef BoxedInteger(std::int32_t value);
JavaObjectRef BoxedLong(std::int64_t value);

// The simulation behind IJavaBridge.
class SimJavaBridge final : public IJavaBridge {
 public:
  static constexpr std::string_view kSdk = "AndroidJava";

  // One parameter of a static method: its kind and, for an object or a proxy, the class or interface it
  // must be an instance of. A null (of any kind) fits an object, proxy or String parameter.
  struct Param {
    JavaKind kind = JavaKind::Null;
    std::string javaClass;
  };
  static Param Activity() { return {JavaKind::Object, std::string(kActivityClass)}; }
  static Param Text() { return {JavaKind::String, {}}; }
  static Param Int() { return {JavaKind::Int, {}}; }
  static Param Long() { return {JavaKind::Long, {}}; }
  static Param Bool() { return {JavaKind::Bool, {}}; }
  static Param Proxy(std::string javaInterface) { return {JavaKind::Proxy, std::move(javaInterface)}; }

  // The body of a static method; it may raise AndroidJavaException as a thrown Java exception.
  using Body = std::function<JavaValue(std::span<const JavaValue> args)>;

  SimJavaBridge();
  ~SimJavaBridge() override;
  SimJavaBridge(const SimJavaBridge&) = delete;
  SimJavaBridge& operator=(const SimJavaBridge&) = delete;

  // Defines the class if needed and adds one static method; methods of one name are its overloads.
  // Defining the same name with the same parameter kinds again replaces the earlier body.
  void DefineStatic(std::string_view javaClass, std::string_view method, std::vector<Param> params, JavaKind result,
                    Body body);
  // Drops a class with its methods and scripts.
  void DropClass(std::string_view javaClass);

  // Until cleared, the overload of javaClass.method taking argCount arguments (any count when
  // argCount is negative) answers value instead of running its body (the call is still recorded), or
  // throws the Java exception (its text, e.g. "java.lang.IllegalStateException: not ready").
  void ScriptReturn(std::string_view javaClass, std::string_view method, int argCount, JavaValue value);
  void ScriptThrow(std::string_view javaClass, std::string_view method, int argCount, std::string javaException);
  void ClearScripts();

  // The engine's current activity as the player class's static field holds it.
  JavaObjectRef currentActivity() const;
  // Puts a new activity object in place (as after the activity was re-created) and answers it.
  JavaObjectRef ReplaceActivity();
  // While set, reading the current activity throws java.lang.NullPointerException.
  void SetActivityFails(bool fails);
  // Reads of the current activity so far.
  int activityReads() const;
  // Class handles open now.
  int liveClassHandles() const;

  // Classes, scripts, counters and the activity back to the start; the player class stays defined.
  void Reset();

  JavaClassRef FindClass(std::string_view name) override;
  JavaValue CallStatic(const JavaClass& cls, std::string_view method, JavaKind result,
                       std::span<const JavaValue> args) override;
  JavaValue GetStatic(const JavaClass& cls, std::string_view field, JavaKind kind) override;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace platform
