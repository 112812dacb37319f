#pragma once
// The base of the proxies through which the native ad SDK calls us: the dispatch of an incoming Java
// call to a handler by method name, and the argument coercions the handlers use. Incoming calls run
// on the Java caller's thread; the proxies neither re-post nor lock.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android/java_bridge.h"

namespace tarn {

// A Java interface proxy of ours with a log tag; an error inside a handled call is logged and the rest
// of that callback dropped, and nothing of ours reaches the Java side.
class AdNativeCallbackProxyBase : public platform::JavaProxy {
 public:
  // Logs "[tag] Invoke <method>", then HandleInvoke; absent for a handled call (the interface's methods
  // return nothing); an unhandled name goes to the facility's own dispatch with the arguments as
  // received. An error raised while handling is logged as "[tag] Invoke <method> failed: <error>" and
  // absent returned.
  platform::JavaValue Invoke(std::string_view methodName, const std::vector<platform::JavaValue>* args) final;

  // The object when the value is a Java object, else none.
  static platform::JavaObjectRef AsJavaObject(const platform::JavaValue& value);
  // Absent stays absent, a text is returned unchanged, any other value gives its text form.
  static std::optional<std::string> AsString(const platform::JavaValue& value);
  // Absent gives 0, an int its value, a Java object its intValue(); other values convert as numbers
  // do (a long out of range, a text that is no whole number or a proxy raise).
  static std::int32_t AsInt(const platform::JavaValue& value);

  const std::string& LogTag() const { return logTag; }

 protected:
  AdNativeCallbackProxyBase(std::string javaInterface, std::string logTag);

  // True when the name (compared exactly) is one of the interface's methods and was handled.
  virtual bool HandleInvoke(std::string_view methodName, const std::vector<platform::JavaValue>& args) = 0;

  // The argument at index; raises std::out_of_range when the call brought fewer.
  static const platform::JavaValue& Arg(const std::vector<platform::JavaValue>& args, std::size_t index);

  const std::string logTag;
};

}  // namespace tarn
