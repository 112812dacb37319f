/*
 * Routes Java ad callbacks, which arrive as a method name and an argument list, to typed C++
 * events. HandleInvoke strips the proxy's prefix, matches the remaining suffix and calls the
 * handler for it, which logs, reads the records and raises the event. The shared template does
 * this for all five proxies, which differ in interface name, log tag, prefix and close button. The
 * interstitial proxy also overrides the hooks that run after an event, and the paid handler, to
 * raise a second set of AdMob-shaped events.
 */
#include "framework/ads/bridge/callback_proxies.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/text/format.h"
#include "engine/text/strings.h"

namespace tarn {

namespace {

using platform::JavaObjectRef;

// Each number must equal both the entry's position here and the value in enum Suffix: HandleInvoke
// casts it to the enum, and SuffixName uses the enum value as an index into this table.
constexpr std::pair<std::string_view, int> kInfoSuffixes[] = {
    {"Loaded", 0}, {"Displayed", 1}, {"Opened", 2}, {"Closed", 3}, {"ClickCloseButton", 4}, {"Clicked", 5}};

std::string_view SuffixName(int suffix) { return kInfoSuffixes[suffix].first; }

std::string OrEmpty(const std::optional<std::string>& text) { return text.value_or(std::string()); }

bool IsBlank(const std::optional<std::string>& text) { return !text || engine::text::IsNullOrWhiteSpace(*text); }

}  // namespace

template <class Info, class Paid>
PrefixedCallbackProxy<Info, Paid>::PrefixedCallbackProxy(std::string javaInterface, std::string logTag,
                                                         std::string methodPrefix, bool hasCloseButton)
    : AdNativeCallbackProxyBase(std::move(javaInterface), std::move(logTag)),
      methodPrefix(std::move(methodPrefix)),
      hasCloseButton(hasCloseButton) {}

template <class Info, class Paid>
bool PrefixedCallbackProxy<Info, Paid>::HandleInvoke(std::string_view methodName,
                                                     const std::vector<platform::JavaValue>& args) {
  // For prefix "onBNNA", "onBNNAClosed" leaves "Closed", which the table maps to 3,
  // Suffix::Closed. A false result tells the caller that the name was not handled.
  if (!methodName.starts_with(methodPrefix)) return false;
  const std::string_view suffix = methodName.substr(methodPrefix.size());
  for (const auto& [name, index] : kInfoSuffixes) {
    if (suffix != name) continue;
    const auto s = static_cast<Suffix>(index);
    // The suffix is in the shared table, so proxies whose interface lacks this method must turn it
    // down here.
    if (s == Suffix::ClickCloseButton && !hasCloseButton) return false;
    HandleInfo(s, AsJavaObject(Arg(args, 0)));
    return true;
  }
  // Java passes unit id, code and message at positions 0, 1 and 2. All three are converted before
  // the handler runs.
  if (suffix == "FailedToLoad") {
    const std::optional<std::string> adUnit = AsString(Arg(args, 0));
    const std::optional<std::string> error = AsString(Arg(args, 2));
    const std::int32_t code = AsInt(Arg(args, 1));
    HandleFailedToLoad(adUnit, code, error);
    return true;
  }
  if (suffix == "PaidImpression") {
    HandlePaidImpression(AsJavaObject(Arg(args, 0)), AsJavaObject(Arg(args, 1)));
    return true;
  }
  if (suffix == "Displayable") {
    HandleDisplayable();
    return true;
  }
  return false;
}

template <class Info, class Paid>
void PrefixedCallbackProxy<Info, Paid>::LogMethod(std::string_view suffix) const {
  engine::Debug::Log([&] { return "[" + logTag + "] " + methodPrefix + std::string(suffix); });
}

template <class Info, class Paid>
typename PrefixedCallbackProxy<Info, Paid>::InfoEvent& PrefixedCallbackProxy<Info, Paid>::EventOf(Suffix suffix) {
  switch (suffix) {
    case Suffix::Loaded: return loaded;
    case Suffix::Displayed: return displayed;
    case Suffix::Opened: return opened;
    case Suffix::Closed: return closed;
    case Suffix::ClickCloseButton: return clickCloseButton;
    // Clicked leaves the switch for the final return, so the function returns a reference on every
    // path.
    case Suffix::Clicked: break;
  }
  return clicked;
}

template <class Info, class Paid>
void PrefixedCallbackProxy<Info, Paid>::HandleInfo(Suffix suffix, const JavaObjectRef& ad) {
  LogMethod(SuffixName(static_cast<int>(suffix)));
  InfoEvent& event = EventOf(suffix);
  if (event.HasListeners()) event.Invoke(Info::FromJava(ad));
  // Runs outside the listener check: a closed interstitial raises OnAdFullScreenContentClosed even
  // when nobody listens to its own closed event. If reading the record throws, this step is
  // skipped.
  AfterInfo(suffix);
}

template <class Info, class Paid>
void PrefixedCallbackProxy<Info, Paid>::HandleFailedToLoad(const std::optional<std::string>& adUnit,
                                                           std::int32_t errorCode,
                                                           const std::optional<std::string>& error) {
  engine::Debug::Log([&] {
    return engine::text::Format("[{0}] {1}FailedToLoad {2} {3} {4}", logTag, methodPrefix, OrEmpty(adUnit), errorCode,
                                OrEmpty(error));
  });
  // Needs no listener check, because the values are already converted and no Java object has to be
  // read.
  failedToLoad.Invoke(adUnit, errorCode, error);
  AfterFailedToLoad(adUnit, errorCode, error);
}

template <class Info, class Paid>
void PrefixedCallbackProxy<Info, Paid>::HandlePaidImpression(const JavaObjectRef& ad, const JavaObjectRef& paidInfo) {
  LogMethod("PaidImpression");
  if (!paidImpression.HasListeners()) return;
  // Read into a local first so that the ad's getters run before the paid record's; C++ leaves the
  // order of evaluating call arguments open.
  const Info info = Info::FromJava(ad);
  paidImpression.Invoke(info, Paid::FromJava(paidInfo));
}

template <class Info, class Paid>
void PrefixedCallbackProxy<Info, Paid>::HandleDisplayable() {
  LogMethod("Displayable");
  displayable.Invoke();
}

// The header declares these two instantiations extern and the member bodies are in this file, so
// they must be instantiated here or the proxies would not link. A new pair of record types needs a
// line in both places.
template class PrefixedCallbackProxy<InterstitialInfo, InterstitialPaidInfo>;
template class PrefixedCallbackProxy<NativeAdInfo, NativeAdPaidInfo>;

// ---- Interstitial ----

InterstitialCallback::InterstitialAdErrorClient::InterstitialAdErrorClient(std::int32_t code,
                                                                           const std::optional<std::string>& message,
                                                                           const std::optional<std::string>& domain)
    : code(code), message(OrEmpty(message)), domain(IsBlank(domain) ? std::string("android_interstitial") : *domain) {}

// LoadAdError is given the domain before the message, while this client's constructor takes the
// message first. Both are strings, so a swap would compile unnoticed.
platform::LoadAdError InterstitialCallback::InterstitialLoadAdErrorClient::ToLoadAdError() const {
  return platform::LoadAdError(GetCode(), GetDomain(), GetMessage());
}

// Micros are copied without scaling, so 2500 stays 2500, and an absent currency code becomes an
// empty string.
platform::AdValue InterstitialCallback::ToGoogleAdValue(const InterstitialPaidInfo& paidInfo) {
  platform::AdValue value;
  value.Value = paidInfo.revenueMicros;
  value.Precision = platform::AdValuePrecision::Precise;
  value.CurrencyCode = OrEmpty(paidInfo.currencyCode);
  return value;
}

InterstitialCallback::InterstitialCallback()
    : PrefixedCallbackProxy("com.lorvane.aar.features.interstitial.InterstitialAdCallback", "InterstitialCallback",
                            "onInterstitial", false) {}

// Loaded, Displayed and ClickCloseButton raise nothing further here.
void InterstitialCallback::AfterInfo(Suffix suffix) {
  if (suffix == Suffix::Opened) OnAdFullScreenContentOpened.Invoke();
  if (suffix == Suffix::Closed) OnAdFullScreenContentClosed.Invoke();
  if (suffix == Suffix::Clicked) OnAdClicked.Invoke();
}

void InterstitialCallback::AfterFailedToLoad(const std::optional<std::string>& adUnit, std::int32_t errorCode,
                                             const std::optional<std::string>& error) {
  // The unit id fills the domain slot: a failure for unit "u1" has domain "u1", and one with a
  // blank or absent id has "android_interstitial".
  const platform::LoadAdError loadError = InterstitialLoadAdErrorClient(errorCode, error, adUnit).ToLoadAdError();
  OnAdLoadFailedCompat.Invoke(loadError);
  // A failed load raises both events with the same error, so handlers of this one also hear of ads
  // that were never shown.
  OnAdFullScreenContentFailed.Invoke(loadError);
}

void InterstitialCallback::HandlePaidImpression(const JavaObjectRef& ad, const JavaObjectRef& paidInfo) {
  LogMethod("PaidImpression");
  // The paid record is read whether or not anyone listens: the compatibility event needs it.
  const InterstitialPaidInfo paid = InterstitialPaidInfo::FromJava(paidInfo);
  // The ad's getters are called just when this event has a listener. The proxy's own event comes
  // before OnAdPaid, as with the other suffixes.
  if (paidImpression.HasListeners()) paidImpression.Invoke(InterstitialInfo::FromJava(ad), paid);
  OnAdPaid.Invoke(ToGoogleAdValue(paid));
}

// ---- Native ----

BNNACallback::BNNACallback()
    : NativeCallbackProxy("com.lorvane.aar.features.banner.BannerNativeAdCallback", "BNNACallback", "onBNNA", false) {}

FSNACallback::FSNACallback()
    : NativeCallbackProxy("com.lorvane.aar.features.fullscreen.FullscreenNativeAdCallback", "FSNACallback", "onFSNA",
                          false) {}

// The one proxy built with true, so "onONACollapseClickCloseButton" is dispatched here. The prefix
// is "onONACollapse", without the "Reload" found in the log tag and the event names.
ONACollapseReloadByTimeClickCallback::ONACollapseReloadByTimeClickCallback()
    : NativeCallbackProxy("com.lorvane.aar.features.collapse.OverlayCollapseNativeAdCallback",
                          "ONACollapseReloadCallback", "onONACollapse", true) {}

// The prefix must match the Java method names exactly, since the comparison is case-sensitive and
// a mismatch leaves every callback of this proxy unhandled.
ONAPopupCallback::ONAPopupCallback()
    : NativeCallbackProxy("com.lorvane.aar.features.popup.OverlayPopupNativeAdCallback", "ONAPopupCallback",
                          "onONAPopup", false) {}

}  // namespace tarn
