#pragma once
// The simulated makers' native ad SDK behind the bridge class com.lorvane.aar.api.bridge.AdsPublicApi
// of the simulated Java side: every static method of the bridge class with its parameters and result,
// ad objects kept per alias, loads answered with fill or no fill, shows answered with their events in
// a scripted order, and the callbacks delivered to the alias's registered proxy on the SDK's own
// thread ("AndroidJava") after scripted latencies of real time. The static calls are recorded by the
// bridge (sim_java_bridge.h); every callback is recorded in SdkCalls under "AndroidJava" as
// "callback:<simple interface name>.<method>" with {"alias": .., "args": [...]}, plus "exception" when
// the proxy answered with one.
//
// Scenario section "android_ads" (every key optional; absent keys keep the current value):
//   "default": the unit script of every ad unit not listed under "units" (keys below)
//   "units":   {"<ad unit id>": {unit script keys}, ...}: replaces the per-unit scripts; each starts
//              from "default" (as it stands after this section) and overrides the keys it gives
//   "calls":   [{"method": name, "args": count (optional: every overload), "returns": value} or
//              {"method": .., "args": .., "throws": "java exception text"}]: replaces the scripted
//              answers of bridge-class methods (a value is a flag, a whole number or a text)
// Unit script keys:
//   "fill":          true (default): loads fill; false: they fail with the error below
//   "failLoads":     the unit's first N load answers fail (default 0)
//   "silentLoads":   true: load requests are taken and never answered
//   "latency":       seconds from a load request to its answer (default 1.0)
//   "errorCode", "errorMessage": the load error (default 3, "No fill.")
//   "adSource", "adSourceId", "mediationAdapter", "headline": the loaded ad's description (default
//                    "Sim Network", "sim-source-1", "com.lorvane.sim.SimAdapter", "Sim headline")
//   "revenueMicros": the paid value in micros (default 1500); "currencyCode": default "USD"
//   "show":          the events of a show, [{"event": name, "after": seconds from the show}, ...],
//                    raised in order of "after" (list order for ties); names "displayed", "opened",
//                    "clicked", "paid", "closed", "closeButton" (collapsible), "displayable". Default for
//                    interstitials and full-screen ads: displayed 0.2, opened 0.2, paid 0.3, closed 3;
//                    for banners, collapsibles and pop-ups: displayed 0.2, paid 0.3. An empty list
//                    drops every show silently: nothing is raised.
//   "dropShows":     the unit's first N shows are dropped silently (default 0)
//   "throwingGetter": a getter of the unit's ad objects (e.g. "getHeadline") that throws
//                    java.lang.IllegalStateException; empty (default): none
//   "lateCallbacks": true: the answers of a load or show that fall due after its alias was destroyed
//                    (or created again) still reach the proxy the alias had when the load or show was
//                    asked, as the real SDK's threads can deliver them; false (default): they are dropped
// Aliases: create / createInterstitial open one (its format "BANNER", "FULLSCREEN", "COLLAPSE", "POPUP"
// or "INTERSTITIAL"; ids from the config JSON's "ids"), the set-callback calls register its proxy. A load
// tries the alias's ids in order (preloadOne: that id only) and answers once: loaded with the ad of the
// first id that fills, else failed to load naming the last id tried (an empty id when there is none).
// isReady: a loaded ad not yet shown. A show of an interstitial or full-screen ad takes the ad; a view
// keeps it. A show with no ready ad is answered with nothing and returns false; closePopup of a shown
// pop-up raises closed. destroy forgets the alias. The SDK never reloads by itself. Calls naming an
// alias that was never created return false and change nothing. getLatestNativeMediationAdapter
// answers the adapter of the alias's last loaded ad, null before one.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/android/java_bridge.h"

namespace platform {

class SimJavaBridge;

// The bridge class and the five callback interfaces.
inline constexpr std::string_view kAdsBridgeClass = "com.lorvane.aar.api.bridge.AdsPublicApi";
inline constexpr std::string_view kInterstitialCallbackInterface =
    "com.lorvane.aar.features.interstitial.InterstitialAdCallback";
inline constexpr std::string_view kBannerCallbackInterface = "com.lorvane.aar.features.banner.BannerNativeAdCallback";
inline constexpr std::string_view kFullscreenCallbackInterface =
    "com.lorvane.aar.features.fullscreen.FullscreenNativeAdCallback";
inline constexpr std::string_view kCollapseCallbackInterface =
    "com.lorvane.aar.features.collapse.OverlayCollapseNativeAdCallback";
inline constexpr std::string_view kPopupCallbackInterface = "com.lorvane.aar.features.popup.OverlayPopupNativeAdCallback";

// One event of a show and when it comes.
struct AndroidAdsShowStep {
  std::string event;
  double after = 0;
};

struct AndroidAdsUnitScript {
  bool fill = true;
  int failLoads = 0;
  bool silentLoads = false;
  double latency = 1.0;
  int errorCode = 3;
  std::string errorMessage = "No fill.";
  std::string adSource = "Sim Network";
  std::string adSourceId = "sim-source-1";
  std::string mediationAdapter = "com.lorvane.sim.SimAdapter";
  std::string headline = "Sim headline";
  std::int64_t revenueMicros = 1500;
  std::string currencyCode = "USD";
  // None: the format's default sequence.
  std::optional<std::vector<AndroidAdsShowStep>> show;
  int dropShows = 0;
  std::string throwingGetter;
  bool lateCallbacks = false;
};

struct AndroidAdsScript {
  AndroidAdsUnitScript defaults;
  std::map<std::string, AndroidAdsUnitScript> units;

  const AndroidAdsUnitScript& ForUnit(const std::string& adUnitId) const;
};

// The simulated SDK; it defines the bridge class on the simulated bridge it is given.
class SimAndroidAds {
 public:
  explicit SimAndroidAds(SimJavaBridge& bridge);
  ~SimAndroidAds();
  SimAndroidAds(const SimAndroidAds&) = delete;
  SimAndroidAds& operator=(const SimAndroidAds&) = delete;

  void SetScript(AndroidAdsScript script);
  AndroidAdsScript script() const;
  void SetUnitScript(const std::string& adUnitId, AndroidAdsUnitScript unit);
  // Reads the "android_ads" section; raises platform::ScriptError.
  void Configure(const nlohmann::json& section);

  // The ad object and paid-info object the SDK hands to callbacks for an ad of this unit.
  JavaObjectRef MakeAdObject(const std::string& adUnitId) const;
  JavaObjectRef MakePaidInfo(const std::string& adUnitId) const;

  // Calls method on the alias's registered proxy from the SDK's thread after delaySeconds, as the SDK
  // does, recorded like its own callbacks; nothing when the alias has no proxy then.
  void Deliver(const std::string& alias, std::string method, std::vector<JavaValue> args, double delaySeconds = 0);

  // What the SDK holds: the aliases created and not destroyed, in creation order; an alias's format
  // ("" when unknown), its unit ids, its registered proxy (null when none) and whether it holds a ready ad.
  std::vector<std::string> aliases() const;
  std::string formatOf(const std::string& alias) const;
  std::vector<std::string> idsOf(const std::string& alias) const;
  JavaProxyRef proxyOf(const std::string& alias) const;
  bool IsReady(const std::string& alias) const;
  // The environment last set ("" before).
  std::string environment() const;

  // Script, aliases and proxies dropped; the bridge class defined again on the bridge.
  void Reset();

  struct State;

 private:
  void DefineBridgeClass();

  SimJavaBridge& bridge_;
  std::shared_ptr<State> state_;
};

}  // namespace platform
