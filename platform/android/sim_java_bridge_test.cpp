/*
 * Tests the simulated Java bridge from the caller's side: overload choice, scripted answers and
 * exceptions, the current activity, scripted objects and proxies. The fixture defines several
 * overloads of one method whose bodies return their own signature as text, so the answer shows
 * which one ran. A parameterized suite covers argument matching, and the other tests check results
 * together with call records and counters.
 */
#include "platform/android/sim_java_bridge.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sdk/sdk_calls.h"
#include "testsupport/engine_fixture.h"

namespace platform {
namespace {

constexpr std::string_view kClass = "com.example.Api";
constexpr std::string_view kCallback = "com.example.Callback";

// Adds no methods of its own; the overload cases only look at the interface name it was built
// with.
struct TestProxy final : JavaProxy {
  explicit TestProxy(std::string iface = std::string(kCallback)) : JavaProxy(std::move(iface)) {}
};

class SimJavaBridgeTest : public testsupport::EngineTest {
 protected:
  SimJavaBridge& bridge = JavaBridge::Simulated();

  // Each overload answers its own name.
  void DefineOverloads() {
    using P = SimJavaBridge;
    // The inner lambda copies the name, since the body is stored in the bridge and runs long after
    // this call has returned.
    auto answer = [](std::string name) { return [name](std::span<const JavaValue>) { return JavaValue::String(name); }; };
    bridge.DefineStatic(kClass, "load", {P::Activity(), P::Text()}, JavaKind::String, answer("activity,text"));
    bridge.DefineStatic(kClass, "load", {P::Activity(), P::Text(), P::Int()}, JavaKind::String, answer("activity,text,int"));
    bridge.DefineStatic(kClass, "load", {P::Activity(), P::Text(), P::Bool()}, JavaKind::String, answer("activity,text,bool"));
    bridge.DefineStatic(kClass, "load", {P::Text(), P::Proxy(std::string(kCallback))}, JavaKind::String, answer("text,proxy"));
    bridge.DefineStatic(kClass, "load", {P::Activity(), P::Text(), P::Text(), P::Text()}, JavaKind::String,
                        answer("activity,text,text,text"));
  }

  // Opens a handle for one call and drops it on return. A null String comes back as "<null>",
  // which keeps it apart from an empty text.
  std::string Call(std::vector<JavaValue> args, JavaKind result = JavaKind::String) {
    auto cls = bridge.FindClass(kClass);
    JavaValue v = bridge.CallStatic(*cls, "load", result, args);
    return v.asString().value_or("<null>");
  }
};

struct OverloadCase {
  const char* name;
  // A function rather than a ready list, because the activity exists only once a test runs, while
  // the case table is built beforehand. Lambdas without captures convert to this pointer.
  std::vector<JavaValue> (*args)(const JavaObjectRef& activity);
  const char* chosen;  // nullptr: no such method
};

class SimJavaBridgeOverloadTest : public SimJavaBridgeTest, public ::testing::WithParamInterface<OverloadCase> {};

TEST_P(SimJavaBridgeOverloadTest, ChoosesTheOverloadByArgumentCountAndKind) {
  DefineOverloads();
  const OverloadCase& c = GetParam();
  const std::vector<JavaValue> args = c.args(bridge.currentActivity());
  if (c.chosen) {
    EXPECT_EQ(Call(args), c.chosen);
  } else {
    EXPECT_THROW(Call(args), AndroidJavaException);
    // A call that finds no overload must still leave one record, with the error under "threw" in
    // place of a result.
    const auto calls = SdkCalls::Of(SimJavaBridge::kSdk, "Api.load");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].args["threw"].get<std::string>().find("java.lang.NoSuchMethodError"), std::string::npos);
  }
}

JavaValue Act(const JavaObjectRef& a) { return JavaValue::Object(a); }
JavaValue T(const char* s) { return JavaValue::String(std::string(s)); }

// Each case isolates one matching rule. A Long fails because the three-argument overloads want an
// Int or a Bool last, and three texts fail for the same reason. Both typed and untyped nulls are
// accepted for references. The names become part of the test names, so they must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SimJavaBridgeOverloadTest,
    ::testing::Values(
        OverloadCase{"TwoArguments", [](const JavaObjectRef& a) { return std::vector{Act(a), T("x")}; }, "activity,text"},
        OverloadCase{"AnInt", [](const JavaObjectRef& a) { return std::vector{Act(a), T("x"), JavaValue::Int(3)}; },
                     "activity,text,int"},
        OverloadCase{"AFlag", [](const JavaObjectRef& a) { return std::vector{Act(a), T("x"), JavaValue::Bool(true)}; },
                     "activity,text,bool"},
        OverloadCase{"ALongFitsNoIntParameter",
                     [](const JavaObjectRef& a) { return std::vector{Act(a), T("x"), JavaValue::Long(3)}; }, nullptr},
        OverloadCase{"ANullStringIsAString",
                     [](const JavaObjectRef& a) { return std::vector{Act(a), JavaValue::String(std::nullopt)}; },
                     "activity,text"},
        OverloadCase{"AnUntypedNullFitsTheActivity", [](const JavaObjectRef&) { return std::vector{JavaValue(), T("x")}; },
                     "activity,text"},
        OverloadCase{"AProxyOfTheInterface",
                     [](const JavaObjectRef&) {
                       return std::vector{T("x"), JavaValue::Proxy(std::make_shared<TestProxy>())};
                     },
                     "text,proxy"},
        OverloadCase{"AProxyOfAnotherInterface",
                     [](const JavaObjectRef&) {
                       // Kind and count fit the text and proxy overload; only the interface name
                       // differs, and that alone must rule it out.
                       return std::vector{T("x"), JavaValue::Proxy(std::make_shared<TestProxy>("com.example.Other"))};
                     },
                     nullptr},
        OverloadCase{"AnObjectThatIsNoActivity",
                     [](const JavaObjectRef&) {
                       // An Object of the right kind whose class is neither the activity class nor
                       // a subtype of it, so InstanceOf refuses it.
                       return std::vector{JavaValue::Object(std::make_shared<ScriptedJavaObject>("java.lang.Object")),
                                          T("x")};
                     },
                     nullptr},
        OverloadCase{"FourArguments",
                     [](const JavaObjectRef& a) { return std::vector{Act(a), T("BANNER"), T("banner_1"), T("{}")}; },
                     "activity,text,text,text"},
        OverloadCase{"ThreeTexts", [](const JavaObjectRef& a) { return std::vector{Act(a), T("x"), T("y")}; }, nullptr},
        OverloadCase{"NoArguments", [](const JavaObjectRef&) { return std::vector<JavaValue>{}; }, nullptr}),
    [](const ::testing::TestParamInfo<OverloadCase>& info) { return std::string(info.param.name); });

TEST_F(SimJavaBridgeTest, TheResultKindIsPartOfTheSignature) {
  DefineOverloads();
  // The two arguments match an overload that returns String, so the Bool asked for is the only
  // reason this call fails.
  EXPECT_THROW(Call({Act(bridge.currentActivity()), T("x")}, JavaKind::Bool), AndroidJavaException);
  EXPECT_THROW(bridge.FindClass("com.example.Missing"), AndroidJavaException);
}

TEST_F(SimJavaBridgeTest, ScriptedAnswersAndThrowsReplaceTheBodyOfOneOverloadAndAreRecorded) {
  DefineOverloads();
  const JavaObjectRef a = bridge.currentActivity();
  // Limited to calls with 3 arguments, so the two-argument call after it still runs its own body.
  bridge.ScriptReturn(kClass, "load", 3, JavaValue::String("scripted"));
  EXPECT_EQ(Call({Act(a), T("x"), JavaValue::Int(1)}), "scripted");
  EXPECT_EQ(Call({Act(a), T("x")}), "activity,text");
  // A negative count matches calls of any length, the two-argument one below included.
  bridge.ScriptThrow(kClass, "load", -1, "java.lang.IllegalStateException: busy");
  try {
    Call({Act(a), T("{\"ids\":[\" a \"]}")});
    // Without this line the test would pass silently if the call returned normally.
    FAIL() << "no exception";
  } catch (const AndroidJavaException& e) {
    EXPECT_STREQ(e.what(), "java.lang.IllegalStateException: busy");
  }
  bridge.ClearScripts();
  EXPECT_EQ(Call({Act(a), T("x")}), "activity,text");

  const auto calls = SdkCalls::Of(SimJavaBridge::kSdk, "Api.load");
  // The scripted answer, the plain body, the scripted exception and the body again after clearing:
  // four calls, with the one that threw at index 2.
  ASSERT_EQ(calls.size(), 4u);
  // The activity is recorded by its identity, which holds a serial number, so the expected text is
  // built from the object at run time.
  EXPECT_EQ(calls[0].args["args"], nlohmann::json::parse(R"([{"object": ")" + a->identity() + R"("}, "x", 1])"));
  EXPECT_EQ(calls[0].args["result"], "scripted");
  // JSON bodies are recorded as the exact text passed.
  EXPECT_EQ(calls[2].args["args"][1], "{\"ids\":[\" a \"]}");
  EXPECT_EQ(calls[2].args["threw"], "java.lang.IllegalStateException: busy");
}

TEST_F(SimJavaBridgeTest, TheCurrentActivityIsCountedCanFailAndBeReplaced) {
  auto player = bridge.FindClass(kEnginePlayerClass);
  EXPECT_EQ(bridge.liveClassHandles(), 1);
  const JavaValue first = bridge.GetStatic(*player, kCurrentActivityField, JavaKind::Object);
  EXPECT_TRUE(first.asObject()->InstanceOf(kActivityClass));
  const JavaObjectRef replaced = bridge.ReplaceActivity();
  EXPECT_EQ(bridge.GetStatic(*player, kCurrentActivityField, JavaKind::Object).asObject(), replaced);
  // The first activity is still held here, so the two references are compared while both objects
  // are alive.
  EXPECT_NE(first.asObject(), replaced);
  bridge.SetActivityFails(true);
  EXPECT_THROW(bridge.GetStatic(*player, kCurrentActivityField, JavaKind::Object), AndroidJavaException);
  // Two successful reads and the one that threw.
  EXPECT_EQ(bridge.activityReads(), 3);
  // Releasing the last reference destroys the handle, which is what brings the live count back to
  // 0.
  player.reset();
  EXPECT_EQ(bridge.liveClassHandles(), 0);
}

TEST_F(SimJavaBridgeTest, ScriptedObjectsCountEveryCallAndThrowOrAnswerByKind) {
  ScriptedJavaObject ad("com.example.Ad");
  ad.Answer("getHeadline", JavaValue::String("Hi")).Answer("getMicros", JavaValue::Long(750)).Throw("getBody", "java.lang.RuntimeException: gone");
  // A plain null, with no kind of its own, which must come back as a null String when a String is
  // asked for.
  ad.Answer("getPrice", JavaValue());
  EXPECT_EQ(ad.Call("getHeadline", JavaKind::String).asString(), "Hi");
  EXPECT_EQ(ad.Call("getMicros", JavaKind::Long).asLong(), 750);
  // The answer is a Long, and asking for an Int is refused rather than converted; the call still
  // counts, hence 2 for getMicros below.
  EXPECT_THROW(ad.Call("getMicros", JavaKind::Int), AndroidJavaException);
  EXPECT_THROW(ad.Call("getBody", JavaKind::String), AndroidJavaException);
  EXPECT_THROW(ad.Call("getStore", JavaKind::String), AndroidJavaException);
  EXPECT_FALSE(ad.Call("getPrice", JavaKind::String).asString().has_value());
  EXPECT_EQ(ad.calls("getMicros"), 2);
  EXPECT_EQ(ad.calls("getBody"), 1);
  // One getHeadline, two getMicros and one each of getBody, getStore and getPrice make 6; three of
  // them threw.
  EXPECT_EQ(ad.totalCalls(), 6);
  EXPECT_EQ(BoxedInteger(42)->Call("intValue", JavaKind::Int).asInt(), 42);
}

// Dispatch is expected to turn whatever Invoke throws into the exception text of its outcome, so
// no C++ exception leaves it.
TEST_F(SimJavaBridgeTest, AnErrorInsideAProxyNeverReachesTheJavaSide) {
  struct Throwing final : JavaProxy {
    Throwing() : JavaProxy("com.example.Callback") {}
    JavaValue Invoke(std::string_view method, const std::vector<JavaValue>* args) override {
      if (method == "boom") throw std::logic_error("bad state");
      // An int does not derive from std::exception, so a handler for that type alone would let it
      // escape. It has no message either, so the test only asks that some exception text is
      // present.
      if (method == "odd") throw 7;
      // Other names go to the base class, which answers toString and reports unknown methods.
      return JavaProxy::Invoke(method, args);
    }
  } proxy;
  const JavaInvokeOutcome boom = proxy.Dispatch("boom", nullptr);
  EXPECT_EQ(boom.exception, "java.lang.RuntimeException: bad state");
  EXPECT_TRUE(proxy.Dispatch("odd", nullptr).exception.has_value());
  // The facility's own methods, and a method it does not know.
  EXPECT_EQ(proxy.Dispatch("toString", nullptr).result.asString(), "com.example.Callback proxy");
  const std::vector<JavaValue> none;
  EXPECT_NE(proxy.Dispatch("onUnknown", &none).exception->find("NoSuchMethodError"), std::string::npos);
}

}  // namespace
}  // namespace platform
