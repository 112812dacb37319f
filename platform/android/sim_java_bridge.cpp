/*
 * Simulates static Java calls, the current activity and scripted Java objects in memory. A caller
 * opens a class handle with FindClass and passes it to CallStatic, which picks an overload by
 * argument and result kinds, lets a matching script replace its body, and records the outcome.
 * Bridge and handles share one State, whose mutex guards everything but the atomic handle count.
 * Bodies and recording run outside that mutex, because either may call back into the bridge.
 * Scripted objects carry their own lock and do not touch that State.
 */
#include "platform/android/sim_java_bridge.h"

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/sdk/sdk_calls.h"

namespace platform {

namespace {

// Never reset, so two objects of one class keep different identities for the whole process, also
// across a bridge reset.
std::atomic<std::uint64_t> nextObjectSerial{1};

// "com.facebook.ads.AdSettings" becomes "AdSettings"; a name without a dot is kept whole.
std::string SimpleName(std::string_view javaClass) {
  const auto dot = javaClass.rfind('.');
  return std::string(dot == std::string_view::npos ? javaClass : javaClass.substr(dot + 1));
}

// Whether a value of this kind can stand where a result of `want` is expected.
bool FitsResult(const JavaValue& value, JavaKind want) {
  if (value.kind() == want) return true;
  if (value.kind() != JavaKind::Null) return false;
  // Only reference kinds, and a method without a result, accept a null; a number or a flag has no
  // null form.
  return want == JavaKind::Null || want == JavaKind::String || want == JavaKind::Object || want == JavaKind::Proxy;
}

// A result of the asked kind: a plain null turns into a null of that kind.
JavaValue AsResult(JavaValue value, JavaKind want) {
  if (value.kind() != JavaKind::Null) return value;
  switch (want) {
    case JavaKind::String: return JavaValue::String(std::nullopt);
    case JavaKind::Object: return JavaValue::Object(nullptr);
    case JavaKind::Proxy: return JavaValue::Proxy(nullptr);
    // Callers check FitsResult first, so only a wanted kind of Null gets here and the value passes
    // unchanged.
    default: return value;
  }
}

nlohmann::json ArgsJson(std::span<const JavaValue> args) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& a : args) out.push_back(a.ToJson());
  return out;
}

std::string KindsText(std::span<const JavaValue> args) {
  std::string out;
  for (const auto& a : args) out += (out.empty() ? "" : ", ") + std::string(JavaKindName(a.kind()));
  return out;
}

}  // namespace

// ---- Scripted objects ----

ScriptedJavaObject::ScriptedJavaObject(std::string javaClass, std::vector<std::string> supertypes)
    : class_(std::move(javaClass)), supertypes_(std::move(supertypes)), serial_(nextObjectSerial++) {}

ScriptedJavaObject& ScriptedJavaObject::Answer(std::string method, JavaValue value) {
  std::lock_guard lock(mutex_);
  // Assignment replaces what was set for this name, so the last Answer or Throw wins.
  methods_[std::move(method)] = Method{std::move(value), std::nullopt};
  return *this;
}

ScriptedJavaObject& ScriptedJavaObject::Throw(std::string method, std::string javaException) {
  std::lock_guard lock(mutex_);
  methods_[std::move(method)] = Method{JavaValue(), std::move(javaException)};
  return *this;
}

// Names are counted even if nothing was scripted for them; a name never called gives 0 without
// adding an entry.
int ScriptedJavaObject::calls(std::string_view method) const {
  std::lock_guard lock(mutex_);
  auto it = calls_.find(method);
  return it == calls_.end() ? 0 : it->second;
}

int ScriptedJavaObject::totalCalls() const {
  std::lock_guard lock(mutex_);
  return totalCalls_;
}

bool ScriptedJavaObject::InstanceOf(std::string_view javaClass) const {
  return javaClass == class_ || javaClass == "java.lang.Object" ||
         std::find(supertypes_.begin(), supertypes_.end(), javaClass) != supertypes_.end();
}

std::string ScriptedJavaObject::identity() const { return class_ + "@" + std::to_string(serial_); }

// Looks the method up under the lock, copies its entry, and then throws or converts the answer
// from that copy. The stored answer stays in place for the next call.
JavaValue ScriptedJavaObject::Call(std::string_view method, JavaKind result, std::span<const JavaValue> args) {
  Method m;
  {
    std::lock_guard lock(mutex_);
    // Counting comes before the lookup, so a call that ends in NoSuchMethodError is counted too.
    ++calls_[std::string(method)];
    ++totalCalls_;
    auto it = methods_.find(method);
    // Scripted methods take no arguments, so passing any is treated like an unknown method.
    if (it == methods_.end() || !args.empty()) {
      throw AndroidJavaException("java.lang.NoSuchMethodError: " + class_ + "." + std::string(method));
    }
    m = it->second;
  }
  // Must precede the kind check: Throw stores a null value, and asking for a Long would otherwise
  // report a wrong result kind instead of the scripted exception.
  if (m.exception) throw AndroidJavaException(*m.exception);
  if (!FitsResult(m.value, result))
    throw AndroidJavaException("java.lang.NoSuchMethodError: " + class_ + "." + std::string(method) + " returns " +
                               std::string(JavaKindName(m.value.kind())) + ", not " +
                               std::string(JavaKindName(result)));
  return AsResult(std::move(m.value), result);
}

JavaObjectRef BoxedInteger(std::int32_t value) {
  auto o = std::make_shared<ScriptedJavaObject>("java.lang.Integer", std::vector<std::string>{"java.lang.Number"});
  o->Answer("intValue", JavaValue::Int(value)).Answer("longValue", JavaValue::Long(value));
  o->Answer("toString", JavaValue::String(std::to_string(value)));
  return o;
}

JavaObjectRef BoxedLong(std::int64_t value) {
  auto o = std::make_shared<ScriptedJavaObject>("java.lang.Long", std::vector<std::string>{"java.lang.Number"});
  // Narrowing keeps the low 32 bits, as Java's Long.intValue does: 4294967297 answers 1 here,
  // while longValue still gives the full number.
  o->Answer("intValue", JavaValue::Int(static_cast<std::int32_t>(value))).Answer("longValue", JavaValue::Long(value));
  o->Answer("toString", JavaValue::String(std::to_string(value)));
  return o;
}

// ---- The bridge ----

struct SimJavaBridge::State {
  struct Method {
    std::vector<Param> params;
    JavaKind result = JavaKind::Null;
    Body body;
  };
  struct Script {
    std::string javaClass;
    std::string method;
    int argCount = -1;
    JavaValue value;
    std::optional<std::string> exception;
  };

  // Not recursive: a method holding it must not call another bridge method that locks, nor run a
  // body.
  mutable std::mutex mutex;
  // Class name to method name to overloads. Entries of one name keep their insertion order in the
  // multimap, so the overload defined first is tried first.
  std::map<std::string, std::multimap<std::string, Method>, std::less<>> classes;
  // Oldest first; CallStatic searches from the back so that a newer script overrides an older one.
  std::vector<Script> scripts;
  JavaObjectRef activity;
  bool activityFails = false;
  int activityReads = 0;
  // Atomic because handles are created and destroyed without taking the mutex.
  std::atomic<int> liveHandles{0};

  static JavaObjectRef NewActivity() {
    return std::make_shared<ScriptedJavaObject>("com.tarn.engine.EngineActivity",
                                                std::vector<std::string>{std::string(kActivityClass)});
  }
};

namespace {

// A class handle of the simulation: counted while it lives.
class SimClassHandle final : public JavaClass {
 public:
  // Sharing ownership of the state lets a handle outlive the bridge and still decrement a valid
  // counter.
  SimClassHandle(std::string name, std::shared_ptr<SimJavaBridge::State> state)
      : name_(std::move(name)), state_(std::move(state)) {
    ++state_->liveHandles;
  }
  ~SimClassHandle() override { --state_->liveHandles; }
  SimClassHandle(const SimClassHandle&) = delete;
  SimClassHandle& operator=(const SimClassHandle&) = delete;
  const std::string& name() const override { return name_; }

 private:
  std::string name_;
  std::shared_ptr<SimJavaBridge::State> state_;
};

// Decides whether an argument can be passed for a parameter. The untyped null fits String, Object
// and Proxy. The isNull tests come before asObject and asProxy are dereferenced, so a typed null
// fits whatever class is required.
bool Fits(const SimJavaBridge::Param& p, const JavaValue& v) {
  switch (p.kind) {
    case JavaKind::String:
      return v.kind() == JavaKind::String || v.kind() == JavaKind::Null;
    case JavaKind::Object:
      if (v.kind() == JavaKind::Null) return true;
      return v.kind() == JavaKind::Object && (v.isNull() || p.javaClass.empty() || v.asObject()->InstanceOf(p.javaClass));
    case JavaKind::Proxy:
      if (v.kind() == JavaKind::Null) return true;
      // The interface name must match exactly; unlike objects, proxies are not asked about
      // supertypes.
      return v.kind() == JavaKind::Proxy && (v.isNull() || p.javaClass.empty() || v.asProxy()->javaInterface() == p.javaClass);
    default:
      // Primitive kinds are not widened: a Long 3 does not fit an Int parameter.
      return v.kind() == p.kind;
  }
}

}  // namespace

SimJavaBridge::SimJavaBridge() : state_(std::make_shared<State>()) { state_->activity = State::NewActivity(); }
SimJavaBridge::~SimJavaBridge() = default;

// Keeps at most one entry per parameter list. The result kind is not compared, so redefining the
// same parameters with another result replaces the old method rather than adding an overload.
void SimJavaBridge::DefineStatic(std::string_view javaClass, std::string_view method, std::vector<Param> params,
                                 JavaKind result, Body body) {
  std::lock_guard lock(state_->mutex);
  auto& methods = state_->classes[std::string(javaClass)];
  auto range = methods.equal_range(std::string(method));
  for (auto it = range.first; it != range.second; ++it) {
    const auto& have = it->second.params;
    // The size test comes first because std::equal with three iterators would read past the end of
    // a shorter second list.
    const bool same = have.size() == params.size() &&
                      std::equal(have.begin(), have.end(), params.begin(), [](const Param& a, const Param& b) {
                        return a.kind == b.kind && a.javaClass == b.javaClass;
                      });
    if (same) {
      it->second = State::Method{std::move(params), result, std::move(body)};
      return;
    }
  }
  methods.emplace(std::string(method), State::Method{std::move(params), result, std::move(body)});
}

// Handles already open stay valid objects, but a call through one then finds no method and raises
// NoSuchMethodError.
void SimJavaBridge::DropClass(std::string_view javaClass) {
  std::lock_guard lock(state_->mutex);
  if (auto it = state_->classes.find(javaClass); it != state_->classes.end()) state_->classes.erase(it);
  std::erase_if(state_->scripts, [&](const State::Script& s) { return s.javaClass == javaClass; });
}

// Nothing checks that the class or method exists. A script for an undefined overload is kept, but
// CallStatic still reports the method as missing.
void SimJavaBridge::ScriptReturn(std::string_view javaClass, std::string_view method, int argCount, JavaValue value) {
  std::lock_guard lock(state_->mutex);
  state_->scripts.push_back({std::string(javaClass), std::string(method), argCount, std::move(value), std::nullopt});
}

void SimJavaBridge::ScriptThrow(std::string_view javaClass, std::string_view method, int argCount,
                                std::string javaException) {
  std::lock_guard lock(state_->mutex);
  state_->scripts.push_back({std::string(javaClass), std::string(method), argCount, JavaValue(), std::move(javaException)});
}

void SimJavaBridge::ClearScripts() {
  std::lock_guard lock(state_->mutex);
  state_->scripts.clear();
}

JavaObjectRef SimJavaBridge::currentActivity() const {
  std::lock_guard lock(state_->mutex);
  return state_->activity;
}

// Whoever holds the previous activity keeps it alive; only later reads see the new object.
JavaObjectRef SimJavaBridge::ReplaceActivity() {
  std::lock_guard lock(state_->mutex);
  state_->activity = State::NewActivity();
  return state_->activity;
}

void SimJavaBridge::SetActivityFails(bool fails) {
  std::lock_guard lock(state_->mutex);
  state_->activityFails = fails;
}

int SimJavaBridge::activityReads() const {
  std::lock_guard lock(state_->mutex);
  return state_->activityReads;
}

int SimJavaBridge::liveClassHandles() const { return state_->liveHandles.load(); }

// The count of live handles is left alone: handles still open will decrement it later, and zeroing
// it now would take it below zero.
void SimJavaBridge::Reset() {
  std::lock_guard lock(state_->mutex);
  state_->classes.clear();
  state_->scripts.clear();
  state_->activity = State::NewActivity();
  state_->activityFails = false;
  state_->activityReads = 0;
}

JavaClassRef SimJavaBridge::FindClass(std::string_view name) {
  {
    std::lock_guard lock(state_->mutex);
    // The player class is accepted without an entry in classes, which is why it can still be found
    // after a reset.
    if (name != kEnginePlayerClass && !state_->classes.contains(name))
      throw AndroidJavaException("java.lang.ClassNotFoundException: " + std::string(name));
  }
  return std::make_shared<SimClassHandle>(std::string(name), state_);
}

// Works in two phases: under the lock it copies the chosen body and script, then it runs and
// records without the lock. Another thread may therefore redefine or drop the method meanwhile,
// and this call finishes with what it copied.
JavaValue SimJavaBridge::CallStatic(const JavaClass& cls, std::string_view method, JavaKind result,
                                    std::span<const JavaValue> args) {
  const std::string call = SimpleName(cls.name()) + "." + std::string(method);
  Body body;
  std::optional<State::Script> script;
  std::string missing;
  {
    std::lock_guard lock(state_->mutex);
    // The handle carries only a name, so methods are looked up afresh on each call and later
    // definitions are seen through handles opened before.
    auto c = state_->classes.find(cls.name());
    const State::Method* found = nullptr;
    if (c != state_->classes.end()) {
      auto range = c->second.equal_range(std::string(method));
      for (auto it = range.first; it != range.second && !found; ++it) {
        const State::Method& m = it->second;
        // The result kind belongs to the signature: a method defined with a String result is not
        // found when a Bool is asked for.
        if (m.params.size() != args.size() || m.result != result) continue;
        bool fits = true;
        for (std::size_t i = 0; i < args.size() && fits; ++i) fits = Fits(m.params[i], args[i]);
        if (fits) found = &m;
      }
    }
    if (!found) {
      missing = "java.lang.NoSuchMethodError: no static " + std::string(JavaKindName(result)) + " " + cls.name() + "." +
                std::string(method) + "(" + KindsText(args) + ")";
    } else {
      body = found->body;
    }
    // The newest matching script wins. After a script for 3 arguments and then one with count -1,
    // a call with 3 arguments gets the second, until the scripts are cleared. Scripts match by
    // count, so one for 3 arguments covers all overloads of that length.
    for (auto it = state_->scripts.rbegin(); it != state_->scripts.rend(); ++it) {
      if (it->javaClass == cls.name() && it->method == method &&
          (it->argCount < 0 || it->argCount == static_cast<int>(args.size()))) {
        script = *it;
        break;
      }
    }
  }
  // Records go out after the lock: an observer may call the bridge again.
  if (!missing.empty()) {
    SdkCalls::Record(kSdk, call, {{"args", ArgsJson(args)}, {"threw", missing}});
    throw AndroidJavaException(missing);
  }
  JavaValue answer;
  // The scripted exception is thrown inside the try so that it shares one recording path with
  // exceptions from the body and with an answer of the wrong kind. Exceptions of other types pass
  // through without a record.
  try {
    if (script && script->exception) throw AndroidJavaException(*script->exception);
    // A script takes the place of the body, which then does not run. An empty body answers null.
    answer = script ? script->value : (body ? body(args) : JavaValue());
    // A method without a result drops whatever its body or script answered, so the kind check
    // below cannot fail for it.
    if (result == JavaKind::Null) answer = JavaValue();
    if (!FitsResult(answer, result))
      throw AndroidJavaException("java.lang.ClassCastException: " + std::string(JavaKindName(answer.kind())) +
                                 " is not " + std::string(JavaKindName(result)));
    answer = AsResult(std::move(answer), result);
  } catch (const AndroidJavaException& e) {
    SdkCalls::Record(kSdk, call, {{"args", ArgsJson(args)}, {"threw", e.what()}});
    throw;
  }
  nlohmann::json record{{"args", ArgsJson(args)}};
  // For a method without a result the key is left out of the record, not written as null.
  if (result != JavaKind::Null) record["result"] = answer.ToJson();
  SdkCalls::Record(kSdk, call, std::move(record));
  return answer;
}

// Knows a single field, the player's current activity, and only as an Object; anything else raises
// NoSuchFieldError and is not counted as a read.
JavaValue SimJavaBridge::GetStatic(const JavaClass& cls, std::string_view field, JavaKind kind) {
  if (cls.name() != kEnginePlayerClass || field != kCurrentActivityField || kind != JavaKind::Object)
    throw AndroidJavaException("java.lang.NoSuchFieldError: " + cls.name() + "." + std::string(field));
  std::lock_guard lock(state_->mutex);
  // Counted before the failure check, so a read that throws still shows in activityReads.
  ++state_->activityReads;
  if (state_->activityFails)
    throw AndroidJavaException("java.lang.NullPointerException: no current activity");
  return JavaValue::Object(state_->activity);
}

}  // namespace platform
