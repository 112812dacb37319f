/*
 * Simulates an ad SDK by defining the static methods of its Java bridge class on the simulated
 * bridge and answering them from a script kept per ad unit. A caller opens an alias, sets its
 * callback proxy, loads it and then shows it; loads and shows return at once, and their callbacks
 * arrive later through SdkScheduler tasks that end in CallProxy. Aliases, counters and script live
 * in one State behind one mutex, which is released before a proxy is called. Scheduled tasks hold
 * that State weakly and do nothing once it is gone. Every opening of an alias takes a new
 * generation number, by which a queued callback notices that its alias was reopened or destroyed.
 */
#include "platform/android/sim_android_ads.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/android/sim_java_bridge.h"
#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdk/sdk_scheduler.h"

namespace platform {

namespace {

constexpr std::string_view kInterstitialFormat = "INTERSTITIAL";
// The event names a show script may use. Show has a branch for each one, so a name added only here
// would pass ReadUnit and then produce no callback.
constexpr std::string_view kEvents[] = {"displayed", "opened", "clicked", "paid", "closed", "closeButton", "displayable"};

bool IsEvent(std::string_view name) { return std::find(std::begin(kEvents), std::end(kEvents), name) != std::end(kEvents); }

// For these formats Show uses up the ready ad, and the default events include opening and closing.
bool IsFullScreen(std::string_view format) { return format == kInterstitialFormat || format == "FULLSCREEN"; }

// The callback interface and method prefix of a format.
struct Callbacks {
  std::string_view javaInterface;
  std::string_view prefix;
};

// An unknown format gets empty views. The prefix is joined to an event suffix in CallProxy: BANNER
// with "Loaded" gives "onBNNALoaded".
Callbacks CallbacksOf(std::string_view format) {
  if (format == kInterstitialFormat) return {kInterstitialCallbackInterface, "onInterstitial"};
  if (format == "BANNER") return {kBannerCallbackInterface, "onBNNA"};
  if (format == "FULLSCREEN") return {kFullscreenCallbackInterface, "onFSNA"};
  if (format == "COLLAPSE") return {kCollapseCallbackInterface, "onONACollapse"};
  if (format == "POPUP") return {kPopupCallbackInterface, "onONAPopup"};
  return {};
}

// The part after the last dot, so "android.app.Activity" gives "Activity"; a name without a dot
// comes back whole.
std::string SimpleName(std::string_view javaClass) {
  const auto dot = javaClass.rfind('.');
  return std::string(dot == std::string_view::npos ? javaClass : javaClass.substr(dot + 1));
}

// The events of a show whose unit scripts none. Each delay counts from the show call, not from the
// step before, so "closed" comes 3 seconds after the show and not 3.7.
std::vector<AndroidAdsShowStep> DefaultShow(std::string_view format) {
  if (IsFullScreen(format)) return {{"displayed", 0.2}, {"opened", 0.2}, {"paid", 0.3}, {"closed", 3.0}};
  return {{"displayed", 0.2}, {"paid", 0.3}};
}

// The text of argument i, which must exist because the index is not checked. The kind is tested
// first since asString raises for other kinds; a null String or another kind becomes an empty
// text.
std::string Text(std::span<const JavaValue> args, std::size_t i) {
  const auto& s = args[i].kind() == JavaKind::String ? args[i].asString() : std::optional<std::string>();
  return s.value_or(std::string());
}

// The methods that take an activity call this before they touch any state, so a null activity
// raises the Java exception and changes nothing.
void RequireActivity(std::span<const JavaValue> args) {
  if (args.empty() || args[0].isNull()) throw AndroidJavaException("java.lang.NullPointerException: activity is null");
}

// Parsing with exceptions turned off yields a discarded value for malformed text, so bad syntax
// and valid JSON of another shape, such as "[1]", end in the same Java exception.
nlohmann::json ParseJson(const std::string& text) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object())
    throw AndroidJavaException("org.json.JSONException: not a JSON object: " + text);
  return j;
}

}  // namespace

// A unit's entry replaces the defaults whole; nothing is merged here. The reference points into
// the script, so it must not be used after the script changes.
const AndroidAdsUnitScript& AndroidAdsScript::ForUnit(const std::string& adUnitId) const {
  auto it = units.find(adUnitId);
  return it == units.end() ? defaults : it->second;
}

// The part of the simulation that scheduled tasks and bridge methods share. The mutex is not
// recursive, and Unit and AdObject lock it themselves, so neither may be called while it is held.
struct SimAndroidAds::State {
  struct Alias {
    std::string format;
    std::vector<std::string> ids;
    // Null until a callback is set; events for the alias are dropped until then.
    JavaProxyRef proxy;
    // The unit whose ad is loaded. A full-screen show clears it, while the other formats keep it
    // and can be shown again without a load.
    std::optional<std::string> readyUnit;
    // The adapter of the last load that filled; unlike readyUnit it stays after a show.
    std::optional<std::string> lastAdapter;
    // Set by a show and cleared by hide and closePopup, so that closePopup reports a close only
    // for a popup that is up.
    bool visible = false;
    // Zero only in an entry that was just created; opened aliases count from 1, which leaves 0
    // free to mean "any life" in CallProxy.
    std::uint64_t generation = 0;
  };

  mutable std::mutex mutex;
  AndroidAdsScript script;
  std::map<std::string, Alias> aliases;
  // Aliases in the order they were first opened. Reopening keeps the place, destroying gives it
  // up.
  std::vector<std::string> order;
  // Load attempts by unit id, not by alias: two aliases that list the same id use up its failLoads
  // together.
  std::map<std::string, int> loads;
  std::map<std::string, int> shows;
  std::string environment;
  // Reset leaves this running. Were it to restart, a callback queued before the reset could match
  // an alias opened after it.
  std::uint64_t nextGeneration = 0;
  std::uint64_t nextResponse = 0;

  // Returns a copy, so callers can go on using it without the lock while another script is
  // installed.
  AndroidAdsUnitScript Unit(const std::string& id) const {
    std::lock_guard lock(mutex);
    return script.ForUnit(id);
  }

  // Builds the ad object handed to callbacks. Each call takes a new response number, so two loads
  // of the same unit can be told apart.
  JavaObjectRef AdObject(const std::string& id, const AndroidAdsUnitScript& unit) {
    std::uint64_t response;
    {
      std::lock_guard lock(mutex);
      response = ++nextResponse;
    }
    auto ad = std::make_shared<ScriptedJavaObject>("com.lorvane.aar.model.AdInfo");
    ad->Answer("getAdUnitId", JavaValue::String(id))
        .Answer("getHeadline", JavaValue::String(unit.headline))
        .Answer("getBody", JavaValue::String("Sim body"))
        .Answer("getCallToAction", JavaValue::String("Install"))
        .Answer("getAdvertiser", JavaValue::String("Sim advertiser"))
        .Answer("getStore", JavaValue::String("Sim store"))
        .Answer("getPrice", JavaValue::String("Free"))
        .Answer("getMediationAdapter", JavaValue::String(unit.mediationAdapter))
        .Answer("getResponseId", JavaValue::String("sim-response-" + std::to_string(response)))
        .Answer("getAdSource", JavaValue::String(unit.adSource))
        .Answer("getAdSourceId", JavaValue::String(unit.adSourceId));
    // With throwingGetter "getHeadline", for example, that getter is scripted to throw
    // "java.lang.IllegalStateException: getHeadline failed".
    if (!unit.throwingGetter.empty())
      ad->Throw(unit.throwingGetter, "java.lang.IllegalStateException: " + unit.throwingGetter + " failed");
    return ad;
  }

  // Uses only its arguments, so it needs no lock. Its response id is a fixed text and does not
  // match the numbered one of the ad object sent with it.
  static JavaObjectRef PaidObject(const std::string& id, const AndroidAdsUnitScript& unit) {
    auto paid = std::make_shared<ScriptedJavaObject>("com.lorvane.aar.model.PaidInfo");
    paid->Answer("getAdUnitId", JavaValue::String(id))
        .Answer("getRevenueMicros", JavaValue::Long(unit.revenueMicros))
        .Answer("getCurrencyCode", JavaValue::String(unit.currencyCode))
        .Answer("getMediationAdapter", JavaValue::String(unit.mediationAdapter))
        .Answer("getAdSource", JavaValue::String(unit.adSource))
        .Answer("getResponseId", JavaValue::String("sim-paid-response"));
    return paid;
  }
};

namespace {

using StatePtr = std::shared_ptr<SimAndroidAds::State>;

// The proxy and format an alias had when a load or show was asked, for a unit whose late answers are
// still delivered; none for the others.
struct Held {
  JavaProxyRef proxy;
  std::string format;
};
using HeldPtr = std::shared_ptr<const Held>;

// Null unless the unit asks for late callbacks and the alias still exists. The copy keeps the
// proxy reachable after the alias is destroyed, reopened or reset.
HeldPtr HoldIfLate(const StatePtr& s, const std::string& alias, const AndroidAdsUnitScript& unit) {
  if (!unit.lateCallbacks) return nullptr;
  std::lock_guard lock(s->mutex);
  auto it = s->aliases.find(alias);
  if (it == s->aliases.end()) return nullptr;
  return std::make_shared<Held>(Held{it->second.proxy, it->second.format});
}

// Calls one method on the alias's proxy now (on the SDK's thread) when the alias still has the same
// life (any life for generation 0), else on the held proxy when there is one, and records it. The
// method is the format's prefix and the suffix, or fullMethod when one is given.
void CallProxy(const StatePtr& s, const std::string& alias, std::uint64_t generation, std::string_view suffix,
               const std::vector<JavaValue>& args, std::string_view fullMethod = {}, const HeldPtr& held = nullptr) {
  JavaProxyRef proxy;
  std::string format;
  {
    // Only the lookup runs under the lock. A proxy may call back into the bridge, for instance to
    // show from its Loaded callback, and that would deadlock on a held mutex.
    std::lock_guard lock(s->mutex);
    auto it = s->aliases.find(alias);
    // If an alias was opened as generation 4 and reopened as 5, an event queued for 4 does not
    // reach the new proxy. It is dropped, or goes to the held proxy if there is one.
    if (it == s->aliases.end() || (generation != 0 && it->second.generation != generation)) {
      if (!held) return;
      proxy = held->proxy;
      format = held->format;
    } else {
      proxy = it->second.proxy;
      format = it->second.format;
    }
  }
  if (!proxy) return;
  // For a FULLSCREEN alias the suffix "Closed" gives "onFSNAClosed". A full method is sent as it
  // stands, without the prefix.
  const std::string method =
      fullMethod.empty() ? std::string(CallbacksOf(format).prefix) + std::string(suffix) : std::string(fullMethod);
  nlohmann::json args_json = nlohmann::json::array();
  for (const auto& a : args) args_json.push_back(a.ToJson());
  // Dispatch is noexcept and reports a failure in its outcome, so the call is recorded even when
  // the proxy raises. The record has to wait for it in order to carry the exception.
  const JavaInvokeOutcome outcome = proxy->Dispatch(method, &args);
  nlohmann::json record{{"alias", alias}, {"args", std::move(args_json)}};
  if (outcome.exception) record["exception"] = *outcome.exception;
  SdkCalls::RecordCallback(SimJavaBridge::kSdk, SimpleName(proxy->javaInterface()) + "." + method, std::move(record));
}

void Later(const StatePtr& s, double delay, const std::string& alias, std::uint64_t generation, std::string suffix,
           std::vector<JavaValue> args, HeldPtr held = nullptr) {
  // A weak reference keeps a queued callback from prolonging the life of the simulation.
  std::weak_ptr<SimAndroidAds::State> weak = s;
  SdkScheduler::Schedule(SimJavaBridge::kSdk, delay, [weak, alias, generation, suffix = std::move(suffix),
                                                      args = std::move(args), held = std::move(held)] {
    if (auto st = weak.lock()) CallProxy(st, alias, generation, suffix, args, {}, held);
  });
}

// Answers a load request once, with the first id that fills.
void Load(const StatePtr& s, const std::string& alias, std::vector<std::string> ids) {
  std::uint64_t generation;
  {
    std::lock_guard lock(s->mutex);
    auto it = s->aliases.find(alias);
    if (it == s->aliases.end()) return;
    // The answer belongs to the life of the alias that asked, so the generation is taken now and
    // not when the answer is due.
    generation = it->second.generation;
  }
  // The first id's script alone decides silence, latency and late delivery for the whole list; the
  // latencies of later ids are not added.
  const AndroidAdsUnitScript first = s->Unit(ids.empty() ? std::string() : ids.front());
  // A silent load never answers, neither with success nor with failure, and it does not count as
  // an attempt.
  if (first.silentLoads) return;
  HeldPtr held = HoldIfLate(s, alias, first);
  std::weak_ptr<SimAndroidAds::State> weak = s;
  SdkScheduler::Schedule(SimJavaBridge::kSdk, first.latency, [weak, alias, generation, ids, held] {
    auto st = weak.lock();
    if (!st) return;
    std::string last;
    // Used as it is when the list is empty: the failure then carries a blank id and the error
    // scripted for that id.
    AndroidAdsUnitScript lastUnit = st->Unit(std::string());
    for (const auto& id : ids) {
      // The script is read again when the answer is due, so a change made during the latency still
      // decides fill and error.
      const AndroidAdsUnitScript unit = st->Unit(id);
      bool fills;
      {
        std::lock_guard lock(st->mutex);
        // The count before this attempt is compared. With failLoads 2 the attempts numbered 0 and
        // 1 fail and number 2 fills. A blank id never fills.
        const int n = st->loads[id]++;
        fills = !id.empty() && unit.fill && n >= unit.failLoads;
        if (fills) {
          auto it = st->aliases.find(alias);
          const bool sameLife = it != st->aliases.end() && it->second.generation == generation;
          // The alias ended while the load was under way and nothing is held, so no callback is
          // made at all, not even a failure.
          if (!sameLife && !held) return;
          // A late answer reaches the old proxy but must not mark a reopened alias as ready.
          if (sameLife) {
            it->second.readyUnit = id;
            it->second.lastAdapter = unit.mediationAdapter;
          }
        }
      }
      // Done after the lock is released, because AdObject and CallProxy both take it.
      if (fills) {
        CallProxy(st, alias, generation, "Loaded", {JavaValue::Object(st->AdObject(id, unit))}, {}, held);
        return;
      }
      last = id;
      lastUnit = unit;
    }
    // One failure for the whole list, with the id and error of the last unit tried: if "a" and "b"
    // both fail, only the error of "b" is reported.
    CallProxy(st, alias, generation, "FailedToLoad",
              {JavaValue::String(last), JavaValue::Int(lastUnit.errorCode), JavaValue::String(lastUnit.errorMessage)}, {},
              held);
  });
}

// Shows the alias's ready ad with its unit's scripted events; false when none is ready.
bool Show(const StatePtr& s, const std::string& alias) {
  std::string unitId;
  std::string format;
  std::uint64_t generation;
  int n;
  {
    std::lock_guard lock(s->mutex);
    auto it = s->aliases.find(alias);
    if (it == s->aliases.end() || !it->second.readyUnit) return false;
    unitId = *it->second.readyUnit;
    format = it->second.format;
    generation = it->second.generation;
    // The ad is used up before any event is sent, so a second show answers false until another
    // load fills.
    if (IsFullScreen(format)) it->second.readyUnit.reset();
    it->second.visible = true;
    // Counted by unit id like the loads, and the count before this show is what dropShows is
    // compared with.
    n = s->shows[unitId]++;
  }
  const AndroidAdsUnitScript unit = s->Unit(unitId);
  // With dropShows 1 the first show answers true but sends no events; the ready ad of a
  // full-screen format is used up all the same.
  if (n < unit.dropShows) return true;
  // A scripted list that is empty still counts as given: the show then has no events, and the
  // defaults are not used.
  std::vector<AndroidAdsShowStep> steps = unit.show ? *unit.show : DefaultShow(format);
  // A stable sort keeps the script's order for equal delays, such as "displayed" and "opened",
  // which both default to 0.2 seconds.
  std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.after < b.after; });
  // One object serves the whole show, so its events carry the same response id.
  const JavaObjectRef ad = s->AdObject(unitId, unit);
  const HeldPtr held = HoldIfLate(s, alias, unit);
  for (const auto& step : steps) {
    const JavaValue adArg = JavaValue::Object(ad);
    if (step.event == "displayed") Later(s, step.after, alias, generation, "Displayed", {adArg}, held);
    if (step.event == "opened") Later(s, step.after, alias, generation, "Opened", {adArg}, held);
    if (step.event == "clicked") Later(s, step.after, alias, generation, "Clicked", {adArg}, held);
    if (step.event == "paid")
      Later(s, step.after, alias, generation, "PaidImpression",
            {adArg, JavaValue::Object(SimAndroidAds::State::PaidObject(unitId, unit))}, held);
    if (step.event == "closed") Later(s, step.after, alias, generation, "Closed", {adArg}, held);
    // Only the COLLAPSE format has this callback; for other formats the step is passed over.
    if (step.event == "closeButton" && format == "COLLAPSE")
      Later(s, step.after, alias, generation, "ClickCloseButton", {adArg}, held);
    // The one event here that is sent without the ad object.
    if (step.event == "displayable") Later(s, step.after, alias, generation, "Displayable", {}, held);
  }
  return true;
}

}  // namespace

SimAndroidAds::SimAndroidAds(SimJavaBridge& bridge) : bridge_(bridge), state_(std::make_shared<State>()) {
  DefineBridgeClass();
}

SimAndroidAds::~SimAndroidAds() = default;

// Run by the constructor and again by each Reset. The bodies capture the state weakly or not at
// all, so the definitions held by the bridge do not keep it alive.
void SimAndroidAds::DefineBridgeClass() {
  using P = SimJavaBridge;
  const std::string_view cls = kAdsBridgeClass;
  std::weak_ptr<State> weak = state_;
  // The body of a method that needs the state; a flag method answers false once the SDK is gone.
  auto with = [weak](auto fn) {
    return [weak, fn](std::span<const JavaValue> args) -> JavaValue {
      auto s = weak.lock();
      if (!s) return JavaValue::Bool(false);
      return fn(s, args);
    };
  };
  auto open = [](const StatePtr& s, std::string alias, std::string format, const std::string& json) {
    // Parsed before the lock and before any change, so a malformed config raises and leaves an
    // earlier alias of that name as it was.
    const nlohmann::json config = ParseJson(json);
    std::vector<std::string> ids;
    if (auto it = config.find("ids"); it != config.end() && it->is_array())
      for (const auto& id : *it) ids.push_back(id.is_string() ? id.get<std::string>() : std::string());
    std::lock_guard lock(s->mutex);
    State::Alias& a = s->aliases[alias];
    // Generation 0 means that the lookup above has just created the entry, so a reopened alias is
    // not listed twice.
    if (a.generation == 0) s->order.push_back(alias);
    // Reopening discards the proxy and the ready ad, so the callback has to be set again after
    // each open.
    a = State::Alias{};
    a.format = std::move(format);
    a.ids = std::move(ids);
    a.generation = ++s->nextGeneration;
    return JavaValue::Bool(true);
  };
  auto setCallback = [](const StatePtr& s, const std::string& alias, const JavaValue& proxy) {
    std::lock_guard lock(s->mutex);
    auto it = s->aliases.find(alias);
    // A null proxy is refused and the one set before stays in place.
    if (it == s->aliases.end() || proxy.isNull()) return JavaValue::Bool(false);
    it->second.proxy = proxy.asProxy();
    return JavaValue::Bool(true);
  };
  auto known = [](const StatePtr& s, const std::string& alias) {
    std::lock_guard lock(s->mutex);
    return s->aliases.contains(alias);
  };
  // Shared by the load methods that use the alias's own id list. True means that the request was
  // taken, not that an ad will fill.
  auto load = [known](const StatePtr& s, std::span<const JavaValue> args) {
    RequireActivity(args);
    const std::string alias = Text(args, 1);
    if (!known(s, alias)) return JavaValue::Bool(false);
    std::vector<std::string> ids;
    {
      std::lock_guard lock(s->mutex);
      ids = s->aliases[alias].ids;
    }
    Load(s, alias, std::move(ids));
    return JavaValue::Bool(true);
  };
  auto show = [](const StatePtr& s, std::span<const JavaValue> args) {
    RequireActivity(args);
    // Parsed only to refuse a malformed config; its contents have no effect on the show.
    ParseJson(Text(args, 2));
    return JavaValue::Bool(Show(s, Text(args, 1)));
  };
  // The alias is the second argument when there are several and the first when it stands alone.
  auto aliasFlag = [known](const StatePtr& s, std::span<const JavaValue> args) {
    return JavaValue::Bool(known(s, Text(args, args.size() > 1 ? 1 : 0)));
  };

  bridge_.DefineStatic(cls, "createInterstitial", {P::Activity(), P::Text(), P::Text()}, JavaKind::Bool,
                       with([open](const StatePtr& s, std::span<const JavaValue> args) {
                         RequireActivity(args);
                         return open(s, Text(args, 1), std::string(kInterstitialFormat), Text(args, 2));
                       }));
  bridge_.DefineStatic(cls, "create", {P::Activity(), P::Text(), P::Text(), P::Text()}, JavaKind::Bool,
                       with([open](const StatePtr& s, std::span<const JavaValue> args) {
                         RequireActivity(args);
                         const std::string type = Text(args, 1);
                         // The type is checked before the config is parsed: an unknown type
                         // answers false, whereas a bad config for a known type raises.
                         if (type != "BANNER" && type != "FULLSCREEN" && type != "COLLAPSE" && type != "POPUP")
                           return JavaValue::Bool(false);
                         return open(s, Text(args, 2), type, Text(args, 3));
                       }));
  const std::pair<std::string_view, std::string_view> setters[] = {
      {"setInterstitialCallback", kInterstitialCallbackInterface},
      {"setBannerNativeCallback", kBannerCallbackInterface},
      {"setCollapseNativeCallback", kCollapseCallbackInterface},
      {"setPopupNativeCallback", kPopupCallbackInterface}};
  for (const auto& [name, iface] : setters) {
    bridge_.DefineStatic(cls, name, {P::Activity(), P::Text(), P::Proxy(std::string(iface))}, JavaKind::Bool,
                         with([setCallback](const StatePtr& s, std::span<const JavaValue> args) {
                           RequireActivity(args);
                           return setCallback(s, Text(args, 1), args[2]);
                         }));
  }
  // This setter takes no activity, so the alias and the proxy sit one place earlier than in the
  // four setters above.
  bridge_.DefineStatic(cls, "setFullscreenNativeCallback", {P::Text(), P::Proxy(std::string(kFullscreenCallbackInterface))},
                       JavaKind::Bool, with([setCallback](const StatePtr& s, std::span<const JavaValue> args) {
                         return setCallback(s, Text(args, 0), args[1]);
                       }));
  bridge_.DefineStatic(cls, "loadInterstitial", {P::Activity(), P::Text()}, JavaKind::Bool, with(load));
  // The extra number is accepted and ignored.
  bridge_.DefineStatic(cls, "loadInterstitial", {P::Activity(), P::Text(), P::Int()}, JavaKind::Bool, with(load));
  bridge_.DefineStatic(cls, "preloadAll", {P::Activity(), P::Text()}, JavaKind::Bool, with(load));
  bridge_.DefineStatic(cls, "preloadOne", {P::Activity(), P::Text(), P::Text()}, JavaKind::Bool,
                       with([known](const StatePtr& s, std::span<const JavaValue> args) {
                         RequireActivity(args);
                         const std::string alias = Text(args, 1);
                         if (!known(s, alias)) return JavaValue::Bool(false);
                         // Loads just the id passed in, whether or not the alias's own list
                         // contains it.
                         Load(s, alias, {Text(args, 2)});
                         return JavaValue::Bool(true);
                       }));
  bridge_.DefineStatic(cls, "showInterstitial", {P::Activity(), P::Text(), P::Text()}, JavaKind::Bool, with(show));
  bridge_.DefineStatic(cls, "show", {P::Activity(), P::Text(), P::Text()}, JavaKind::Bool, with(show));
  // Only lowers the visible flag: no callback is sent, and a ready ad stays ready.
  bridge_.DefineStatic(cls, "hide", {P::Activity(), P::Text()}, JavaKind::Bool,
                       with([](const StatePtr& s, std::span<const JavaValue> args) {
                         RequireActivity(args);
                         std::lock_guard lock(s->mutex);
                         auto it = s->aliases.find(Text(args, 1));
                         if (it == s->aliases.end()) return JavaValue::Bool(false);
                         it->second.visible = false;
                         return JavaValue::Bool(true);
                       }));
  // Changes nothing; the answer tells whether the alias is a banner with a loaded ad. The flag
  // argument is not read.
  bridge_.DefineStatic(cls, "expandBanner", {P::Activity(), P::Text(), P::Bool()}, JavaKind::Bool,
                       with([](const StatePtr& s, std::span<const JavaValue> args) {
                         RequireActivity(args);
                         std::lock_guard lock(s->mutex);
                         auto it = s->aliases.find(Text(args, 1));
                         return JavaValue::Bool(it != s->aliases.end() && it->second.format == "BANNER" &&
                                                it->second.readyUnit.has_value());
                       }));
  bridge_.DefineStatic(cls, "stopBanner", {P::Text()}, JavaKind::Bool, with(aliasFlag));
  bridge_.DefineStatic(cls, "stopCollapse", {P::Text()}, JavaKind::Bool, with(aliasFlag));
  bridge_.DefineStatic(cls, "closePopup", {P::Text()}, JavaKind::Bool,
                       with([](const StatePtr& s, std::span<const JavaValue> args) {
                         const std::string alias = Text(args, 0);
                         std::uint64_t generation;
                         std::optional<std::string> unit;
                         {
                           std::lock_guard lock(s->mutex);
                           auto it = s->aliases.find(alias);
                           if (it == s->aliases.end()) return JavaValue::Bool(false);
                           // A popup that is not up answers true without a Closed callback, so
                           // calling twice reports one close.
                           if (!it->second.visible) return JavaValue::Bool(true);
                           it->second.visible = false;
                           generation = it->second.generation;
                           // A popup keeps its ready unit after a show, which is how the closing
                           // callback can still name it.
                           unit = it->second.readyUnit;
                         }
                         const std::string id = unit.value_or(std::string());
                         // Outside the lock, since Unit and AdObject take it. No proxy is held
                         // here, so the callback is dropped if the alias is destroyed or reopened
                         // before it runs.
                         Later(s, 0, alias, generation, "Closed", {JavaValue::Object(s->AdObject(id, s->Unit(id)))});
                         return JavaValue::Bool(true);
                       }));
  bridge_.DefineStatic(cls, "isReady", {P::Text()}, JavaKind::Bool,
                       with([](const StatePtr& s, std::span<const JavaValue> args) {
                         std::lock_guard lock(s->mutex);
                         auto it = s->aliases.find(Text(args, 0));
                         return JavaValue::Bool(it != s->aliases.end() && it->second.readyUnit.has_value());
                       }));
  bridge_.DefineStatic(cls, "destroy", {P::Text()}, JavaKind::Bool,
                       with([](const StatePtr& s, std::span<const JavaValue> args) {
                         const std::string alias = Text(args, 0);
                         std::lock_guard lock(s->mutex);
                         // Callbacks still queued for the alias no longer find it and are dropped,
                         // except those of units with late callbacks, which hold the proxy.
                         if (s->aliases.erase(alias) == 0) return JavaValue::Bool(false);
                         std::erase(s->order, alias);
                         return JavaValue::Bool(true);
                       }));
  bridge_.DefineStatic(cls, "getLatestNativeMediationAdapter", {P::Text()}, JavaKind::String,
                       [weak](std::span<const JavaValue> args) {
                         auto s = weak.lock();
                         if (!s) return JavaValue::String(std::nullopt);
                         std::lock_guard lock(s->mutex);
                         auto it = s->aliases.find(Text(args, 0));
                         // An unknown alias and one that has not filled yet both give a null
                         // String.
                         return JavaValue::String(it == s->aliases.end() ? std::nullopt : it->second.lastAdapter);
                       });
  bridge_.DefineStatic(cls, "setEnvironment", {P::Text()}, JavaKind::Null, [weak](std::span<const JavaValue> args) {
    if (auto s = weak.lock()) {
      std::lock_guard lock(s->mutex);
      s->environment = Text(args, 0);
    }
    return JavaValue();
  });
  // Shared by methods that are simulated only as far as the activity check; their other arguments
  // are not read.
  auto activityOnly = [](std::span<const JavaValue> args) {
    RequireActivity(args);
    return JavaValue();
  };
  for (std::string_view name : {"initAds", "openAdInspector", "startInternetChecking", "openDebugPanel"})
    bridge_.DefineStatic(cls, name, {P::Activity()}, JavaKind::Null, activityOnly);
  bridge_.DefineStatic(cls, "showLanguageIntroAds", {P::Activity(), P::Text(), P::Text(), P::Text()}, JavaKind::Null,
                       activityOnly);
}

// Replaces the whole script but not the load and show counts. Loads already waiting use the new
// fill and error settings.
void SimAndroidAds::SetScript(AndroidAdsScript script) {
  std::lock_guard lock(state_->mutex);
  state_->script = std::move(script);
}

AndroidAdsScript SimAndroidAds::script() const {
  std::lock_guard lock(state_->mutex);
  return state_->script;
}

// Replaces the unit's entry whole. Earlier attempts still count, so after three loads a new
// failLoads of 2 no longer makes any fail.
void SimAndroidAds::SetUnitScript(const std::string& adUnitId, AndroidAdsUnitScript unit) {
  std::lock_guard lock(state_->mutex);
  state_->script.units[adUnitId] = std::move(unit);
}

namespace {

// Reads one unit's settings over what u already holds; without a "revenueMicros" or "show" key u
// keeps its former value.
void ReadUnit(const nlohmann::json& section, const std::string& path, AndroidAdsUnitScript& u) {
  ScriptReader r(section, path);
  r.Read("fill", u.fill);
  r.Read("failLoads", u.failLoads);
  r.Read("silentLoads", u.silentLoads);
  r.ReadSeconds("latency", u.latency);
  r.Read("errorCode", u.errorCode);
  r.Read("errorMessage", u.errorMessage);
  r.Read("adSource", u.adSource);
  r.Read("adSourceId", u.adSourceId);
  r.Read("mediationAdapter", u.mediationAdapter);
  r.Read("headline", u.headline);
  if (const nlohmann::json* micros = r.Find("revenueMicros")) {
    if (!micros->is_number_integer()) r.Fail("revenueMicros", "must be a whole number of micros");
    u.revenueMicros = micros->get<std::int64_t>();
  }
  r.Read("currencyCode", u.currencyCode);
  if (const nlohmann::json* show = r.Find("show")) {
    if (!show->is_array()) r.Fail("show", "must be a list of {\"event\", \"after\"}");
    std::vector<AndroidAdsShowStep> steps;
    for (std::size_t i = 0; i < show->size(); ++i) {
      ScriptReader step((*show)[i], r.PathOf("show") + "." + std::to_string(i));
      AndroidAdsShowStep s;
      step.Read("event", s.event);
      step.ReadSeconds("after", s.after);
      // Refused here because Show passes over unknown names without a word, which would hide a
      // misspelt event.
      if (!IsEvent(s.event))
        step.Fail("event", "is not a show event (displayed, opened, clicked, paid, closed, closeButton, displayable)");
      step.Finish();
      steps.push_back(std::move(s));
    }
    // Stored even when empty, which scripts a show without events instead of the default ones.
    u.show = std::move(steps);
  }
  r.Read("dropShows", u.dropShows);
  r.Read("throwingGetter", u.throwingGetter);
  r.Read("lateCallbacks", u.lateCallbacks);
  r.Finish();
}

// A fraction, a list or an object is refused. Fail must not return, as no value follows it.
JavaValue ScriptedValue(ScriptReader& r, const nlohmann::json& v) {
  if (v.is_boolean()) return JavaValue::Bool(v.get<bool>());
  if (v.is_number_integer()) return JavaValue::Int(v.get<std::int32_t>());
  if (v.is_string()) return JavaValue::String(v.get<std::string>());
  if (v.is_null()) return JavaValue();
  r.Fail("returns", "must be a flag, a whole number, a text or null");
}

}  // namespace

// Works on a copy of the script and installs it only after the whole section has been read, so a
// section that fails to read leaves the current script and scripted answers as they were.
void SimAndroidAds::Configure(const nlohmann::json& section) {
  AndroidAdsScript s = script();
  ScriptReader r(section, "android_ads");
  // Read before the units, since each unit starts as a copy of these defaults. With a default
  // latency of 2, a unit that sets only "fill" also gets 2.
  if (const nlohmann::json* defaults = r.Find("default")) ReadUnit(*defaults, "android_ads.default", s.defaults);
  if (const nlohmann::json* units = r.Find("units")) {
    ScriptReader u(*units, "android_ads.units");
    // A "units" section replaces the earlier units altogether; without one they stay, with the
    // defaults they were copied from.
    s.units.clear();
    for (auto it = units->begin(); it != units->end(); ++it) {
      AndroidAdsUnitScript unit = s.defaults;
      ReadUnit(*u.Find(it.key()), u.PathOf(it.key()), unit);
      s.units[it.key()] = std::move(unit);
    }
  }
  struct Answer {
    std::string method;
    int args = -1;
    JavaValue value;
    std::optional<std::string> exception;
  };
  // Absent means that the section has no "calls" and the scripted answers stay; an empty list
  // clears them.
  std::optional<std::vector<Answer>> answers;
  if (const nlohmann::json* calls = r.Find("calls")) {
    if (!calls->is_array()) r.Fail("calls", "must be a list of scripted answers");
    answers.emplace();
    for (std::size_t i = 0; i < calls->size(); ++i) {
      ScriptReader c((*calls)[i], r.PathOf("calls") + "." + std::to_string(i));
      Answer a;
      c.Read("method", a.method);
      if (a.method.empty()) c.Fail("method", "names no method of the bridge class");
      c.Read("args", a.args);
      const nlohmann::json* returns = c.Find("returns");
      const nlohmann::json* throws = c.Find("throws");
      // The two tests are equal when both keys are given or both are missing, and either case is
      // refused.
      if ((returns == nullptr) == (throws == nullptr)) c.Fail("returns", "give exactly one of returns and throws");
      if (returns) a.value = ScriptedValue(c, *returns);
      if (throws) {
        std::string text;
        c.Read("throws", text);
        a.exception = std::move(text);
      }
      c.Finish();
      answers->push_back(std::move(a));
    }
  }
  r.Finish();
  SetScript(std::move(s));
  if (answers) {
    bridge_.ClearScripts();
    for (auto& a : *answers) {
      if (a.exception)
        bridge_.ScriptThrow(kAdsBridgeClass, a.method, a.args, *a.exception);
      else
        bridge_.ScriptReturn(kAdsBridgeClass, a.method, a.args, std::move(a.value));
    }
  }
}

// Takes a response number like a real load, but neither needs an open alias nor counts as an
// attempt.
JavaObjectRef SimAndroidAds::MakeAdObject(const std::string& adUnitId) const {
  return state_->AdObject(adUnitId, state_->Unit(adUnitId));
}

JavaObjectRef SimAndroidAds::MakePaidInfo(const std::string& adUnitId) const {
  return State::PaidObject(adUnitId, state_->Unit(adUnitId));
}

// Generation 0 sends the call to whichever life the alias has when the delay ends. If the alias is
// missing or has no proxy by then, nothing is called or recorded.
void SimAndroidAds::Deliver(const std::string& alias, std::string method, std::vector<JavaValue> args,
                            double delaySeconds) {
  std::weak_ptr<State> weak = state_;
  SdkScheduler::Schedule(SimJavaBridge::kSdk, delaySeconds, [weak, alias, method = std::move(method),
                                                             args = std::move(args)] {
    if (auto s = weak.lock()) CallProxy(s, alias, 0, {}, args, method);
  });
}

std::vector<std::string> SimAndroidAds::aliases() const {
  std::lock_guard lock(state_->mutex);
  return state_->order;
}

std::string SimAndroidAds::formatOf(const std::string& alias) const {
  std::lock_guard lock(state_->mutex);
  auto it = state_->aliases.find(alias);
  return it == state_->aliases.end() ? std::string() : it->second.format;
}

std::vector<std::string> SimAndroidAds::idsOf(const std::string& alias) const {
  std::lock_guard lock(state_->mutex);
  auto it = state_->aliases.find(alias);
  return it == state_->aliases.end() ? std::vector<std::string>() : it->second.ids;
}

// Null both for an unknown alias and for one whose callback was never set.
JavaProxyRef SimAndroidAds::proxyOf(const std::string& alias) const {
  std::lock_guard lock(state_->mutex);
  auto it = state_->aliases.find(alias);
  return it == state_->aliases.end() ? nullptr : it->second.proxy;
}

bool SimAndroidAds::IsReady(const std::string& alias) const {
  std::lock_guard lock(state_->mutex);
  auto it = state_->aliases.find(alias);
  return it != state_->aliases.end() && it->second.readyUnit.has_value();
}

std::string SimAndroidAds::environment() const {
  std::lock_guard lock(state_->mutex);
  return state_->environment;
}

// Callbacks already queued find no alias and are dropped, but those with a held proxy still
// arrive. The generation and response counters run on.
void SimAndroidAds::Reset() {
  {
    std::lock_guard lock(state_->mutex);
    state_->script = AndroidAdsScript{};
    state_->aliases.clear();
    state_->order.clear();
    state_->loads.clear();
    state_->shows.clear();
    state_->environment.clear();
  }
  DefineBridgeClass();
}

}  // namespace platform
