/*
 * Starts Firebase, fetches remote values and applies three kinds of document: the ads text, the
 * chosen core's mediation text and a table of custom rows. Start settles the region verdict and
 * asks for the dependency check, whose continuation leads through the defaults to the fetch.
 * Success, failure and timeout all end in RefrectProperties, where a flag lets only the first
 * caller through. A text is picked from the remote value, the saved preference or the settings
 * asset, then handed to its consumer, cached and announced by an event. Steps that may throw run
 * inside Contained, so that one failure does not stop the others.
 */
#include "framework/remoteconfig/remote_config.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/json/json_utility.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/format.h"
#include "engine/text/unicode.h"
#include "framework/ads/api/ad_core_base.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/remoteconfig/android_device_id_utils.h"
#include "platform/firebase/firebase_remote_config.h"
#include "platform/sdks.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using Row = NetConfigsSO::CustomRemoteConfigs;
constexpr Layer kLayer = Layer::sys;
constexpr Module kModule = Module::rc;

// ---- Process-wide state ----

struct RemoteConfigStatics {
  // Weak, so Ins() answers null once the component has been destroyed instead of handing out a
  // dangling pointer.
  engine::WeakRef<RemoteConfig> ins;
  // The text given to an event is the name that Guarded prints when one of its handlers throws.
  RemoteConfigEvent onFirebaseInitialized{"OnFirebaseInitialized"};
  RemoteConfigEvent onAdsConfigApplied{"OnAdsConfigApplied"};
  RemoteConfigEvent onMediationConfigApplied{"OnMediationConfigApplied"};
  RemoteConfigEvent onCustomConfigsApplied{"OnCustomConfigsApplied"};
  RemoteConfigEvent onAllJsonsComplete{"OnAllJsonsComplete"};
};

// Built on first use and never freed, so references returned by the event accessors stay valid
// until the process ends. A reset empties the events in place for the same reason.
RemoteConfigStatics& S() {
  static RemoteConfigStatics* s = [] {
    auto* state = new RemoteConfigStatics();
    engine::Statics::OnReset("tarn.remote_config", [] {
      // Calls S() again, so the reset must not run before the initialiser has returned:
      // re-entering the initialisation of a local static is undefined.
      RemoteConfigStatics& st = S();
      st.ins.reset();
      st.onFirebaseInitialized.Clear();
      st.onAdsConfigApplied.Clear();
      st.onMediationConfigApplied.Clear();
      st.onCustomConfigsApplied.Clear();
      st.onAllJsonsComplete.Clear();
    });
    return state;
  }();
  return *s;
}

// ---- Small helpers ----

int Len(std::string_view text) { return engine::text::Utf16Length(text); }

// The exception's own class name, without namespaces, as the error lines show it.
std::string TypeName(const std::exception& e) {
  const char* mangled = typeid(e).name();
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it fails,
  // the mangled name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
  // Keeps what follows the last "::", so "std::runtime_error" becomes "runtime_error".
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string CurrentErrorText() {
  try {
    // Rethrows the exception being handled in order to learn its type. This works only when called
    // from a catch block; with no current exception a bare throw terminates the process.
    throw;
  } catch (const std::exception& e) {
    return TypeName(e) + ": " + e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Runs one step of the apply; a failure is reported and answered false so the caller takes its
// fallback and the apply goes on.
template <class F>
bool Contained(std::string_view step, F&& body) noexcept {
  try {
    // Nothing is rolled back on a throw: variables that the body has already changed stay changed,
    // which is why callers reset theirs when the answer is false.
    body();
    return true;
  } catch (...) {
    // Read here, while the exception is still current, and not inside the log callback.
    const std::string error = CurrentErrorText();
    FDS::Error(kLayer, kModule, "Apply Step Fail", [&] { return "step=" + std::string(step) + " error=" + error; });
    return false;
  }
}

// The settings asset's values, empty when the asset is missing.
const std::string& AdsDefault(const NetConfigsSO* so) {
  // A static empty text gives the missing-asset case something to refer to after the function
  // returns.
  static const std::string empty;
  return so ? so->adsConfigsAndroid : empty;
}
const std::string& AdsCountry(const NetConfigsSO* so) {
  static const std::string empty;
  return so ? so->adsConfigsCountry : empty;
}
const std::vector<Row>& CustomList(const NetConfigsSO* so) {
  static const std::vector<Row> empty;
  return so ? so->listCustomRemoteConfigs : empty;
}
const std::vector<NetConfigsSO::AdCoreInfos>& CoreList(const NetConfigsSO* so) {
  static const std::vector<NetConfigsSO::AdCoreInfos> empty;
  return so ? so->adCores : empty;
}

// The first core entry whose core answers that name.
const NetConfigsSO::AdCoreInfos* CoreEntry(const NetConfigsSO* so, std::string_view coreName) {
  for (const NetConfigsSO::AdCoreInfos& entry : CoreList(so)) {
    const AdCoreBase* core = entry.Core();
    // The pointer leads into the asset's own list and holds only as long as that list is not
    // changed. Entries without a core are passed over.
    if (core && core->AdCoreName() == coreName) return &entry;
  }
  return nullptr;
}

std::string Cached(std::string_view key, std::string_view fallback) {
  // The fallback is for a missing key. A key saved with an empty text reads as empty, so callers
  // that want the asset text then test the result once more.
  return engine::PlayerPrefs::GetString(key, fallback);
}

// The store holds a text of its own under the key (not the asset text a missing key reads as).
bool HasCached(std::string_view key) { return engine::PlayerPrefs::HasKey(key) && !Cached(key, "").empty(); }

// A record without fields: reading one only checks that the text is a JSON object.
struct AnyJsonObject {
  TARN_JSON_FIELDS()
};

// Every document the apply caches is a JSON object. A text that is not one is kept out of the store,
// so a broken remote value never becomes the fallback of a later (offline) launch; the empty text
// (nothing applied) may be stored.
bool Cacheable(std::string_view key, std::string_view text) {
  if (text.empty()) return true;
  try {
    (void)engine::JsonUtility::FromJson<AnyJsonObject>(text);
    return true;
  } catch (...) {
    FDS::Warn(kLayer, kModule, "Cache Rejected",
              [&] { return engine::text::Format("key={0} len={1} not a JSON object -> cache kept", key, Len(text)); });
    return false;
  }
}

template <class T>
void ContinueOnMainThread(const platform::Future<T>& future, engine::WeakRef<RemoteConfig> self,
                          std::function<void(RemoteConfig&, const platform::Future<T>&)> then) {
  future.ContinueWithOnMainThread([self, then = std::move(then)](platform::Future<T> done) {
    // If the component was destroyed while the work was pending, the continuation is dropped.
    // Callbacks are handed the live component for this reason and need not capture "this".
    if (RemoteConfig* rc = self.get()) then(*rc, done);
  });
}

}  // namespace

// ---- RemoteConfigEvent ----

RemoteConfigEvent::Fn RemoteConfigEvent::Guarded(Fn fn) const {
  // Wraps a handler so that its exception is logged and goes no further. Without this, one
  // throwing handler would cut short the remaining handlers and the apply that raised the event.
  // The name is captured by itself, so the wrapper does not refer back to the event object.
  return [fn = std::move(fn), name = name_] {
    try {
      fn();
    } catch (...) {
      const std::string error = CurrentErrorText();
      FDS::Error(kLayer, kModule, "Event Handler Fail",
                 [&] { return "event=" + std::string(name) + " error=" + error; });
    }
  };
}

void RemoteConfigEvent::Add(engine::HandlerKey key, Fn fn) {
  // An empty function must be refused before wrapping: the wrapper is never empty itself, and
  // would fail at every Invoke.
  if (fn) event_.Add(key, Guarded(std::move(fn)));
}

engine::HandlerKey RemoteConfigEvent::Add(Fn fn) {
  // A refused handler gives a default key, standing for no registration.
  if (!fn) return {};
  return event_.Add(Guarded(std::move(fn)));
}

engine::Subscription RemoteConfigEvent::Subscribe(Fn fn) {
  if (!fn) return {};
  return event_.Subscribe(Guarded(std::move(fn)));
}

// ---- Statics ----

RemoteConfig* RemoteConfig::Ins() { return S().ins.get(); }
RemoteConfigEvent& RemoteConfig::OnFirebaseInitialized() { return S().onFirebaseInitialized; }
RemoteConfigEvent& RemoteConfig::OnAdsConfigApplied() { return S().onAdsConfigApplied; }
RemoteConfigEvent& RemoteConfig::OnMediationConfigApplied() { return S().onMediationConfigApplied; }
RemoteConfigEvent& RemoteConfig::OnCustomConfigsApplied() { return S().onCustomConfigsApplied; }
RemoteConfigEvent& RemoteConfig::OnAllJsonsComplete() { return S().onAllJsonsComplete; }

// ---- Start-up ----

void RemoteConfig::Awake() { S().ins = this; }

void RemoteConfig::Start() {
  if (CountryRegionChecker* checker = countryRegionChecker.get()) {
    // A verdict delivered during this call is kept. If none is there when Check returns, "unknown"
    // is stored below so that the fetch has something to go on.
    checker->Check([this](const RegionCheckFinalResult& result) { regionCheckResult_ = result; });
  }
  if (!regionCheckResult_) {
    // The fetch waits for a verdict; without a checker (or one that refused) the device is "unknown".
    FDS::Warn(kLayer, kModule, "Country Check Skip", [] { return std::string("no checker verdict -> unknown"); });
    RegionCheckFinalResult unknown;
    unknown.verdict = RegionCheckVerdict::Unknown;
    unknown.finalReason = "No country checker.";
    regionCheckResult_ = std::move(unknown);
  }
  // Starts from an empty device list; the "devices" document fills it during the apply.
  deviceDebug_ = DeviceDebug{};

  FDS::Log(kLayer, kModule, "Init Start", [] { return std::string("Firebase"); });
  try {
    ContinueOnMainThread<platform::DependencyStatus>(
        platform::Sdks::FirebaseApp().CheckAndFixDependenciesAsync(), this,
        [](RemoteConfig& rc, const platform::Future<platform::DependencyStatus>& done) { rc.OnDependencyChecked(done); });
  } catch (...) {
    // A check that cannot even start counts as Firebase not available.
    OnDependencyChecked(platform::Future<platform::DependencyStatus>());
  }
}

// Ends in an apply on either branch. Without Firebase it applies at once, and RemoteText then
// answers empty texts, so the values come from the store or the asset. With Firebase it goes on to
// the defaults and the fetch.
void RemoteConfig::OnDependencyChecked(const platform::Future<platform::DependencyStatus>& done) {
  // A check that faulted or was cancelled leaves the status "not available".
  dependencyStatus_ = done.IsCompletedSuccessfully() ? done.Result() : platform::DependencyStatus::UnavailableOther;
  const std::string_view statusName = platform::DependencyStatusName(dependencyStatus_);
  if (dependencyStatus_ != platform::DependencyStatus::Available) {
    FDS::Error(kLayer, kModule, "Firebase Fail", [&] { return "status=" + std::string(statusName); });
    RefrectProperties();
    return;
  }
  // Set before the event is raised, because RemoteText answers nothing until it is true.
  isFirebaseInitialized_ = true;
  FDS::Log(kLayer, kModule, "Firebase Ready", [&] { return "status=" + std::string(statusName); });
  OnFirebaseInitialized().Invoke();
  BuildAndSetDefaults();
}

// Gathers one text per key in the order ads, cores, custom rows, and the first holder of a key
// keeps it. A saved text is preferred to the asset's, so Firebase's defaults follow what was last
// applied.
void RemoteConfig::BuildAndSetDefaults() {
  {
    // The surrounding block closes this flow before the fetch begins.
    auto scope = FDS::Flow(kLayer, kModule, "Defaults Build", [] { return std::string("Start"); });
    std::map<std::string, std::string> defaults;
    const bool built = Contained("defaults", [&] {
      const NetConfigsSO* so = NetConfigsSO::Ins();

      std::string adsText = Cached(adConfigSt, AdsDefault(so));
      // Covers a key that was saved with an empty text, for which the fallback is not used.
      if (adsText.empty()) adsText = AdsDefault(so);
      // Measured before the text is moved into the map.
      const int adsLen = Len(adsText);
      defaults.emplace(std::string(adConfigSt), std::move(adsText));
      FDS::Log(kLayer, kModule, "Defaults Base", [&] { return engine::text::Format("key={0} len={1}", adConfigSt, adsLen); },
               [&](FlowLogDetail& d) { d.AddKV("defaultsCount", defaults.size()); });

      const auto& cores = CoreList(so);
      if (cores.empty()) {
        FDS::Warn(kLayer, kModule, "Defaults Core Skip", [] { return std::string("ListAdCoreInfos empty"); });
      } else {
        int add = 0, skipNull = 0, skipEmpty = 0, dup = 0;
        for (const NetConfigsSO::AdCoreInfos& entry : cores) {
          const AdCoreBase* core = entry.Core();
          if (!core) {
            ++skipNull;
            continue;
          }
          std::string name = core->AdCoreName();
          if (name.empty()) {
            ++skipEmpty;
            continue;
          }
          // True for a repeated core name and also for a core named like the ads key, so dup
          // counts both.
          if (defaults.contains(name)) {
            ++dup;
            continue;
          }
          std::string text = Cached(name, entry.defaultConfigsAndroid);
          if (text.empty()) text = entry.defaultConfigsAndroid;
          defaults.emplace(std::move(name), std::move(text));
          ++add;
        }
        FDS::Log(kLayer, kModule, "Defaults Core Done",
                 [&] { return engine::text::Format("add={0} skipNull={1} skipEmpty={2} dup={3}", add, skipNull, skipEmpty, dup); },
                 [&](FlowLogDetail& d) { d.AddKV("listCount", cores.size()).AddKV("defaultsCount", defaults.size()); });
        if (dup > 0) FDS::Warn(kLayer, kModule, "Defaults Core Warn", [&] { return engine::text::Format("dup={0}", dup); });
      }

      const auto& custom = CustomList(so);
      if (custom.empty()) {
        FDS::Log(kLayer, kModule, "Defaults Custom Skip", [] { return std::string("ListCustomRemoteConfigs empty"); },
                 [&](FlowLogDetail& d) { d.AddKV("defaultsCount", defaults.size()); });
      } else {
        int add = 0, skipNull = 0, skipEmpty = 0, dup = 0, existed = 0;
        // Tells a key repeated within the table from one already taken by the ads text or a core.
        // With rows A, A, B, where B is also a core name, the result is add=1, dup=1, existed=1.
        std::set<std::string, std::less<>> seen;
        for (const Row& entry : custom) {
          if (entry.key.empty()) {
            ++skipEmpty;
            continue;
          }
          if (!seen.insert(entry.key).second) {
            ++dup;
            continue;
          }
          if (defaults.contains(entry.key)) {
            ++existed;
            continue;
          }
          std::string text = Cached(entry.key, entry.contentAndroid);
          if (text.empty()) text = entry.contentAndroid;
          defaults.emplace(entry.key, std::move(text));
          ++add;
        }
        FDS::Log(kLayer, kModule, "Defaults Custom Done",
                 [&] {
                   return engine::text::Format("add={0} skipNull={1} skipEmpty={2} dup={3} existed={4}", add, skipNull,
                                               skipEmpty, dup, existed);
                 },
                 [&](FlowLogDetail& d) { d.AddKV("listCount", custom.size()).AddKV("defaultsCount", defaults.size()); });
        if (dup > 0 || existed > 0) {
          FDS::Warn(kLayer, kModule, "Defaults Custom Warn",
                    [&] { return engine::text::Format("dup={0} existed={1}", dup, existed); });
        }
      }
    });

    // A map left half filled by an exception is not sent; the fetch starts regardless.
    if (built) {
      // Taken now because the map is moved away in the call, while the continuation still has to
      // log its size.
      const std::size_t count = defaults.size();
      try {
        ContinueOnMainThread<void>(
            platform::IFirebaseRemoteConfig::DefaultInstance().SetDefaultsAsync(std::move(defaults)), this,
            [count](RemoteConfig&, const platform::Future<void>& done) {
              if (done.IsFaulted()) {
                FDS::Error(kLayer, kModule, "Defaults Set Fail", [] { return std::string("SetDefaultsAsync faulted"); });
              } else {
                FDS::Log(kLayer, kModule, "Defaults Set Done", [count] { return engine::text::Format("count={0}", count); });
              }
            });
      } catch (const std::exception& e) {
        const std::string type = TypeName(e);
        FDS::Error(kLayer, kModule, "Defaults Set Throw", [&] { return type; });
      } catch (...) {
        FDS::Error(kLayer, kModule, "Defaults Set Throw", [] { return std::string("unknown exception"); });
      }
    }
  }
  // The fetch does not wait for the defaults: the value chains do not depend on them.
  StartCoroutine(FetchRoutine());
}

// ---- Fetch ----

engine::Routine RemoteConfig::FetchRoutine() {
  // Start stores a verdict before it asks for the dependency check, so on that path the condition
  // already holds here.
  co_await engine::WaitUntil([this] { return regionCheckResult_.has_value(); });
  // Must be false before the request goes out, or OnFetchCompleted would discard the answer as
  // late.
  isFetchTimeOut_ = false;
  FDS::Log(kLayer, kModule, "Fetch Start", [] { return std::string("FetchAsync"); });
  // Noted here and acted on below, so that the fallback apply runs outside the catch block.
  bool asked = true;
  try {
    ContinueOnMainThread<void>(platform::IFirebaseRemoteConfig::DefaultInstance().FetchAsync(0), this,
                               [](RemoteConfig& rc, const platform::Future<void>& done) { rc.OnFetchCompleted(done); });
  } catch (...) {
    asked = false;
  }
  if (!asked) {
    // A fetch that cannot be asked is a faulted fetch: apply from what the chains hold.
    FDS::Warn(kLayer, kModule, "Fetch Faulted", [] { return std::string("fallback apply"); });
    RefrectProperties();
    co_return;
  }
  // A watch left from an earlier fetch would mark this one as timed out, so it is stopped first.
  if (waitTimeOutRoutine_.running()) StopCoroutine(waitTimeOutRoutine_);
  waitTimeOutRoutine_ = StartCoroutine(WaitTimeOut(kFetchTimeOutSeconds));
}

engine::Routine RemoteConfig::WaitTimeOut(float seconds) {
  float elapsed = 0.f;
  while (true) {
    elapsed += engine::Time::deltaTime();  // game time: stands still at time scale 0
    // The limit has to be exceeded, not just reached: with frames of 0.5 s and a limit of 2 s, the
    // sums 0.5, 1, 1.5 and 2 go on and 2.5 ends the wait.
    if (elapsed > seconds) break;
    co_await engine::NextFrame{};
  }
  FDS::Warn(kLayer, kModule, "Fetch Timeout", [seconds] { return engine::text::Format("{0:0.#}s -> apply", seconds); });
  // Set before the apply, so that a fetch finishing later is ignored.
  isFetchTimeOut_ = true;
  RefrectProperties();
}

void RemoteConfig::OnFetchCompleted(const platform::Future<void>& done) {
  // The single apply has been used up by the timeout. Returning here also skips the activation of
  // values that arrived late.
  if (isFetchTimeOut_) {
    FDS::Warn(kLayer, kModule, "Fetch Ignored", [] { return std::string("timed out already"); });
    return;
  }
  // The watch has to stop before activation is requested. If it ran out while activation was
  // pending, it would take the one apply before the new values could be read.
  if (waitTimeOutRoutine_.running()) StopCoroutine(waitTimeOutRoutine_);
  waitTimeOutRoutine_ = {};

  if (done.IsCanceled()) {
    FDS::Warn(kLayer, kModule, "Fetch Canceled", [] { return std::string("fallback apply"); });
    RefrectProperties();
    return;
  }
  if (done.IsFaulted()) {
    FDS::Warn(kLayer, kModule, "Fetch Faulted", [] { return std::string("fallback apply"); });
    RefrectProperties();
    return;
  }
  FDS::Log(kLayer, kModule, "Fetch Done", [] { return std::string("completed"); });

  platform::ConfigInfo info;
  // If the fetch details cannot be read, the result is handled like a failed fetch and the apply
  // goes ahead.
  if (!Contained("fetch info", [&] { info = platform::IFirebaseRemoteConfig::DefaultInstance().Info(); })) {
    RefrectProperties();
    return;
  }
  const platform::LastFetchStatus status = info.LastFetchStatus();
  FDS::Log(kLayer, kModule, "Fetch Status", [status] { return std::string(platform::LastFetchStatusName(status)); });
  switch (status) {
    case platform::LastFetchStatus::Success: {
      // Fetched values become readable only once activated, so the apply waits for the
      // continuation. Its result is not examined: a false answer or a fault still leads to the
      // apply.
      const bool asked = Contained("activate", [&] {
        ContinueOnMainThread<bool>(platform::IFirebaseRemoteConfig::DefaultInstance().ActivateAsync(), this,
                                   [](RemoteConfig& rc, const platform::Future<bool>&) {
                                     FDS::Log(kLayer, kModule, "Activate Done", [] { return std::string("apply"); });
                                     rc.RefrectProperties();
                                   });
      });
      // No continuation will come if the request itself threw, so the apply is started from here.
      if (!asked) RefrectProperties();
      return;
    }
    case platform::LastFetchStatus::Failure: {
      const platform::FetchFailureReason reason = info.LastFetchFailureReason();
      // Other reasons go on to the same apply without a warning.
      if (reason == platform::FetchFailureReason::Throttled || reason == platform::FetchFailureReason::Error) {
        FDS::Warn(kLayer, kModule, "Fetch Fail",
                  [reason] { return "reason=" + std::string(platform::FetchFailureReasonName(reason)); });
      }
      RefrectProperties();
      return;
    }
    case platform::LastFetchStatus::Pending:
      FDS::Warn(kLayer, kModule, "Fetch Pending", [] { return std::string("fallback apply"); });
      RefrectProperties();
      return;
  }
  // Reached only by a status value outside the three cases, since each of them returns.
  RefrectProperties();
}

// ---- Apply ----

std::string RemoteConfig::RemoteText(std::string_view key) const {
  // An empty key is answered here without asking Firebase; the mediation step relies on that when
  // it has no valid core. GetValue may throw, so calls belong inside Contained.
  if (!isFirebaseInitialized_ || key.empty()) return {};
  return platform::IFirebaseRemoteConfig::DefaultInstance().GetValue(key).StringValue();
}

void RemoteConfig::RefrectProperties() {
  // Timeout, fetch result and start-up failure can all arrive here. The flag is raised before the
  // work starts, so a step or handler that calls back in cannot begin a second apply.
  if (isRefrectedProperties_) return;
  isRefrectedProperties_ = true;
  {
    auto scope = FDS::Flow(kLayer, kModule, "Apply Start", [] { return std::string("RefrectProperties"); });
    ApplySteps();
  }
}

void RemoteConfig::ApplySteps() {
  // Stays null if the lookup throws. assetOnly is then true and the accessors above answer empty
  // texts and lists, so the sequence still runs to its end.
  const NetConfigsSO* so = nullptr;
  Contained("settings", [&] { so = NetConfigsSO::Ins(); });
  // Fetched values count only with RemoteConfigs, and never in the editor.
  const bool assetOnly =
      !so || so->setupConfigNETType != InitNetType::RemoteConfigs || engine::Application::isEditor();

  // 1. Debug devices. A "devices" text that does not parse leaves the list empty.
  Contained("devices", [&] {
    // Read even when assetOnly is set, since the debug list decides the country check in that mode
    // too.
    const std::string text = RemoteText(devicesSt);
    if (!text.empty()) engine::JsonUtility::FromJsonOverwrite(text, deviceDebug_);
  });
  // The target-country verdict with the debug-device exception, read once for the three documents.
  const bool countryCheck = IsCountryCheck();

  // 2, 3. "ads_config" to the ads hub, then to the cache.
  std::string adsText;
  std::string adsSrc = "rc";
  const bool adsChosen = Contained("ads_config", [&] {
    if (assetOnly) {
      adsText = AdsDefault(so);
      adsSrc = "so";
    } else {
      // The labels name the link of the chain that gave the text, not where Firebase had it from.
      adsText = RemoteText(adConfigSt);
      if (adsText.empty()) {
        adsText = Cached(adConfigSt, AdsDefault(so));
        // A missing key reads as the asset text and is therefore labelled "cache" as well; "so" is
        // set here only when that read came back empty.
        adsSrc = adsText.empty() ? "so" : "cache";
        if (adsText.empty()) adsText = AdsDefault(so);
      }
    }
    // Overrides whichever source was chosen, the asset-only mode included, and is also the text
    // that gets cached.
    if (countryCheck) adsText = AdsCountry(so);
  });
  // The throw may have come after a text was already picked, so both text and label are set again.
  if (!adsChosen) {
    adsText = AdsDefault(so);
    adsSrc = "so";
  }
  // Stored before the hub and the event handlers run, so that they find the current text.
  ads_config_ = adsText;
  FDS::Log(kLayer, kModule, "Real Ads", [&] { return engine::text::Format("src={0} len={1}", adsSrc, Len(adsText)); });

  AdsLogic* hub = AdsLogic::Ins();
  Contained("InitAdsConfig", [&] {
    // Throwing turns a missing hub into an ordinary reported step failure, and caching and events
    // still follow.
    if (!hub) throw std::runtime_error("ads hub missing");
    hub->InitAdsConfig(adsText);
  });
  // Decided once and used for both writes, so a rejected text is reported a single time.
  const bool adsCacheable = Cacheable(adConfigSt, adsText);
  // Captures by reference and runs again in the final flush, so adsText must stay unchanged until
  // then.
  auto writeAdsCache = [&] {
    if (adsCacheable) engine::PlayerPrefs::SetString(adConfigSt, adsText);
  };
  Contained("ads_config cache", writeAdsCache);
  OnAdsConfigApplied().Invoke();

  // 4, 5. The chosen core's mediation document to the ads hub, then to the cache.
  std::string medKey;
  // Asked only after InitAdsConfig, because the ads document determines which core the hub names.
  Contained("AdCoreName", [&] { medKey = hub ? hub->AdCoreName() : std::string(); });
  // The key comes from remote data; only a core of the settings asset may name a store entry, so a
  // document cannot read or overwrite any other saved value.
  if (!medKey.empty() && !CoreEntry(so, medKey)) {
    FDS::Error(kLayer, kModule, "Real Med Key Unknown", [&] {
      return "adCoreKey=" + medKey + " not in adCores -> no core document, nothing cached";
    });
    // An empty key turns off the remote read, the saved read and the cache write of this document.
    medKey.clear();
  }
  std::string medText;
  std::string medSrc = "rc";
  // Looks the entry up when called, so it uses medKey as it stands after the check above.
  const auto coreDefault = [&] {
    const NetConfigsSO::AdCoreInfos* entry = CoreEntry(so, medKey);
    return entry ? entry->defaultConfigsAndroid : std::string();
  };
  const bool medChosen = Contained("mediation", [&] {
    if (assetOnly) {
      medText = coreDefault();
      medSrc = "so";
    } else {
      medText = RemoteText(medKey);
      if (medText.empty()) {
        // Read with an empty fallback, unlike the ads text, so a missing key is not mistaken for a
        // saved one: with nothing remote or saved and "{}" in the asset, the text is "{}" and the
        // label "so".
        if (!medKey.empty()) medText = Cached(medKey, "");
        medSrc = medText.empty() ? "so" : "cache";
        if (medText.empty()) medText = coreDefault();
      }
    }
    if (countryCheck) {
      // With no asset entry for the key there is no country text, and the text chosen above
      // remains.
      if (const NetConfigsSO::AdCoreInfos* entry = CoreEntry(so, medKey)) medText = entry->defaultConfigsCountry;
      medSrc = "so";
    }
  });
  if (!medChosen) {
    // Cleared first, so that if the default cannot be read either, the text is empty and not a
    // leftover of the failed choice.
    medText.clear();
    Contained("mediation default", [&] { medText = coreDefault(); });
    medSrc = "so";
  }
  mediation_config_ = medText;
  FDS::Log(kLayer, kModule, "Real Med",
           [&] { return engine::text::Format("adCoreKey={0} src={1} len={2}", medKey, medSrc, Len(medText)); });

  Contained("InitMediation", [&] {
    if (!hub) throw std::runtime_error("ads hub missing");
    hub->InitMediation(medText);
  });
  // The key is tested first: without one, the text is neither checked nor written.
  const bool medCacheable = !medKey.empty() && Cacheable(medKey, medText);
  auto writeMedCache = [&] {
    if (medCacheable) engine::PlayerPrefs::SetString(medKey, medText);
  };
  Contained("mediation cache", writeMedCache);
  OnMediationConfigApplied().Invoke();

  // 6, 7. The custom table, then each row to the cache.
  std::vector<Row> rows;
  const bool customChosen = Contained("custom", [&] {
    const auto& list = CustomList(so);
    if (list.empty()) {
      FDS::Log(kLayer, kModule, "Real Custom Skip", [] { return std::string("so list empty"); });
      // Counts as success: the table is set but empty, and later lookups report a miss.
      return;
    }
    int fromRc = 0, fromCache = 0, fromSo = 0;
    for (const Row& entry : list) {
      if (entry.key.empty()) continue;
      std::string text;
      if (assetOnly) {
        text = entry.contentAndroid;
        ++fromSo;
      } else {
        text = RemoteText(entry.key);
        if (!text.empty()) {
          ++fromRc;
        } else {
          // HasCached is false for a saved empty text, so the asset text is used then. fromCache
          // counts both outcomes, the saved text and the asset text.
          text = HasCached(entry.key) ? Cached(entry.key, entry.contentAndroid) : entry.contentAndroid;
          ++fromCache;
        }
      }
      rows.emplace_back(entry.key, std::move(text));
    }
    if (countryCheck) {
      // Drops the rows just built and takes the country column in their place. The three counters
      // still describe the first pass.
      rows.clear();
      for (const Row& entry : list) {
        if (!entry.key.empty()) rows.emplace_back(entry.key, entry.contentCountry);
      }
    }
    FDS::Log(kLayer, kModule, "Real Custom", [&] { return engine::text::Format("count={0}", rows.size()); },
             [&](FlowLogDetail& d) { d.AddKV("fromRc", fromRc).AddKV("fromCache", fromCache).AddKV("fromSo", fromSo); });
  });
  if (!customChosen) {
    // Rows added before the exception are discarded, so the table comes wholly from the asset and
    // does not mix sources.
    rows.clear();
    for (const Row& entry : CustomList(so)) {
      if (!entry.key.empty()) rows.emplace_back(entry.key, entry.contentAndroid);
    }
  }
  customRemoteConfigsRuntime_ = rows;
  // Points into rows, which must therefore not be changed or resized before the final flush.
  std::vector<const Row*> cacheRows;
  for (const Row& row : rows) {
    if (!row.key.empty() && Cacheable(row.key, row.contentAndroid)) cacheRows.push_back(&row);
  }
  auto writeCustomCache = [&] {
    for (const Row* row : cacheRows) engine::PlayerPrefs::SetString(row->key, row->contentAndroid);
  };
  Contained("custom cache", writeCustomCache);

  // 8. The game and the launch sequence take over from here.
  OnCustomConfigsApplied().Invoke();
  // Raised ahead of the flush and of isDataFetched_, so a handler must not expect that flag to be
  // set by this apply yet.
  OnAllJsonsComplete().Invoke();

  // 9. The caches once more, made durable.
  Contained("flush", [&] {
    // Repeats the earlier writes, so an entry that a handler altered in the meantime ends with the
    // applied text. The single Save then covers all three documents.
    writeAdsCache();
    writeMedCache();
    writeCustomCache();
    engine::PlayerPrefs::Save();
  });

  // 10.
  isDataFetched_ = true;
  FDS::Log(kLayer, kModule, "Apply Done", [&] {
    return engine::text::Format("adsLen={0} medLen={1} customCount={2}", Len(ads_config_), Len(mediation_config_),
                                rows.size());
  });
}

// ---- Queries ----

bool RemoteConfig::IsCountryCheck() const {
  // Without a verdict, or outside the target country, the answer is no and the device id is not
  // asked for.
  if (!regionCheckResult_ || !regionCheckResult_->isTargetCountry) return false;
  const std::string androidId = AndroidDeviceIdUtils::GetAndroidId();
  for (const std::string& device : deviceDebug_.debugDevices) {
    // A listed debug device gets the normal documents even inside the target country. The list is
    // empty until the "devices" step has run, so asking earlier misses this exception.
    if (device == androidId) return false;
  }
  return true;
}

// A miss, an empty row and an empty key all give an empty text; only the log line tells them
// apart.
std::string RemoteConfig::GetCustomRemoteConfigs(std::string_view key) const {
  if (key.empty()) {
    FDS::Warn(kLayer, kModule, "Custom Get Rejected", [] { return std::string("key is NULL/EMPTY"); });
    return {};
  }
  // Covers both a table not yet applied and one applied without rows.
  if (!customRemoteConfigsRuntime_ || customRemoteConfigsRuntime_->empty()) {
    FDS::Warn(kLayer, kModule, "Custom Get Miss", [key] { return "runtime empty key=" + std::string(key); });
    return {};
  }
  for (const Row& row : *customRemoteConfigsRuntime_) {
    // The first row with the key decides. If its text is empty the search ends there, and a later
    // row with the same key is not tried.
    if (row.key != key) continue;
    if (row.contentAndroid.empty()) {
      FDS::Warn(kLayer, kModule, "Custom Get Empty", [key] { return "key=" + std::string(key); });
      return {};
    }
    FDS::Log(kLayer, kModule, "Custom Get Hit",
             [&] { return engine::text::Format("key={0} len={1}", key, Len(row.contentAndroid)); });
    // contentAndroid holds whichever text was applied to the row, the country text included.
    return row.contentAndroid;
  }
  FDS::Warn(kLayer, kModule, "Custom Get Miss", [key] { return "key=" + std::string(key); });
  return {};
}

}  // namespace tarn
