/*
 * Receives calls from Java by method name and converts their arguments for the handlers of derived
 * proxies. Invoke passes each call to the derived HandleInvoke, which reads arguments through Arg
 * and the As... coercions. Those report bad input by throwing, and Invoke is where such exceptions
 * are caught and logged, so a handler needs no error handling of its own.
 */
#include "framework/ads/bridge/ad_native_callback_proxy_base.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/text/format.h"
#include "engine/text/strings.h"

namespace tarn {

using platform::JavaKind;
using platform::JavaValue;

AdNativeCallbackProxyBase::AdNativeCallbackProxyBase(std::string javaInterface, std::string logTag)
    : platform::JavaProxy(std::move(javaInterface)), logTag(std::move(logTag)) {}

JavaValue AdNativeCallbackProxyBase::Invoke(std::string_view methodName, const std::vector<JavaValue>* args) {
  engine::Debug::Log([&] { return "[" + logTag + "] Invoke " + std::string(methodName); });
  static const std::vector<JavaValue> kNoArguments;
  try {
    // Handlers get an empty list in place of a null pointer, so a missing argument raises an error
    // in Arg and is logged.
    if (HandleInvoke(methodName, args ? *args : kNoArguments)) return JavaValue();
  } catch (const std::exception& e) {
    engine::Debug::LogError(
        [&] { return engine::text::Format("[{0}] Invoke {1} failed: {2}", logTag, methodName, e.what()); });
    return JavaValue();
  } catch (...) {
    engine::Debug::LogError(
        [&] { return engine::text::Format("[{0}] Invoke {1} failed: {2}", logTag, methodName, "unknown error"); });
    return JavaValue();
  }
  // Reached only when HandleInvoke returned false; a handler that threw has already returned
  // above.
  return DefaultInvoke(methodName, args);
}

// The returned reference points into args and is valid only as long as that vector is.
const JavaValue& AdNativeCallbackProxyBase::Arg(const std::vector<JavaValue>& args, std::size_t index) {
  if (index >= args.size())
    throw std::out_of_range("the call brought " + std::to_string(args.size()) + " arguments, argument " +
                            std::to_string(index) + " was read");
  return args[index];
}

// Other kinds give null instead of throwing, so a handler must test the result before using it.
platform::JavaObjectRef AdNativeCallbackProxyBase::AsJavaObject(const JavaValue& value) {
  return value.kind() == JavaKind::Object ? value.asObject() : nullptr;
}

std::optional<std::string> AdNativeCallbackProxyBase::AsString(const JavaValue& value) {
  if (value.isNull()) return std::nullopt;
  switch (value.kind()) {
    case JavaKind::String: return value.asString();
    case JavaKind::Bool: return engine::text::ToText(value.asBool());
    case JavaKind::Int: return engine::text::ToText(value.asInt());
    case JavaKind::Long: return engine::text::ToText(value.asLong());
    case JavaKind::Double: return engine::text::ToText(value.asDouble());
    // This calls back into Java, so the text is whatever the object's own toString returns.
    case JavaKind::Object: return value.asObject()->Call("toString", JavaKind::String).asString();
    // A proxy has no text of its own here, so its interface name stands for it.
    case JavaKind::Proxy: return value.asProxy()->javaInterface();
    default: return std::nullopt;
  }
}

namespace {

[[noreturn]] void Overflow() { throw std::overflow_error("Value was either too large or too small for an Int32."); }

std::int32_t Checked(std::int64_t v) {
  // The check must come before the cast, which would otherwise change the value silently:
  // 2147483647 passes, 2147483648 throws.
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) Overflow();
  return static_cast<std::int32_t>(v);
}

// As a whole number's text is read: blanks around it and a sign allowed.
std::int32_t ParseInt(const std::string& text) {
  std::string t = engine::text::Trim(text);
  // from_chars accepts a leading minus but not a plus, so the plus is skipped by hand: " +42 " is
  // trimmed to "+42" and read from the "4".
  const std::size_t b = !t.empty() && t[0] == '+' ? 1 : 0;
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(t.data() + b, t.data() + t.size(), v);
  // Catches only text beyond 64 bits; Checked below rejects what fits 64 bits but not 32.
  if (ec == std::errc::result_out_of_range) Overflow();
  // The end check rejects trailing characters, so "12a" is an error and not 12.
  if (ec != std::errc() || end != t.data() + t.size() || b == t.size())
    throw std::invalid_argument("Input string was not in a correct format.");
  return Checked(v);
}

}  // namespace

std::int32_t AdNativeCallbackProxyBase::AsInt(const JavaValue& value) {
  if (value.isNull()) return 0;
  switch (value.kind()) {
    case JavaKind::Int: return value.asInt();
    case JavaKind::Object: return value.asObject()->Call("intValue", JavaKind::Int).asInt();
    case JavaKind::Bool: return value.asBool() ? 1 : 0;
    case JavaKind::Long: return Checked(value.asLong());
    case JavaKind::Double: {
      // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
      const double rounded = std::nearbyint(value.asDouble());  // to even, as the numeric conversion does
      // Written as a negated range test so that NaN, for which both comparisons are false, also
      // overflows instead of reaching the cast.
      if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
        Overflow();
      return static_cast<std::int32_t>(rounded);
    }
    case JavaKind::String: return ParseInt(*value.asString());
    default: throw std::invalid_argument("a proxy is not a number");
  }
}

}  // namespace tarn
