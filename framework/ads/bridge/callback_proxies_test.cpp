/*
 * Calls the Java callback proxies by hand and checks what comes out on the C++ side. The tests
 * build scripted Java objects with NativeAd and Paid, subscribe handlers to a proxy's events, then
 * send a Java method name and arguments through Dispatch. The outcome, the records the handlers
 * got, the captured log and the getter counts of the scripted objects show how far a call went.
 * Subscription comes before the dispatch whose event is checked, since a raise reaches just the
 * handlers present at that moment.
 */
#include "framework/ads/bridge/callback_proxies.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/android/sim_java_bridge.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using platform::JavaKind;
using platform::JavaValue;
using platform::ScriptedJavaObject;

// The text getters answer their own name without "get", so "getHeadline" gives "Headline" and a
// field filled from the wrong getter shows up as a mismatch. The source id is the one value a test
// can choose.
std::shared_ptr<ScriptedJavaObject> NativeAd(const std::string& source = "S1") {
  auto ad = std::make_shared<ScriptedJavaObject>("com.lorvane.aar.model.AdInfo");
  for (const char* getter : {"getAdUnitId", "getHeadline", "getBody", "getCallToAction", "getAdvertiser", "getStore",
                             "getPrice", "getMediationAdapter", "getResponseId", "getAdSource"})
    ad->Answer(getter, JavaValue::String(std::string(getter).substr(3)));
  ad->Answer("getAdSourceId", JavaValue::String(source));
  return ad;
}

// Scripts six getters: the revenue and currency come from the caller, the other four answer their
// own names. The getter count checked further down relies on that total.
std::shared_ptr<ScriptedJavaObject> Paid(std::int64_t micros, const std::string& currency) {
  auto paid = std::make_shared<ScriptedJavaObject>("com.lorvane.aar.model.PaidInfo");
  paid->Answer("getRevenueMicros", JavaValue::Long(micros)).Answer("getCurrencyCode", JavaValue::String(currency));
  for (const char* getter : {"getAdUnitId", "getMediationAdapter", "getAdSource", "getResponseId"})
    paid->Answer(getter, JavaValue::String(std::string(getter).substr(3)));
  return paid;
}

JavaValue Obj(const platform::JavaObjectRef& o) { return JavaValue::Object(o); }

class CallbackProxiesTest : public testsupport::EngineTest {
 protected:
  // Takes the arguments by value so that a braced list written at the call stays alive until
  // Dispatch, which gets a pointer to it, has returned.
  static platform::JavaInvokeOutcome Call(platform::JavaProxy& proxy, std::string_view method,
                                          std::vector<JavaValue> args) {
    return proxy.Dispatch(method, &args);
  }
  std::vector<std::string> Errors() const { return log.Messages(engine::LogType::Error); }
};

TEST_F(CallbackProxiesTest, ACallWithTooFewArgumentsIsLoggedDroppedAndTheProxyStaysUsable) {
  auto proxy = std::make_shared<BNNACallback>();
  std::vector<std::string> seen;
  proxy->OnBNNAPaidImpression.Add([&](const NativeAdInfo&, const NativeAdPaidInfo& p) {
    seen.push_back("paid " + std::to_string(p.revenueMicros) + " " + p.currencyCode.value_or("?"));
  });
  // The paid event needs an ad and a paid record, and here the second is absent. The handler must
  // not run with half its data, so seen stays empty and one error is logged.
  const auto outcome = Call(*proxy, "onBNNAPaidImpression", {Obj(NativeAd())});
  EXPECT_FALSE(outcome.exception) << "nothing reaches the Java side";
  EXPECT_TRUE(outcome.result.isNull());
  EXPECT_TRUE(seen.empty());
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_TRUE(Errors()[0].starts_with("[BNNACallback] Invoke onBNNAPaidImpression failed: ")) << Errors()[0];

  // Goes to the same proxy with the same subscription, which shows that the dropped call left the
  // handlers in place.
  Call(*proxy, "onBNNAPaidImpression", {Obj(NativeAd()), Obj(Paid(750, "USD"))});
  EXPECT_EQ(seen, std::vector<std::string>{"paid 750 USD"});
  EXPECT_TRUE(log.Contains("[BNNACallback] Invoke onBNNAPaidImpression"));
  EXPECT_TRUE(log.Contains("[BNNACallback] onBNNAPaidImpression"));
}

TEST_F(CallbackProxiesTest, AFailingGetterOrHandlerEndsThatCallbackOnly) {
  auto proxy = std::make_shared<InterstitialCallback>();
  std::vector<std::string> seen;
  // Records first and throws afterwards, so "closed" appears in seen while the exception still
  // ends the dispatch. The compatibility event is raised after this one, hence "compat closed"
  // never appears.
  proxy->OnInterstitialClosed.Add([&](const InterstitialInfo&) {
    seen.push_back("closed");
    throw std::runtime_error("handler broke");
  });
  proxy->OnAdFullScreenContentClosed.Add([&] { seen.push_back("compat closed"); });
  proxy->OnInterstitialOpened.Add([&](const InterstitialInfo&) { seen.push_back("opened"); });
  proxy->OnAdFullScreenContentOpened.Add([&] { seen.push_back("compat opened"); });

  Call(*proxy, "onInterstitialClosed", {Obj(NativeAd())});
  auto broken = NativeAd();
  // Fails while the record is being built, before a handler can run. The first
  // "onInterstitialOpened" therefore adds nothing to seen, and both opened entries come from the
  // intact object sent next.
  broken->Throw("getResponseId", "java.lang.IllegalStateException: released");
  Call(*proxy, "onInterstitialOpened", {Obj(broken)});
  Call(*proxy, "onInterstitialOpened", {Obj(NativeAd())});
  EXPECT_EQ(seen, (std::vector<std::string>{"closed", "opened", "compat opened"}));
  ASSERT_EQ(Errors().size(), 2u);
  EXPECT_EQ(Errors()[0], "[InterstitialCallback] Invoke onInterstitialClosed failed: handler broke");
  EXPECT_EQ(Errors()[1], "[InterstitialCallback] Invoke onInterstitialOpened failed: java.lang.IllegalStateException: released");
}

TEST_F(CallbackProxiesTest, RecordsAreReadOnlyForListenedEventsButTheInterstitialPaidRecordAlways) {
  auto banner = std::make_shared<BNNACallback>();
  auto ad = NativeAd();
  // Nobody listens to OnBNNALoaded, so no record is built and not one getter crosses the bridge.
  Call(*banner, "onBNNALoaded", {Obj(ad)});
  EXPECT_EQ(ad->totalCalls(), 0);

  auto interstitial = std::make_shared<InterstitialCallback>();
  std::vector<platform::AdValue> values;
  // Listens to the compatibility event alone. It needs the amount and currency but no ad details,
  // so the paid object is read and the ad object is left untouched.
  interstitial->OnAdPaid.Add([&](const platform::AdValue& v) { values.push_back(v); });
  auto paid = Paid(1234, "EUR");
  Call(*interstitial, "onInterstitialPaidImpression", {Obj(ad), Obj(paid)});
  EXPECT_EQ(ad->totalCalls(), 0);
  // Two revenue getters and four text getters make six, so the whole paid record is read even
  // though the handler receives just the amount, precision and currency.
  EXPECT_EQ(paid->totalCalls(), 6);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].Value, 1234);
  EXPECT_EQ(values[0].Precision, platform::AdValuePrecision::Precise);
  EXPECT_EQ(values[0].CurrencyCode, "EUR");

  InterstitialPaidInfo seen;
  interstitial->OnInterstitialPaidImpression.Add([&](const InterstitialInfo& info, const InterstitialPaidInfo& p) {
    EXPECT_EQ(info.adSource, "AdSource");
    seen = p;
  });
  // Now both paid events have a listener. The OnAdPaid handler is still subscribed and appends
  // values[1], which must agree with the record that the interstitial's own event delivers.
  Call(*interstitial, "onInterstitialPaidImpression", {Obj(ad), Obj(paid)});
  EXPECT_EQ(seen.revenueMicros, values[1].Value);
  EXPECT_EQ(seen.currencyCode, values[1].CurrencyCode);
  // The count runs over the whole test: it was 0 after the first dispatch, so all four reads
  // belong to the second one, where a handler wanted the ad record.
  EXPECT_EQ(ad->totalCalls(), 4);
}

TEST_F(CallbackProxiesTest, RecordsReadEachFieldFromItsOwnGetter) {
  // "S9" differs from the helper's default "S1", so the source id is proved to come from this
  // object.
  const NativeAdInfo info = NativeAdInfo::FromJava(NativeAd("S9"));
  const std::vector<std::optional<std::string>> fields{info.adUnitId,  info.headline,         info.body,
                                                       info.callToAction, info.advertiser,    info.store,
                                                       info.price,     info.mediationAdapter, info.responseId,
                                                       info.adSource,  info.adSourceId};
  const std::vector<std::optional<std::string>> expected{"AdUnitId", "Headline", "Body", "CallToAction", "Advertiser",
                                                         "Store", "Price", "MediationAdapter", "ResponseId",
                                                         "AdSource", "S9"};
  EXPECT_EQ(fields, expected);
  EXPECT_FALSE(info.revenueMicros || info.currencyCode || info.precisionType) << "the bridge never fills these";
  const InterstitialPaidInfo paid = InterstitialPaidInfo::FromJava(Paid(42, "JPY"));
  // The fields are given by position: unit, amount, currency, adapter, source, response id. All
  // the texts differ, so two swapped fields would break the equality.
  EXPECT_EQ(paid, (InterstitialPaidInfo{"AdUnitId", 42, "JPY", "MediationAdapter", "AdSource", "ResponseId"}));
  // A negative amount passes through unchanged; the record does not clamp it to zero.
  EXPECT_EQ(NativeAdPaidInfo::FromJava(Paid(-1, "USD")), (NativeAdPaidInfo{-1, "USD"}));
  // A null Java object gives a default record instead of an exception.
  EXPECT_EQ(NativeAdPaidInfo::FromJava(nullptr), NativeAdPaidInfo{});
}

TEST_F(CallbackProxiesTest, NullAndOddArgumentsAreCoerced) {
  auto popup = std::make_shared<ONAPopupCallback>();
  std::vector<NativeAdInfo> loaded;
  popup->OnONAPopupLoaded.Add([&](const NativeAdInfo& info) { loaded.push_back(info); });
  // Neither a null object nor a plain string can be read as an ad, yet both calls still raise the
  // event, with an empty record. A handler has to cope with every field being absent.
  Call(*popup, "onONAPopupLoaded", {JavaValue::Object(nullptr)});
  Call(*popup, "onONAPopupLoaded", {JavaValue::String("not an object")});
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0], NativeAdInfo{});
  EXPECT_EQ(loaded[1], NativeAdInfo{});

  std::vector<std::string> failures;
  popup->OnONAPopupFailedToLoad.Add(
      [&](const std::optional<std::string>& unit, std::int32_t code, const std::optional<std::string>& message) {
        failures.push_back(unit.value_or("<null>") + "/" + std::to_string(code) + "/" + message.value_or("<null>"));
      });
  // The boxed 3 is unboxed to the code 3, and the null message reaches the handler as an absent
  // value, not as an empty string.
  Call(*popup, "onONAPopupFailedToLoad", {JavaValue::String("u"), JavaValue::Object(platform::BoxedInteger(3)), JavaValue()});
  // A null unit stays absent, a null code becomes 0, and the integer 12 in the message position
  // becomes the text "12".
  Call(*popup, "onONAPopupFailedToLoad", {JavaValue(), JavaValue(), JavaValue::Int(12)});
  // The code may also arrive as text: " 7 " is read as 7 despite the spaces around it.
  Call(*popup, "onONAPopupFailedToLoad", {JavaValue::String("u"), JavaValue::String(" 7 "), JavaValue::String("m")});
  EXPECT_EQ(failures, (std::vector<std::string>{"u/3/<null>", "<null>/0/12", "u/7/m"}));
  EXPECT_TRUE(log.Contains("[ONAPopupCallback] onONAPopupFailedToLoad u 3 "));

  // 2.5 must not become 3. The value does not tell truncation from rounding half to even, as both
  // give 2.
  EXPECT_EQ(AdNativeCallbackProxyBase::AsInt(JavaValue::Double(2.5)), 2);
  EXPECT_EQ(AdNativeCallbackProxyBase::AsInt(JavaValue::Bool(true)), 1);
  // 2 to the power 40 does not fit 32 bits. Its low 32 bits are all zero, so a plain narrowing
  // cast would quietly turn it into code 0; the conversion throws instead.
  EXPECT_THROW(AdNativeCallbackProxyBase::AsInt(JavaValue::Long(1LL << 40)), std::overflow_error);
  EXPECT_THROW(AdNativeCallbackProxyBase::AsInt(JavaValue::String("seven")), std::invalid_argument);
  // Booleans become text with a capital letter, "False" rather than "false".
  EXPECT_EQ(AdNativeCallbackProxyBase::AsString(JavaValue::Bool(false)), "False");
  EXPECT_EQ(AdNativeCallbackProxyBase::AsString(JavaValue::Int(-4)), "-4");
}

TEST_F(CallbackProxiesTest, DisplayableTakesNoArgumentsAndUnknownNamesGoToTheDefaultDispatch) {
  auto fs = std::make_shared<FSNACallback>();
  int displayable = 0;
  fs->OnFSNADisplayable.Add([&] { ++displayable; });
  // Surplus arguments are ignored for a callback that takes none, and the next call shows that a
  // null argument list works as well. Together they bring the counter to 2.
  Call(*fs, "onFSNADisplayable", {JavaValue::String("extra"), JavaValue::Int(1)});
  EXPECT_EQ(fs->Dispatch("onFSNADisplayable", nullptr).exception, std::nullopt);
  EXPECT_EQ(displayable, 2);
  // A name that is no callback falls through to the default dispatch, which answers toString with
  // the Java interface name followed by "proxy".
  EXPECT_EQ(Call(*fs, "toString", {}).result.asString(),
            "com.lorvane.aar.features.fullscreen.FullscreenNativeAdCallback proxy");
  // An unknown method comes back as an exception inside the outcome; Dispatch itself does not
  // throw into the C++ caller.
  EXPECT_TRUE(Call(*fs, "onFSNAExpanded", {}).exception.has_value());
  // Only the collapsible has the close-button callback.
  EXPECT_TRUE(Call(*fs, "onFSNAClickCloseButton", {Obj(NativeAd())}).exception.has_value());
  auto collapse = std::make_shared<ONACollapseReloadByTimeClickCallback>();
  int closes = 0;
  collapse->OnONACollapseReloadClickCloseButton.Add([&](const NativeAdInfo&) { ++closes; });
  // The Java method name lacks the "Reload" that the C++ event name has. Dispatch matches the Java
  // name, so this call raises the event and the next one, spelled like the event, does not.
  Call(*collapse, "onONACollapseClickCloseButton", {Obj(NativeAd())});
  Call(*collapse, "onONACollapseReloadClickCloseButton", {Obj(NativeAd())});  // not a method of the interface
  EXPECT_EQ(closes, 1);
  // The log tag is shorter than the class name: it has no "ByTimeClick".
  EXPECT_TRUE(log.Contains("[ONACollapseReloadCallback] onONACollapseClickCloseButton"));
}

// One failed load: unit and message are what Java sends, domain and text are what the error must
// then report. The name becomes part of the test name, so it may hold only letters, digits and
// underscores.
struct DomainCase {
  const char* name;
  std::optional<std::string> unit;
  std::optional<std::string> message;
  const char* domain;
  const char* text;
};

class InterstitialFailureTest : public CallbackProxiesTest, public ::testing::WithParamInterface<DomainCase> {};

TEST_P(InterstitialFailureTest, OneLoadErrorServesBothCompatibilityEvents) {
  auto proxy = std::make_shared<InterstitialCallback>();
  std::vector<std::string> order;
  // Holds the address of the error that the load event received. It is compared during the same
  // dispatch and not dereferenced.
  const platform::LoadAdError* first = nullptr;
  proxy->OnInterstitialFailedToLoad.Add(
      [&](const std::optional<std::string>&, std::int32_t, const std::optional<std::string>&) { order.push_back("own"); });
  proxy->OnAdLoadFailedCompat.Add([&](const platform::LoadAdError& e) {
    order.push_back("load " + e.GetDomain() + " " + std::to_string(e.GetCode()) + " '" + e.GetMessage() + "'");
    first = &e;
  });
  // Compares addresses, not contents, so an equal copy would count as "another object".
  proxy->OnAdFullScreenContentFailed.Add([&](const platform::AdError& e) {
    order.push_back(&e == first ? "same object" : "another object");
  });
  const DomainCase& c = GetParam();
  Call(*proxy, "onInterstitialFailedToLoad", {JavaValue::String(c.unit), JavaValue::Int(3), JavaValue::String(c.message)});
  // Also fixes the order: the interstitial's own event, then the load failure, then the
  // full-screen failure.
  EXPECT_EQ(order, (std::vector<std::string>{"own", std::string("load ") + c.domain + " 3 '" + c.text + "'", "same object"}));
}

// A usable unit id becomes the error's domain, as with "unit-1". An empty, blank or absent one
// falls back to "android_interstitial", and an absent message becomes the empty string.
INSTANTIATE_TEST_SUITE_P(
    Domains, InterstitialFailureTest,
    ::testing::Values(DomainCase{"UnitId", "unit-1", "No fill.", "unit-1", "No fill."},
                      DomainCase{"EmptyUnit", "", "No fill.", "android_interstitial", "No fill."},
                      DomainCase{"BlankUnit", "  ", "x", "android_interstitial", "x"},
                      DomainCase{"AbsentUnitAndMessage", std::nullopt, std::nullopt, "android_interstitial", ""}),
    [](const ::testing::TestParamInfo<DomainCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarn
