/*
 * Drives the simulated ad SDK through the static bridge calls and checks what comes back to a
 * registered proxy. A typical test configures a script, opens an alias with a recording proxy,
 * asks for a load or show, runs the pending callbacks out with Idle and then compares the names
 * taken from the proxy. Scripts must be in place before the request they are to shape, and a
 * request's callbacks are looked for only after Idle. The later tests cover destroyed aliases,
 * resets and refused scripts.
 */
#include "platform/android/sim_android_ads.h"

#include <gtest/gtest.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/android/sim_java_bridge.h"
#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace platform {
namespace {

// A proxy that writes down each call it receives as "method(arg kinds...)".
struct RecordingProxy final : JavaProxy {
  explicit RecordingProxy(std::string_view iface) : JavaProxy(std::string(iface)) {}
  // Stores the bare method name only. Callbacks come from the SDK's side while the test reads, so
  // the list is guarded by the mutex. A null args pointer leaves lastArgs as an earlier call set
  // it.
  JavaValue Invoke(std::string_view method, const std::vector<JavaValue>* args) override {
    std::lock_guard lock(mutex);
    calls.push_back(std::string(method));
    if (args) lastArgs = *args;
    return JavaValue();
  }
  // Hands over the names and leaves the list empty, so each check sees just the callbacks since
  // the previous Take. lastArgs is not cleared and can still be read afterwards.
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex);
    return std::exchange(calls, {});
  }
  std::mutex mutex;
  std::vector<std::string> calls;
  std::vector<JavaValue> lastArgs;
};

class SimAndroidAdsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override { Sdks::SetSynchronous(true); }

  // The class is looked up anew on each call, so no handle outlives a reset. The result kind has
  // to fit the method: flags are the default, while the adapter getter passes String and
  // setEnvironment passes Null.
  JavaValue Api(std::string_view method, std::vector<JavaValue> args, JavaKind result = JavaKind::Bool) {
    auto cls = JavaBridge::Current().FindClass(kAdsBridgeClass);
    return JavaBridge::Current().CallStatic(*cls, method, result, args);
  }
  JavaValue Activity() { return JavaValue::Object(JavaBridge::Simulated().currentActivity()); }
  static JavaValue T(std::string s) { return JavaValue::String(std::move(s)); }

  // Opens an alias of the format over the ids with a recording proxy.
  std::shared_ptr<RecordingProxy> Open(const std::string& type, const std::string& alias,
                                       const std::vector<std::string>& ids) {
    // autoReload is set, yet the simulation never reloads by itself, so the exact callback lists
    // in the tests hold.
    const std::string config = nlohmann::json{{"ids", ids}, {"autoReload", true}}.dump();
    EXPECT_TRUE(Api("create", {Activity(), T(type), T(alias), T(config)}).asBool());
    // The type must be one of the four formats named in this helper: the interface chosen here and
    // the setter chosen below have to belong together, and an unlisted type would pair the
    // full-screen interface with the collapsible setter.
    const std::string_view iface = type == "POPUP"      ? kPopupCallbackInterface
                                   : type == "BANNER"   ? kBannerCallbackInterface
                                   : type == "COLLAPSE" ? kCollapseCallbackInterface
                                                        : kFullscreenCallbackInterface;
    auto proxy = std::make_shared<RecordingProxy>(iface);
    // This setter takes only the alias and the proxy; the other three want the activity first,
    // hence the separate branch.
    if (type == "FULLSCREEN")
      EXPECT_TRUE(Api("setFullscreenNativeCallback", {T(alias), JavaValue::Proxy(proxy)}).asBool());
    else
      EXPECT_TRUE(Api(type == "POPUP"    ? "setPopupNativeCallback"
                      : type == "BANNER" ? "setBannerNativeCallback"
                                         : "setCollapseNativeCallback",
                      {Activity(), T(alias), JavaValue::Proxy(proxy)})
                      .asBool());
    return proxy;
  }
  // A failed assertion here leaves only this helper; the calling test carries on with its own
  // checks.
  void Idle() { ASSERT_TRUE(Sdks::RunUntilIdle(30)); }

  SimAndroidAds& ads = JavaBridge::SimulatedAds();
};

TEST_F(SimAndroidAdsTest, ALoadTriesTheIdsInOrderAndAnswersOnceWithTheFirstThatFills) {
  // Unit "a" fails with code 9 and "b" fills, so loading the alias has to pass over "a" and end
  // with b's ad.
  ads.Configure(nlohmann::json::parse(R"({"units": {"a": {"fill": false, "errorCode": 9}, "b": {"adSourceId": "src-b"}}})"));
  auto proxy = Open("FULLSCREEN", "fullscreen_1", {"a", "b"});
  EXPECT_TRUE(Api("preloadAll", {Activity(), T("fullscreen_1")}).asBool());
  // The answer is still pending here, since the default latency is 1.0 second.
  EXPECT_FALSE(ads.IsReady("fullscreen_1"));
  Idle();
  EXPECT_EQ(proxy->Take(), std::vector<std::string>{"onFSNALoaded"});
  EXPECT_EQ(proxy->lastArgs[0].asObject()->Call("getAdSourceId", JavaKind::String).asString(), "src-b");
  EXPECT_TRUE(Api("isReady", {T("fullscreen_1")}).asBool());
  EXPECT_EQ(Api("getLatestNativeMediationAdapter", {T("fullscreen_1")}, JavaKind::String).asString(),
            "com.lorvane.sim.SimAdapter");

  // Naming "a" limits the load to that id, so the filling "b" is not tried and the failure of "a"
  // becomes the answer. The message is the default one, as the unit overrides only the code.
  Api("preloadOne", {Activity(), T("fullscreen_1"), T("a")});
  Idle();
  EXPECT_EQ(proxy->Take(), std::vector<std::string>{"onFSNAFailedToLoad"});
  ASSERT_EQ(proxy->lastArgs.size(), 3u);
  EXPECT_EQ(proxy->lastArgs[0].asString(), "a");
  EXPECT_EQ(proxy->lastArgs[1].asInt(), 9);
  EXPECT_EQ(proxy->lastArgs[2].asString(), "No fill.");
  // Exactly one record shows that the first load kept its inner failure of "a" to itself.
  const auto calls = SdkCalls::Of(SimJavaBridge::kSdk, "callback:FullscreenNativeAdCallback.onFSNAFailedToLoad");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args["args"], nlohmann::json::parse(R"(["a", 9, "No fill."])"));
}

TEST_F(SimAndroidAdsTest, AShowRaisesItsEventsInTheScriptedOrderWithTheRevenue) {
  // The steps are listed out of order on purpose: sorted by "after" they run displayed 0.1, paid
  // 0.5, clicked 0.5, closed 2. Paid comes before clicked because it is listed first in the tie.
  ads.Configure(nlohmann::json::parse(R"({"default": {"revenueMicros": 750, "currencyCode": "EUR",
      "show": [{"event": "closed", "after": 2}, {"event": "paid", "after": 0.5}, {"event": "displayed", "after": 0.1},
               {"event": "clicked", "after": 0.5}]}})"));
  auto proxy = Open("FULLSCREEN", "fullscreen_1", {"u"});
  Api("preloadAll", {Activity(), T("fullscreen_1")});
  Idle();
  // Discards the loaded callback so that the next Take holds the show's events alone.
  proxy->Take();
  EXPECT_TRUE(Api("show", {Activity(), T("fullscreen_1"), T(R"({"mode":"SINGLE"})")}).asBool());
  EXPECT_FALSE(ads.IsReady("fullscreen_1"));  // a full-screen show takes the ad
  Idle();
  EXPECT_EQ(proxy->Take(), (std::vector<std::string>{"onFSNADisplayed", "onFSNAPaidImpression", "onFSNAClicked",
                                                     "onFSNAClosed"}));
  const auto paid = SdkCalls::Of(SimJavaBridge::kSdk, "callback:FullscreenNativeAdCallback.onFSNAPaidImpression");
  ASSERT_EQ(paid.size(), 1u);
  // A second show with nothing ready is taken and answered with nothing.
  EXPECT_FALSE(Api("show", {Activity(), T("fullscreen_1"), T("{}")}).asBool());
  Idle();
  EXPECT_TRUE(proxy->Take().empty());
}

TEST_F(SimAndroidAdsTest, RevenueObjectsCarryWholeMicrosAndTheCurrency) {
  // No alias or load is needed, as the paid info is built from the unit's script; "u" is not
  // listed, so the default applies. 1234567 micros are 1.234567 VND, a value that would show any
  // rounding.
  ads.Configure(nlohmann::json::parse(R"({"default": {"revenueMicros": 1234567, "currencyCode": "VND"}})"));
  const JavaObjectRef paid = ads.MakePaidInfo("u");
  EXPECT_EQ(paid->Call("getRevenueMicros", JavaKind::Long).asLong(), 1234567);
  EXPECT_EQ(paid->Call("getCurrencyCode", JavaKind::String).asString(), "VND");
}

TEST_F(SimAndroidAdsTest, SilentDropsAndSilentLoadsAnswerNothing) {
  ads.Configure(nlohmann::json::parse(R"({"units": {"drop": {"dropShows": 1}, "mute": {"silentLoads": true},
                                                    "empty": {"show": []}}})"));
  auto dropping = Open("POPUP", "popup_1", {"drop"});
  auto muted = Open("POPUP", "popup_2", {"mute"});
  auto empty = Open("POPUP", "popup_3", {"empty"});
  for (const char* alias : {"popup_1", "popup_2", "popup_3"}) Api("preloadAll", {Activity(), T(alias)});
  Idle();
  EXPECT_EQ(dropping->Take(), std::vector<std::string>{"onONAPopupLoaded"});
  EXPECT_TRUE(muted->Take().empty());
  EXPECT_EQ(empty->Take(), std::vector<std::string>{"onONAPopupLoaded"});

  // Both shows are accepted and return true although nothing will be raised: popup_1 uses up its
  // one dropped show and popup_3 has an empty event list.
  EXPECT_TRUE(Api("show", {Activity(), T("popup_1"), T("{}")}).asBool());
  EXPECT_TRUE(Api("show", {Activity(), T("popup_3"), T("{}")}).asBool());
  Idle();
  EXPECT_TRUE(dropping->Take().empty());
  EXPECT_TRUE(empty->Take().empty());
  // A view keeps its ad: the next show of the pop-up is not dropped.
  EXPECT_TRUE(Api("show", {Activity(), T("popup_1"), T("{}")}).asBool());
  Idle();
  EXPECT_EQ(dropping->Take(), (std::vector<std::string>{"onONAPopupDisplayed", "onONAPopupPaidImpression"}));
  // The default pop-up sequence ends with paid and has no closed event, so closed comes only from
  // this call.
  Api("closePopup", {T("popup_1")});
  Idle();
  EXPECT_EQ(dropping->Take(), std::vector<std::string>{"onONAPopupClosed"});
}

TEST_F(SimAndroidAdsTest, ScriptedCallsAndDestroyedAliases) {
  // The first entry gives no "args" and so answers every overload of create; the second applies
  // only to the preloadAll that takes two arguments.
  ads.Configure(nlohmann::json::parse(R"({"calls": [{"method": "create", "returns": false},
                                                     {"method": "preloadAll", "args": 2, "throws": "java.lang.IllegalStateException: not started"}]})"));
  EXPECT_FALSE(Api("create", {Activity(), T("BANNER"), T("banner_1"), T("{}")}).asBool());
  EXPECT_THROW(Api("preloadAll", {Activity(), T("banner_1")}), AndroidJavaException);
  // Needed before Open, whose own create call would otherwise still get the scripted false and
  // fail its expectation.
  JavaBridge::Simulated().ClearScripts();
  auto proxy = Open("BANNER", "banner_1", {"u"});
  Api("preloadAll", {Activity(), T("banner_1")});
  // Destroyed before the 1.0 second latency has passed, so the load's answer falls due with no
  // alias to receive it.
  EXPECT_TRUE(Api("destroy", {T("banner_1")}).asBool());
  Idle();
  EXPECT_TRUE(proxy->Take().empty());  // the answer of a destroyed alias is dropped
  EXPECT_FALSE(Api("isReady", {T("banner_1")}).asBool());
  EXPECT_TRUE(ads.aliases().empty());
  // A call without an activity throws as the SDK would.
  EXPECT_THROW(Api("preloadAll", {JavaValue(), T("banner_1")}), AndroidJavaException);
  Api("setEnvironment", {T("staging")}, JavaKind::Null);
  EXPECT_EQ(ads.environment(), "staging");
}

// The answers of a load and of a show due after the alias was destroyed and created again go to the
// proxy the alias had when they were asked, never to the new one.
TEST_F(SimAndroidAdsTest, LateCallbacksReachTheProxyOfTheirRequest) {
  ads.Configure(nlohmann::json::parse(R"({"units": {"late": {"lateCallbacks": true, "latency": 1.0,
                                           "show": [{"event": "displayed", "after": 1.0}]}}})"));
  auto first = Open("BANNER", "banner_1", {"late"});
  Api("preloadAll", {Activity(), T("banner_1")});
  // The load is still unanswered here, and the same alias name is then opened again with another
  // proxy.
  EXPECT_TRUE(Api("destroy", {T("banner_1")}).asBool());
  auto second = Open("BANNER", "banner_1", {"late"});
  Idle();
  EXPECT_EQ(first->Take(), (std::vector<std::string>{"onBNNALoaded"}));
  EXPECT_TRUE(second->Take().empty());
  EXPECT_FALSE(Api("isReady", {T("banner_1")}).asBool()) << "the late ad is not the new alias's";

  // The new alias needs a load of its own before it can show, because the late ad went to the
  // first proxy without making this alias ready.
  Api("preloadAll", {Activity(), T("banner_1")});
  Idle();
  EXPECT_EQ(second->Take(), (std::vector<std::string>{"onBNNALoaded"}));
  EXPECT_TRUE(Api("show", {Activity(), T("banner_1"), T("{}")}).asBool());
  EXPECT_TRUE(Api("destroy", {T("banner_1")}).asBool());
  Idle();
  EXPECT_EQ(second->Take(), (std::vector<std::string>{"onBNNADisplayed"}));
}

TEST_F(SimAndroidAdsTest, TheScenarioSectionReachesTheSimulationAndAResetForgetsIt) {
  Sdks::Configure(nlohmann::json::parse(R"({"android_ads": {"units": {"u": {"fill": false, "errorCode": 2}}}})"));
  EXPECT_FALSE(ads.script().ForUnit("u").fill);
  EXPECT_EQ(ads.script().ForUnit("u").errorCode, 2);
  EXPECT_TRUE(ads.script().ForUnit("v").fill);
  engine::Statics::ResetAll();
  // The simulation is fetched again after the reset rather than read through the fixture's
  // reference.
  EXPECT_TRUE(JavaBridge::SimulatedAds().script().units.empty());
  // The bridge class is there again after the reset.
  EXPECT_NO_THROW(JavaBridge::Current().FindClass(kAdsBridgeClass));
}

TEST_F(SimAndroidAdsTest, BadScriptsAreRefusedWithTheirPath) {
  // Each text is valid JSON that breaks one rule: a number for a flag, an unknown event name, a
  // fractional micros value, a call with neither "returns" nor "throws", an unknown unit key and
  // an unknown section key.
  const char* bad[] = {R"({"default": {"fill": 1}})", R"({"default": {"show": [{"event": "rewarded"}]}})",
                       R"({"default": {"revenueMicros": 1.5}})", R"({"calls": [{"method": "show"}]})",
                       R"({"units": {"a": {"colour": "red"}}})", R"({"defaults": {}})"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ads.Configure(nlohmann::json::parse(text)), ScriptError);
  }
  try {
    ads.Configure(nlohmann::json::parse(R"({"units": {"a": {"latency": -1}}})"));
    FAIL();
  } catch (const ScriptError& e) {
    // The message has to lead the script's writer to the unit holding the negative latency.
    EXPECT_NE(std::string(e.what()).find("android_ads.units.a"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace platform
