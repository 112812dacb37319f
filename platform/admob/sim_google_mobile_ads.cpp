/*
 * Simulates the ad SDK inside the process: calls are recorded in SdkCalls, and answers are
 * scheduled on SdkScheduler after delays taken from a script. The script lives in a State shared
 * by the loads, the preloader pools, the ads and the banner views, which look up the entry of
 * their ad unit there. Loads and pools get an ad or an error from LoadOne, while banner views make
 * their own answers. Records passed to callbacks by pointer go through Lend and are gone once the
 * callback returns. Callbacks run with none of the mutexes here held, so they may call back into
 * the same object.
 */
#include "platform/admob/sim_google_mobile_ads.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <mutex>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdk/sdk_scheduler.h"

namespace platform {

namespace {

constexpr std::string_view kDomain = "com.google.android.gms.ads";
constexpr std::string_view kReleased = "<released>";
constexpr int kMaxPoolSize = 15;

// Records the SDK lends to a callback are scrubbed before they are freed, so a reader that kept a
// pointer past the callback sees nothing usable (and a sanitizer sees the use after free).
void Scrub(AdError& e) { e = AdError(-1, std::string(kReleased), std::string(kReleased)); }
// This overload is needed beside the AdError one: through the base reference just the code, domain
// and message would be overwritten, leaving the response info readable.
void Scrub(LoadAdError& e) { e = LoadAdError(-1, std::string(kReleased), std::string(kReleased)); }
void Scrub(AdValue& v) { v = AdValue{AdValuePrecision::Unknown, -1, std::string(kReleased)}; }
void Scrub(Reward& r) { r = Reward{std::string(kReleased), -1}; }
void Scrub(ResponseInfo& r) { r = ResponseInfo(std::string(kReleased), {}); }
void Scrub(InitializationStatus& s) { s = InitializationStatus({{std::string(kReleased), AdapterStatus{}}}); }

// Lends a record to fn and scrubs it when fn returns (or throws).
template <class T, class Fn>
void Lend(std::unique_ptr<T> record, Fn&& fn) {
  // This local is destroyed before the record parameter, so the scrub writes to memory that is
  // still owned, and the unique_ptr frees it afterwards.
  struct Scrubber {
    T* record;
    ~Scrubber() {
      if (record) Scrub(*record);
    }
  } scrubber{record.get()};
  fn(record.get());
}

// True for empty text as well, since all_of holds on an empty range. The range '\t' to '\r' covers
// tab, line feed, vertical tab, form feed and carriage return.
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// Builds the names used in the call record, such as "RewardedAd.Show" for Rewarded and "Show".
std::string CallName(AdFormat format, std::string_view what) {
  return std::string(AdFormatName(format)) + "Ad." + std::string(what);
}

std::string PreloaderCall(AdFormat format, std::string_view what) {
  return std::string(AdFormatName(format)) + "AdPreloader." + std::string(what);
}

// A null error becomes a JSON null, so the record can tell "no error" from an error. The domain is
// left out.
nlohmann::json ErrorArgs(const AdError* e) {
  if (!e) return nullptr;
  return nlohmann::json{{"code", e->GetCode()}, {"message", e->GetMessage()}};
}

}  // namespace

// A unit with its own entry uses that entry alone; nothing is merged with the defaults at this
// point. The reference points into the script and dies when the script is replaced, which is why
// State::Unit returns a copy made under the lock.
const AdmobUnitScript& GoogleMobileAdsScript::ForUnit(const std::string& adUnitId) const {
  auto it = units.find(adUnitId);
  return it == units.end() ? defaults : it->second;
}

// The script, the request configuration and the response counter, shared with queued work and ads.
struct SimGoogleMobileAds::State {
  // Guards all the fields below, which the caller's thread and the scheduled work both touch.
  mutable std::mutex mutex;
  GoogleMobileAdsScript script;
  RequestConfiguration requestConfiguration;
  std::uint64_t nextResponse = 0;
  // Banner-view load answers per unit, for "failLoads".
  std::map<std::string, int> viewLoads;

  // Whether this view load answers with an ad.
  bool ViewLoadFills(const std::string& adUnitId, const AdmobUnitScript& unit) {
    std::lock_guard lock(mutex);
    // Takes the count before raising it, and failed loads count too. With failLoads at 2, loads 0
    // and 1 fail, and from load 2 on the answer follows "fill". A unit not seen before starts at
    // 0.
    const int n = viewLoads[adUnitId]++;
    return n >= unit.failLoads && unit.fill;
  }

  AdmobUnitScript Unit(const std::string& adUnitId) const {
    std::lock_guard lock(mutex);
    return script.ForUnit(adUnitId);
  }

  // Loaded and failed responses draw from the same counter, so ids keep rising across both:
  // "sim-response-1", "sim-response-2" and so on.
  ResponseInfo NewResponse(const AdmobUnitScript& unit, bool loaded) {
    std::uint64_t n;
    {
      std::lock_guard lock(mutex);
      n = ++nextResponse;
    }
    AdapterResponseInfo adapter;
    // For a failed load the adapter stays empty, and its empty class name is what ResponseInfo's
    // readers take as "nothing loaded".
    if (loaded) {
      adapter.AdapterClassName = unit.adapterClassName;
      adapter.AdSourceId = unit.adSourceId;
      adapter.AdSourceName = unit.adSourceName;
      adapter.AdSourceInstanceId = unit.adSourceId + ".sim";
      adapter.AdSourceInstanceName = unit.adSourceName + " (sim)";
      // Script times are seconds: a latency of 0.25 is reported as 250 ms, with fractions of a
      // millisecond cut off.
      adapter.LatencyMillis = static_cast<std::int64_t>(unit.latency * 1000.0);
    }
    return ResponseInfo("sim-response-" + std::to_string(n), std::move(adapter));
  }
};

namespace {

using State = SimGoogleMobileAds::State;

// What the three simulated ad kinds share: the loaded response, the one show and its events.
template <class Base>
class SimAd : public Base, public std::enable_shared_from_this<SimAd<Base>> {
 public:
  // The ad holds the State weakly, so an ad the app keeps doesn't keep the simulator's State
  // alive.
  SimAd(std::weak_ptr<State> sim, std::string adUnitId, ResponseInfo response)
      : sim_(std::move(sim)), adUnitId_(std::move(adUnitId)), response_(std::move(response)) {}

  std::string GetAdUnitID() const override { return adUnitId_; }

  // Turns false after the first Show, even one that failed or was dropped, and after Destroy.
  bool CanShowAd() const override {
    bool can;
    {
      std::lock_guard lock(mutex_);
      can = !shown_ && !destroyed_;
    }
    SdkCalls::Record(SimGoogleMobileAds::kSdk, Call("CanShowAd"), {{"adUnitId", adUnitId_}, {"canShowAd", can}});
    return can;
  }

  // Just marks the ad. Events already scheduled by an earlier show are still raised, because the
  // Raise methods don't look at this flag.
  void Destroy() override {
    SdkCalls::Record(SimGoogleMobileAds::kSdk, Call("Destroy"), {{"adUnitId", adUnitId_}});
    std::lock_guard lock(mutex_);
    destroyed_ = true;
  }

  ResponseInfo GetResponseInfo() const override { return response_; }

 protected:
  std::string Call(std::string_view what) const { return CallName(this->Format(), what); }

  // Decides the outcome of a show under the lock, then schedules the matching events. The checks
  // run in order: destroyed, already shown, scripted failure, scripted drop. The first three end
  // in one failed event, the last in no event at all.
  void StartShow(std::function<void(const Reward*)> onReward) {
    SdkCalls::Record(SimGoogleMobileAds::kSdk, Call("Show"), {{"adUnitId", adUnitId_}});
    std::shared_ptr<State> sim = sim_.lock();
    // Once the simulator is gone, the show goes on with a default script.
    const AdmobUnitScript unit = sim ? sim->Unit(adUnitId_) : AdmobUnitScript{};
    std::optional<AdError> failure;
    bool fails = false;
    bool dropped = false;
    {
      std::lock_guard lock(mutex_);
      // Tested before shown_, so an ad that was shown and then destroyed reports code 2, not code
      // 1.
      if (destroyed_) {
        fails = true;
        failure = AdError(2, std::string(kDomain), "The ad is not ready.");
      } else if (shown_) {
        fails = true;
        failure = AdError(1, std::string(kDomain), "The ad has already been shown.");
      } else if (unit.showFails) {
        fails = true;
        // With showErrorNull the failure stays empty while fails is true, and the failed event
        // then carries a null error.
        if (!unit.showErrorNull) failure = AdError(unit.showErrorCode, std::string(kDomain), unit.showErrorMessage);
      } else {
        dropped = unit.showDropped;
      }
      // Set on each path, so a failed or dropped show uses the ad up as well. Testing and setting
      // under one lock keeps two threads from both starting a show.
      shown_ = true;
    }
    if (dropped) return;
    // The scheduled events hold the ad strongly, so they still arrive when the caller drops its
    // pointer right after Show. This needs the ad to be owned by a shared_ptr, as MakeAd ensures.
    auto self = this->shared_from_this();
    const double open = unit.openLatency;
    if (fails) {
      SdkScheduler::Schedule(SimGoogleMobileAds::kSdk, open, [self, failure] { self->RaiseFailed(failure); });
      return;
    }
    // The script entry is copied into the work, so changing the script during a show doesn't alter
    // that show.
    SdkScheduler::Schedule(SimGoogleMobileAds::kSdk, open, [self, unit] { self->RaiseOpened(unit); });
    if (unit.clickAfter) {
      // Click, reward and close times count from the opening: openLatency 0.5 and clickAfter 2
      // give a click 2.5 s after Show.
      SdkScheduler::Schedule(SimGoogleMobileAds::kSdk, open + *unit.clickAfter, [self] { self->RaiseClicked(); });
    }
    // The reward is dropped if the ad would close before it is due. With closeAfter 5, a
    // rewardAfter of 5 is granted and one of 6 is not. Interstitial and app-open ads pass an empty
    // handler and skip this.
    if (onReward && (!unit.closeAfter || unit.rewardAfter <= *unit.closeAfter)) {
      SdkScheduler::Schedule(SimGoogleMobileAds::kSdk, open + unit.rewardAfter,
                             [self, unit, onReward = std::move(onReward)] { self->RaiseReward(unit, onReward); });
    }
    // Without closeAfter the ad stays open and no closed event comes.
    if (unit.closeAfter) {
      SdkScheduler::Schedule(SimGoogleMobileAds::kSdk, open + *unit.closeAfter, [self] { self->RaiseClosed(); });
    }
  }

 private:
  // Raises opened, then impression, then paid, in one scheduled step. Listeners see them in that
  // order with no other delay between them.
  void RaiseOpened(const AdmobUnitScript& unit) {
    SdkCalls::RecordCallback(SimGoogleMobileAds::kSdk, Call("OnAdFullScreenContentOpened"), {{"adUnitId", adUnitId_}});
    this->OnAdFullScreenContentOpened.Raise();
    SdkCalls::RecordCallback(SimGoogleMobileAds::kSdk, Call("OnAdImpressionRecorded"), {{"adUnitId", adUnitId_}});
    this->OnAdImpressionRecorded.Raise();
    if (!unit.paid) return;
    std::unique_ptr<AdValue> value;
    // Without revenueMicros the paid event is still raised, but with a null value.
    if (unit.revenueMicros) value.reset(new AdValue{unit.precision, *unit.revenueMicros, unit.currencyCode});
    nlohmann::json args = {{"adUnitId", adUnitId_}};
    // The record's arguments are filled first, because the value is moved into Lend below and
    // scrubbed there.
    if (value) {
      args["valueMicros"] = value->Value;
      args["currencyCode"] = value->CurrencyCode;
      args["precision"] = AdValuePrecisionName(value->Precision);
    } else {
      args["adValue"] = nullptr;
    }
    SdkCalls::RecordCallback(SimGoogleMobileAds::kSdk, Call("OnAdPaid"), std::move(args));
    if (value) {
      Lend(std::move(value), [this](const AdValue* v) { this->OnAdPaid.Raise(v); });
    } else {
      this->OnAdPaid.Raise(nullptr);
    }
  }

  void RaiseClicked() {
    SdkCalls::RecordCallback(SimGoogleMobileAds::kSdk, Call("OnAdClicked"), {{"adUnitId", adUnitId_}});
    this->OnAdClicked.Raise();
  }

  void RaiseReward(const AdmobUnitScript& unit, const std::function<void(const Reward*)>& onReward) {
    SdkCalls::RecordCallback(SimGoogleMobileAds::kSdk, Call("OnUserEarnedReward"),
                             {{"adUnitId", adUnitId_}, {"type", unit.rewardType}, {"amount", unit.rewardAmount}});
    Lend(std::make_unique<Reward>(Reward{unit.rewardType, unit.rewardAmount}), [&](const Reward* r) { onReward(r); });
  }

  void RaiseClosed() {
    SdkCalls::RecordCallback(SimGoogleMobileAds::kSdk, Call("OnAdFullScreenContentClosed"), {{"adUnitId", adUnitId_}});
    this->OnAdFullScreenContentClosed.Raise();
  }

  void RaiseFailed(const std::optional<AdError>& failure) {
    SdkCalls::RecordCallback(SimGoogleMobileAds::kSdk, Call("OnAdFullScreenContentFailed"),
                             {{"adUnitId", adUnitId_}, {"error", failure ? ErrorArgs(&*failure) : nlohmann::json()}});
    // Gives listeners a null error, the case scripted with showErrorNull.
    if (!failure) return this->OnAdFullScreenContentFailed.Raise(nullptr);
    // Lends a copy, since the failure captured by the scheduled work is const and can't be
    // scrubbed.
    Lend(std::make_unique<AdError>(*failure), [this](const AdError* e) { this->OnAdFullScreenContentFailed.Raise(e); });
  }

  std::weak_ptr<State> sim_;
  // The id and the response are const, so they are read without the lock; the mutex below guards
  // just the two flags.
  const std::string adUnitId_;
  const ResponseInfo response_;
  mutable std::mutex mutex_;
  bool shown_ = false;
  bool destroyed_ = false;
};

class SimInterstitialAd final : public SimAd<InterstitialAd> {
 public:
  using SimAd::SimAd;
  // The empty handler tells StartShow that there is no reward to schedule.
  void Show() override { StartShow({}); }
};

class SimAppOpenAd final : public SimAd<AppOpenAd> {
 public:
  using SimAd::SimAd;
  void Show() override { StartShow({}); }
};

class SimRewardedAd final : public SimAd<RewardedAd> {
 public:
  using SimAd::SimAd;
  void Show(std::function<void(const Reward*)> userRewardEarnedCallback) override {
    // The SDK's rewarded show always has a reward handler, even an empty one.
    if (!userRewardEarnedCallback) userRewardEarnedCallback = [](const Reward*) {};
    StartShow(std::move(userRewardEarnedCallback));
  }
};

// The class made here must match the format, because Load casts the result to the format's ad type
// without a check. Null is returned for a number outside the enumerators.
std::shared_ptr<FullScreenAd> MakeAd(AdFormat format, const std::shared_ptr<State>& sim, const std::string& adUnitId,
                                     ResponseInfo response) {
  switch (format) {
    case AdFormat::Interstitial: return std::make_shared<SimInterstitialAd>(sim, adUnitId, std::move(response));
    case AdFormat::Rewarded: return std::make_shared<SimRewardedAd>(sim, adUnitId, std::move(response));
    case AdFormat::AppOpen: return std::make_shared<SimAppOpenAd>(sim, adUnitId, std::move(response));
  }
  return nullptr;
}

// The answer of one load: an ad, an error, or (when scripted) neither.
struct LoadResult {
  // At most one of the two is set; with nullResult both stay empty.
  std::shared_ptr<FullScreenAd> ad;
  std::unique_ptr<LoadAdError> error;
};

LoadResult LoadOne(AdFormat format, const std::shared_ptr<State>& sim, const std::string& adUnitId,
                   const AdmobUnitScript& unit) {
  LoadResult result;
  // A blank unit id fails before the script is consulted, even if the script asks for a fill or
  // for no answer.
  if (IsBlank(adUnitId)) {
    result.error = std::make_unique<LoadAdError>(1, std::string(kDomain), "Invalid request: the ad unit ID is empty.",
                                                 sim->NewResponse(unit, false));
  } else if (unit.nullResult) {
  } else if (unit.fill) {
    result.ad = MakeAd(format, sim, adUnitId, sim->NewResponse(unit, true));
  } else {
    // Failed loads also take a response number, while a nullResult takes none.
    result.error = std::make_unique<LoadAdError>(unit.errorCode, std::string(kDomain), unit.errorMessage,
                                                 sim->NewResponse(unit, false));
  }
  return result;
}

// Must run while the result still owns the ad and the error, so callers record it before moving
// either into a callback.
nlohmann::json LoadArgs(const std::string& adUnitId, const LoadResult& r) {
  nlohmann::json args = {{"adUnitId", adUnitId}, {"loaded", r.ad != nullptr}, {"error", ErrorArgs(r.error.get())}};
  if (r.ad) {
    ResponseInfo info = r.ad->GetResponseInfo();
    args["responseId"] = info.GetResponseId();
    args["adapter"] = info.GetMediationAdapterClassName();
  }
  return args;
}

}  // namespace

// One format's pools, shared with the queued slot loads.
class SimGoogleMobileAds::SimPreloader final : public AdPreloader {
 public:
  // The pools live in a Core that queued loads share, so such work can still run after the
  // preloader itself is gone.
  SimPreloader(std::shared_ptr<State> sim, AdFormat format) : core_(std::make_shared<Core>()) {
    core_->sim = std::move(sim);
    core_->format = format;
  }

  bool Preload(const std::string& preloadId, const PreloadConfiguration& configuration, Preloaded onAdPreloaded,
               FailedToPreload onAdFailedToPreload, AdsExhausted onAdsExhausted) override {
    SdkCalls::Record(kSdk, PreloaderCall(core_->format, "Preload"),
                     {{"preloadId", preloadId},
                      {"adUnitId", configuration.AdUnitId},
                      {"bufferSize", configuration.BufferSize}});
    auto pool = std::make_shared<Pool>();
    pool->id = preloadId;
    pool->configuration = configuration;
    pool->onPreloaded = std::move(onAdPreloaded);
    pool->onFailed = std::move(onAdFailedToPreload);
    pool->onExhausted = std::move(onAdsExhausted);
    // Clamps the size to 1 through 15: a BufferSize of 0 gives one slot and 40 gives fifteen.
    const int slots = std::clamp(configuration.BufferSize, 1, kMaxPoolSize);
    {
      std::lock_guard lock(core_->mutex);
      // For an id in use, the new pool and its callbacks are discarded and the existing pool
      // carries on. The lookup and the insertion share one lock, so two callers can't both
      // register the id.
      if (core_->pools.contains(preloadId)) return false;
      core_->pools.emplace(preloadId, pool);
    }
    // Each slot schedules its own load. A BufferSize of 3 leads to three separate answers, each
    // with its own callback.
    for (int i = 0; i < slots; ++i) FillSlot(core_, pool);
    return true;
  }

  // An unknown id reads as not available, just like an empty pool.
  bool IsAdAvailable(const std::string& preloadId) override {
    bool available = false;
    {
      std::lock_guard lock(core_->mutex);
      if (auto it = core_->pools.find(preloadId); it != core_->pools.end()) available = !it->second->ready.empty();
    }
    SdkCalls::Record(kSdk, PreloaderCall(core_->format, "IsAdAvailable"),
                     {{"preloadId", preloadId}, {"available", available}});
    return available;
  }

  std::shared_ptr<FullScreenAd> DequeueAd(const std::string& preloadId) override {
    std::shared_ptr<FullScreenAd> ad;
    std::shared_ptr<Pool> pool;
    bool exhausted = false;
    {
      std::lock_guard lock(core_->mutex);
      // The pool pointer is set just when an ad is taken. An unknown id and an empty pool
      // therefore both return null below, with no refill and no exhausted notice.
      if (auto it = core_->pools.find(preloadId); it != core_->pools.end() && !it->second->ready.empty()) {
        pool = it->second;
        ad = pool->ready.front();
        pool->ready.pop_front();
        exhausted = pool->ready.empty();
      }
    }
    SdkCalls::Record(kSdk, PreloaderCall(core_->format, "DequeueAd"), {{"preloadId", preloadId}, {"ad", ad != nullptr}});
    if (!pool) return nullptr;
    if (exhausted) {
      // The notice is scheduled with no delay instead of being called here, so that it runs as SDK
      // work and not inside DequeueAd. The weak pointer and the Current check drop it if the pool
      // is destroyed first.
      std::weak_ptr<Pool> weak = pool;
      SdkScheduler::Schedule(kSdk, 0, [core = core_, weak] {
        auto p = Current(core, weak);
        if (!p) return;
        SdkCalls::RecordCallback(kSdk, PreloaderCall(core->format, "OnAdsExhausted"), {{"preloadId", p->id}});
        if (p->onExhausted) p->onExhausted(p->id);
      });
    }
    // One load per ad taken brings the pool back towards its size.
    FillSlot(core_, pool);
    return ad;
  }

  void Destroy(const std::string& preloadId) override {
    SdkCalls::Record(kSdk, PreloaderCall(core_->format, "Destroy"), {{"preloadId", preloadId}});
    std::lock_guard lock(core_->mutex);
    // Nothing queued is cancelled: pending loads find through Current that their pool is no longer
    // registered and do nothing. Ads already taken from the pool are unaffected.
    core_->pools.erase(preloadId);
  }

  void DestroyAll() override {
    SdkCalls::Record(kSdk, PreloaderCall(core_->format, "DestroyAll"));
    Reset();
  }

  // Clears the pools without recording a call, so that the simulator's own Reset leaves no
  // DestroyAll in the record.
  void Reset() {
    std::lock_guard lock(core_->mutex);
    core_->pools.clear();
  }

 private:
  struct Pool {
    std::string id;
    PreloadConfiguration configuration;
    Preloaded onPreloaded;
    FailedToPreload onFailed;
    AdsExhausted onExhausted;
    // Oldest ad at the front. Guarded by the Core's mutex, since the pool has none of its own.
    std::deque<std::shared_ptr<FullScreenAd>> ready;
  };

  struct Core {
    std::mutex mutex;
    std::shared_ptr<State> sim;
    AdFormat format = AdFormat::Interstitial;
    std::map<std::string, std::shared_ptr<Pool>> pools;
  };

  // The pool when it is still the one registered under its id (not destroyed meanwhile).
  static std::shared_ptr<Pool> Current(const std::shared_ptr<Core>& core, const std::weak_ptr<Pool>& weak) {
    // Comparing the pointer and not just the id matters when an id is destroyed and preloaded
    // again: late loads of the old pool must not fill the new one.
    auto pool = weak.lock();
    if (!pool) return nullptr;
    std::lock_guard lock(core->mutex);
    auto it = core->pools.find(pool->id);
    return it != core->pools.end() && it->second == pool ? pool : nullptr;
  }

  // Loads one ad for the pool after the unit's latency. The script entry is read now, so a change
  // made before the answer doesn't affect this load.
  static void FillSlot(const std::shared_ptr<Core>& core, const std::shared_ptr<Pool>& pool) {
    const std::string adUnitId = pool->configuration.AdUnitId;
    const AdmobUnitScript unit = core->sim->Unit(adUnitId);
    std::weak_ptr<Pool> weak = pool;
    SdkScheduler::Schedule(kSdk, unit.latency, [core, weak, adUnitId, unit] {
      auto p = Current(core, weak);
      if (!p) return;
      LoadResult result = LoadOne(core->format, core->sim, adUnitId, unit);
      if (result.ad) {
        ResponseInfo info = result.ad->GetResponseInfo();
        {
          // The ad goes into the pool before the callback runs, so a handler that dequeues at once
          // finds it. The lock ends before the callback for the same reason: DequeueAd takes it
          // again.
          std::lock_guard lock(core->mutex);
          p->ready.push_back(result.ad);
        }
        SdkCalls::RecordCallback(kSdk, PreloaderCall(core->format, "OnAdPreloaded"),
                                 {{"preloadId", p->id}, {"adUnitId", adUnitId}, {"responseId", info.GetResponseId()}});
        if (p->onPreloaded)
          Lend(std::make_unique<ResponseInfo>(std::move(info)), [&](const ResponseInfo* r) { p->onPreloaded(p->id, r); });
        return;
      }
      std::unique_ptr<AdError> error;
      // Copies just the AdError part, because the preload callback takes that type; the response
      // info of the load error is dropped.
      if (result.error) error = std::make_unique<AdError>(*result.error);
      SdkCalls::RecordCallback(kSdk, PreloaderCall(core->format, "OnAdFailedToPreload"),
                               {{"preloadId", p->id}, {"adUnitId", adUnitId}, {"error", ErrorArgs(error.get())}});
      // A failed slot isn't loaded again here, so scripts that let a preload fail leave the pool
      // with one ad fewer.
      if (!p->onFailed) return;
      if (!error) return p->onFailed(p->id, nullptr);
      Lend(std::move(error), [&](const AdError* e) { p->onFailed(p->id, e); });
    });
  }

  std::shared_ptr<Core> core_;
};

// The array positions must agree with the switch in Preloader(). All three preloaders share the
// one State.
SimGoogleMobileAds::SimGoogleMobileAds() : state_(std::make_shared<State>()) {
  preloaders_[0] = std::make_unique<SimPreloader>(state_, AdFormat::Interstitial);
  preloaders_[1] = std::make_unique<SimPreloader>(state_, AdFormat::Rewarded);
  preloaders_[2] = std::make_unique<SimPreloader>(state_, AdFormat::AppOpen);
}

// Defaulted here, where SimPreloader is a complete type, as destroying the preloaders requires.
SimGoogleMobileAds::~SimGoogleMobileAds() = default;

void SimGoogleMobileAds::Initialize(std::function<void(const InitializationStatus* status)> onInitialized) {
  SdkCalls::Record(kSdk, "MobileAds.Initialize");
  // Copied under the lock, so the scheduled answer uses the script as it was when Initialize was
  // called.
  AdmobInitScript init;
  {
    std::lock_guard lock(state_->mutex);
    init = state_->script.initialize;
  }
  // The call is recorded but no answer is scheduled, which lets a caller's timeout be tested.
  if (init.outcome == AdmobInitOutcome::Never) return;
  SdkScheduler::Schedule(kSdk, init.latency, [init, onInitialized = std::move(onInitialized)] {
    if (init.outcome == AdmobInitOutcome::Null) {
      SdkCalls::RecordCallback(kSdk, "MobileAds.Initialize", {{"status", nullptr}});
      if (onInitialized) onInitialized(nullptr);
      return;
    }
    nlohmann::json adapters = nlohmann::json::object();
    // The record keeps just each adapter's state; descriptions and latencies reach the callback
    // alone.
    for (const auto& [name, status] : init.adapters) adapters[name] = AdapterStateName(status.InitializationState);
    SdkCalls::RecordCallback(kSdk, "MobileAds.Initialize", {{"adapters", std::move(adapters)}});
    if (!onInitialized) return;
    Lend(std::make_unique<InitializationStatus>(init.adapters),
         [&](const InitializationStatus* status) { onInitialized(status); });
  });
}

void SimGoogleMobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
  SdkCalls::Record(kSdk, "MobileAds.SetRequestConfiguration",
                   {{"testDeviceIds", configuration.TestDeviceIds},
                    {"maxAdContentRating", MaxAdContentRatingName(configuration.MaxAdContentRating)},
                    {"tagForChildDirectedTreatment", TagName(configuration.TagForChildDirectedTreatment)},
                    {"tagForUnderAgeOfConsent", TagName(configuration.TagForUnderAgeOfConsent)}});
  std::lock_guard lock(state_->mutex);
  // Kept so that GetRequestConfiguration can return it; the simulated loads don't depend on it.
  state_->requestConfiguration = configuration;
}

RequestConfiguration SimGoogleMobileAds::GetRequestConfiguration() {
  SdkCalls::Record(kSdk, "MobileAds.GetRequestConfiguration");
  std::lock_guard lock(state_->mutex);
  return state_->requestConfiguration;
}

void SimGoogleMobileAds::SetiOSAppPauseOnBackground(bool pause) {
  SdkCalls::Record(kSdk, "MobileAds.SetiOSAppPauseOnBackground", {{"pause", pause}});
}

void SimGoogleMobileAds::OpenAdInspector(std::function<void(const AdError* error)> onClosed) {
  SdkCalls::Record(kSdk, "MobileAds.OpenAdInspector");
  std::optional<AdError> error;
  double latency;
  {
    std::lock_guard lock(state_->mutex);
    error = state_->script.adInspectorError;
    // The inspector has no delay of its own and reuses the start-up latency.
    latency = state_->script.initialize.latency;
  }
  SdkScheduler::Schedule(kSdk, latency, [error, onClosed = std::move(onClosed)] {
    SdkCalls::RecordCallback(kSdk, "MobileAds.OpenAdInspector", {{"error", ErrorArgs(error ? &*error : nullptr)}});
    if (!onClosed) return;
    if (!error) return onClosed(nullptr);
    Lend(std::make_unique<AdError>(*error), [&](const AdError* e) { onClosed(e); });
  });
}

// An empty action is ignored without a record. Others go to the engine's main-thread queue and not
// to SdkScheduler, which runs the SDK's own work.
void SimGoogleMobileAds::ExecuteInUpdate(std::function<void()> action) {
  if (!action) return;
  SdkCalls::Record(kSdk, "MobileAdsEventExecutor.ExecuteInUpdate");
  engine::MainThread::Post(std::move(action));
}

// The shared body of the three load calls. Ad sets the callback's type and Impl the format; the
// two must belong together, because the pointer cast below is unchecked.
template <class Ad, class Impl>
void SimGoogleMobileAds::Load(const std::string& adUnitId, LoadCallback<Ad> callback) {
  constexpr AdFormat format = Impl::kFormat;
  SdkCalls::Record(kSdk, CallName(format, "Load"), {{"adUnitId", adUnitId}});
  // Taken at the time of the call, so loads already under way keep the script entry they started
  // with.
  const AdmobUnitScript unit = state_->Unit(adUnitId);
  SdkScheduler::Schedule(kSdk, unit.latency, [state = state_, adUnitId, unit, callback = std::move(callback)] {
    LoadResult result = LoadOne(format, state, adUnitId, unit);
    SdkCalls::RecordCallback(kSdk, CallName(format, "Load"), LoadArgs(adUnitId, result));
    if (!callback) return;
    std::shared_ptr<Ad> ad = std::static_pointer_cast<Ad>(std::move(result.ad));
    // Covers two answers: an ad with no error, and neither of them when nullResult is scripted.
    if (!result.error) return callback(std::move(ad), nullptr);
    Lend(std::move(result.error), [&](const LoadAdError* e) { callback(std::move(ad), e); });
  });
}

namespace {
// These three tags carry the format as a compile-time constant for Load.
struct InterstitialKind {
  static constexpr AdFormat kFormat = AdFormat::Interstitial;
};
struct RewardedKind {
  static constexpr AdFormat kFormat = AdFormat::Rewarded;
};
struct AppOpenKind {
  static constexpr AdFormat kFormat = AdFormat::AppOpen;
};
}  // namespace

// The request is ignored here and in the two loads below; the unit id alone picks the answer.
void SimGoogleMobileAds::LoadInterstitialAd(const std::string& adUnitId, const AdRequest&,
                                            LoadCallback<InterstitialAd> callback) {
  Load<InterstitialAd, InterstitialKind>(adUnitId, std::move(callback));
}

void SimGoogleMobileAds::LoadRewardedAd(const std::string& adUnitId, const AdRequest&,
                                        LoadCallback<RewardedAd> callback) {
  Load<RewardedAd, RewardedKind>(adUnitId, std::move(callback));
}

void SimGoogleMobileAds::LoadAppOpenAd(const std::string& adUnitId, const AdRequest&, LoadCallback<AppOpenAd> callback) {
  Load<AppOpenAd, AppOpenKind>(adUnitId, std::move(callback));
}

namespace {

// The screen's density as Android reports it (dpi / 160); 1 when the screen has none.
float ScreenDensity() {
  const float dpi = engine::Screen::dpi();
  // A 420 dpi screen gives 2.625, so a 320 dp wide banner measures 840 px.
  return dpi > 0 ? dpi / 160.f : 1.f;
}

// A simulated banner or MREC view: loads on its unit's script, refreshes on its own timer, and raises
// paid and click while it is visible with a fresh ad. Its work holds it weakly, so a dropped view
// stops answering.
class SimBannerView final : public BannerView, public std::enable_shared_from_this<SimBannerView> {
 public:
  SimBannerView(std::weak_ptr<State> sim, std::string adUnitId, AdSize size, AdPosition position)
      : sim_(std::move(sim)), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

  std::string GetAdUnitID() const override { return adUnitId_; }

  void LoadAd(const AdRequest&) override {
    SdkCalls::Record(SimGoogleMobileAds::kSdk, "BannerView.LoadAd", {{"adUnitId", adUnitId_}});
    std::uint64_t generation;
    {
      std::lock_guard lock(mutex_);
      if (destroyed_) return;
      // A new number makes queued loads and refreshes of earlier LoadAd calls stale. Without it,
      // calling LoadAd twice would leave two refresh chains running.
      generation = ++loadGeneration_;
    }
    ScheduleLoad(generation, Unit().latency);
  }

  void Show() override {
    SdkCalls::Record(SimGoogleMobileAds::kSdk, "BannerView.Show", {{"adUnitId", adUnitId_}});
    bool pay = false;
    {
      std::lock_guard lock(mutex_);
      visible_ = true;
      // Covers an ad that loaded while the view was hidden: Answer left paid_ false, so the first
      // Show pays for it and later ones don't. Setting paid_ under the same lock keeps Answer and
      // Show from both paying for one ad.
      pay = response_ && !paid_ && !destroyed_;
      if (pay) paid_ = true;
    }
    if (pay) SchedulePaid();
  }

  // Loads and refreshes go on while the view is hidden; their ads wait for Show before they pay.
  void Hide() override {
    SdkCalls::Record(SimGoogleMobileAds::kSdk, "BannerView.Hide", {{"adUnitId", adUnitId_}});
    std::lock_guard lock(mutex_);
    visible_ = false;
  }

  void Destroy() override {
    SdkCalls::Record(SimGoogleMobileAds::kSdk, "BannerView.Destroy", {{"adUnitId", adUnitId_}});
    std::lock_guard lock(mutex_);
    // Queued loads, paid events and clicks test this flag when they run and then stop.
    destroyed_ = true;
    visible_ = false;
  }

  void SetPosition(AdPosition position) override {
    SdkCalls::Record(SimGoogleMobileAds::kSdk, "BannerView.SetPosition",
                     {{"adUnitId", adUnitId_}, {"position", AdPositionName(position)}});
    std::lock_guard lock(mutex_);
    position_ = position;
  }

  // Coordinates are recorded but not stored; position_ keeps the last preset.
  void SetPosition(int x, int y) override {
    SdkCalls::Record(SimGoogleMobileAds::kSdk, "BannerView.SetPosition", {{"adUnitId", adUnitId_}, {"x", x}, {"y", y}});
  }

  float GetWidthInPixels() const override {
    // FullWidth is the marker -1, not a width in dp, so it must be handled before scaling.
    if (size_.Width == AdSize::FullWidth) return static_cast<float>(engine::Screen::width());
    return static_cast<float>(size_.Width) * ScreenDensity();
  }
  float GetHeightInPixels() const override { return static_cast<float>(size_.Height) * ScreenDensity(); }

  std::optional<ResponseInfo> GetResponseInfo() const override {
    std::lock_guard lock(mutex_);
    return response_;
  }

 private:
  AdmobUnitScript Unit() const {
    std::shared_ptr<State> sim = sim_.lock();
    return sim ? sim->Unit(adUnitId_) : AdmobUnitScript{};
  }

  void ScheduleLoad(std::uint64_t generation, double delay) {
    // The work holds the view weakly, so a pending refresh doesn't keep alive a view the app has
    // dropped.
    std::weak_ptr<SimBannerView> weak = shared_from_this();
    SdkScheduler::Schedule(SimGoogleMobileAds::kSdk, delay, [weak, generation] {
      if (auto self = weak.lock()) self->Answer(generation);
    });
  }

  // Schedules the paid event and, if scripted, the click that follows it. Callers set paid_ first,
  // which limits this to one run per ad.
  void SchedulePaid() {
    const AdmobUnitScript unit = Unit();
    std::weak_ptr<SimBannerView> weak = shared_from_this();
    SdkScheduler::Schedule(SimGoogleMobileAds::kSdk, unit.openLatency, [weak, unit] {
      if (auto self = weak.lock()) self->RaisePaid(unit);
    });
    if (unit.clickAfter) {
      SdkScheduler::Schedule(SimGoogleMobileAds::kSdk, unit.openLatency + *unit.clickAfter, [weak] {
        if (auto self = weak.lock()) self->RaiseClicked();
      });
    }
  }

  // One load or refresh answer of the view.
  void Answer(std::uint64_t generation) {
    std::shared_ptr<State> sim = sim_.lock();
    if (!sim) return;
    // Read again for each answer, so a script change takes effect at the next refresh, unlike the
    // full-screen loads, which keep the entry from the time of the call.
    const AdmobUnitScript unit = sim->Unit(adUnitId_);
    {
      std::lock_guard lock(mutex_);
      // A load or refresh that was replaced by a newer LoadAd ends here, and its refresh chain
      // ends with it.
      if (destroyed_ || generation != loadGeneration_) return;
    }
    // The blank check comes first, so loads of a blank unit id don't count towards failLoads. Both
    // State calls take the State's mutex and are made with the view's own lock released.
    const bool fills = !IsBlank(adUnitId_) && sim->ViewLoadFills(adUnitId_, unit);
    ResponseInfo response = sim->NewResponse(unit, fills);
    bool pay = false;
    {
      std::lock_guard lock(mutex_);
      // A failed answer replaces the response too, so GetResponseInfo describes the newest load.
      response_ = response;
      if (fills) {
        // Each new ad may pay once. If the view is visible it pays now, otherwise paid_ stays
        // false until Show.
        paid_ = false;
        pay = visible_;
        if (pay) paid_ = true;
      }
    }
    if (fills) {
      SdkCalls::RecordCallback(SimGoogleMobileAds::kSdk, "BannerView.LoadAd",
                               {{"adUnitId", adUnitId_}, {"loaded", true}, {"responseId", response.GetResponseId()}});
      OnBannerAdLoaded.Raise();
      if (pay) SchedulePaid();
    } else {
      auto error = IsBlank(adUnitId_)
                       ? std::make_unique<LoadAdError>(1, std::string(kDomain),
                                                       "Invalid request: the ad unit ID is empty.", response)
                       : std::make_unique<LoadAdError>(unit.errorCode, std::string(kDomain), unit.errorMessage, response);
      SdkCalls::RecordCallback(SimGoogleMobileAds::kSdk, "BannerView.LoadAd",
                               {{"adUnitId", adUnitId_}, {"loaded", false}, {"error", ErrorArgs(error.get())}});
      Lend(std::move(error), [this](const LoadAdError* e) { OnBannerAdLoadFailed.Raise(e); });
    }
    // Continues the chain after failures as well, with the same generation. With refresh at 30,
    // answers come every 30 s until the view is destroyed, dropped or loaded anew.
    if (unit.refresh) ScheduleLoad(generation, *unit.refresh);
  }

  void RaisePaid(const AdmobUnitScript& unit) {
    {
      std::lock_guard lock(mutex_);
      // The view may have been destroyed between scheduling and now. Hiding it in the meantime
      // doesn't cancel the event.
      if (destroyed_) return;
    }
    if (!unit.paid) return;
    nlohmann::json args = {{"adUnitId", adUnitId_}};
    // Paid without a revenue value raises the event with null, as the full-screen ads do.
    if (!unit.revenueMicros) {
      args["adValue"] = nullptr;
      SdkCalls::RecordCallback(SimGoogleMobileAds::kSdk, "BannerView.OnAdPaid", std::move(args));
      OnAdPaid.Raise(nullptr);
      return;
    }
    auto value = std::make_unique<AdValue>(AdValue{unit.precision, *unit.revenueMicros, unit.currencyCode});
    args["valueMicros"] = value->Value;
    args["currencyCode"] = value->CurrencyCode;
    SdkCalls::RecordCallback(SimGoogleMobileAds::kSdk, "BannerView.OnAdPaid", std::move(args));
    Lend(std::move(value), [this](const AdValue* v) { OnAdPaid.Raise(v); });
  }

  void RaiseClicked() {
    {
      std::lock_guard lock(mutex_);
      if (destroyed_) return;
    }
    SdkCalls::RecordCallback(SimGoogleMobileAds::kSdk, "BannerView.OnAdClicked", {{"adUnitId", adUnitId_}});
    OnAdClicked.Raise();
  }

  std::weak_ptr<State> sim_;
  const std::string adUnitId_;
  const AdSize size_;
  mutable std::mutex mutex_;
  AdPosition position_;
  // A view starts visible, so its first ad pays without a call to Show.
  bool visible_ = true;
  bool destroyed_ = false;
  bool paid_ = false;
  // The first LoadAd moves this to 1, so 0 matches no scheduled load.
  std::uint64_t loadGeneration_ = 0;
  std::optional<ResponseInfo> response_;
};

}  // namespace

std::shared_ptr<BannerView> SimGoogleMobileAds::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                                 AdPosition position) {
  SdkCalls::Record(kSdk, "BannerView.Create",
                   {{"adUnitId", adUnitId},
                    {"width", size.Width},
                    {"height", size.Height},
                    {"adaptive", size.AdType == AdSize::Type::AnchoredAdaptive},
                    {"position", AdPositionName(position)}});
  return std::make_shared<SimBannerView>(state_, adUnitId, size, position);
}

// The order matches the constructor's. A number outside the enumerators gets the interstitial
// preloader.
AdPreloader& SimGoogleMobileAds::Preloader(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return *preloaders_[0];
    case AdFormat::Rewarded: return *preloaders_[1];
    case AdFormat::AppOpen: return *preloaders_[2];
  }
  return *preloaders_[0];
}

namespace {

void Clamp(AdmobUnitScript& u) {
  ClampSeconds(u.latency);
  ClampSeconds(u.openLatency);
  ClampSeconds(u.rewardAfter);
  if (u.clickAfter) ClampSeconds(*u.clickAfter);
  if (u.closeAfter) ClampSeconds(*u.closeAfter);
  // Written as !(x > 0) so that NaN is dropped along with zero and negative values. A refresh of 0
  // would make the view answer again and again without a pause.
  if (u.refresh && !(*u.refresh > 0)) u.refresh.reset();
}


// Reads onto the values already in u, so the caller chooses what missing keys fall back to: the
// current defaults, or a copy of them for a unit.
void ReadUnit(const nlohmann::json& section, const std::string& path, AdmobUnitScript& u) {
  ScriptReader r(section, path);
  r.Read("fill", u.fill);
  r.ReadSeconds("latency", u.latency);
  r.Read("nullResult", u.nullResult);
  r.Read("errorCode", u.errorCode);
  r.Read("errorMessage", u.errorMessage);
  r.Read("adSource", u.adSourceName);
  r.Read("adSourceId", u.adSourceId);
  r.Read("adapter", u.adapterClassName);
  r.Read("paid", u.paid);
  // Three cases differ: a missing key keeps the current value, null removes it so that the paid
  // event carries no value, and a whole number sets it.
  if (const nlohmann::json* v = r.Find("revenueMicros")) {
    if (v->is_null()) {
      u.revenueMicros.reset();
    } else if (v->is_number_integer()) {
      // The JSON library stores non-negative integers as unsigned 64-bit, so 9223372036854775808
      // parses but doesn't fit the signed field. Without this test the conversion would wrap it to
      // a negative amount.
      if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        r.Fail("revenueMicros", "is out of range");
      u.revenueMicros = v->get<std::int64_t>();
    } else {
      r.Fail("revenueMicros", "must be a whole number or null");
    }
  }
  r.Read("currency", u.currencyCode);
  // Starts as the name of the current precision, so a missing key finds itself in the loop below.
  // A new enumerator must be added to that loop, or its name would be rejected.
  std::string precision(AdValuePrecisionName(u.precision));
  r.Read("precision", precision);
  bool known = false;
  for (AdValuePrecision p : {AdValuePrecision::Unknown, AdValuePrecision::Estimated,
                             AdValuePrecision::PublisherProvided, AdValuePrecision::Precise}) {
    if (AdValuePrecisionName(p) == precision) {
      u.precision = p;
      known = true;
    }
  }
  if (!known) r.Fail("precision", "is not an ad value precision: " + precision);
  r.ReadSeconds("openLatency", u.openLatency);
  ReadOptionalSeconds(r, "clickAfter", u.clickAfter);
  ReadOptionalSeconds(r, "closeAfter", u.closeAfter);
  r.ReadSeconds("rewardAfter", u.rewardAfter);
  r.Read("rewardType", u.rewardType);
  r.Read("rewardAmount", u.rewardAmount);
  r.Read("showFails", u.showFails);
  r.Read("showDropped", u.showDropped);
  r.Read("showErrorCode", u.showErrorCode);
  r.Read("showErrorMessage", u.showErrorMessage);
  r.Read("showErrorNull", u.showErrorNull);
  r.Read("failLoads", u.failLoads);
  ReadOptionalSeconds(r, "refresh", u.refresh);
  r.Finish();
}

// Matches the two names exactly, including case. There is no value to return after Fail, so Fail
// must not return.
AdapterState ParseAdapterState(ScriptReader& r, std::string_view key, const std::string& name) {
  if (name == "Ready") return AdapterState::Ready;
  if (name == "NotReady") return AdapterState::NotReady;
  r.Fail(key, "is not an adapter state: " + name);
}

void ReadInitialize(const nlohmann::json& section, AdmobInitScript& init) {
  ScriptReader r(section, "admob.initialize");
  r.ReadSeconds("latency", init.latency);
  if (const nlohmann::json* v = r.Find("outcome")) {
    if (!v->is_string()) r.Fail("outcome", "must be text");
    const std::string outcome = v->get<std::string>();
    if (outcome == "ok") {
      init.outcome = AdmobInitOutcome::Ok;
    } else if (outcome == "null") {
      init.outcome = AdmobInitOutcome::Null;
    } else if (outcome == "never") {
      init.outcome = AdmobInitOutcome::Never;
    } else {
      r.Fail("outcome", "is not an initialisation outcome: " + outcome);
    }
  }
  if (const nlohmann::json* adapters = r.Find("adapters")) {
    ScriptReader a(*adapters, r.PathOf("adapters"));
    // The new map is built aside and replaces the old one whole, so adapters not listed in the
    // section disappear.
    std::map<std::string, AdapterStatus> out;
    for (auto it = adapters->begin(); it != adapters->end(); ++it) {
      AdapterStatus status;
      // An adapter is given either as text, as in "Ready", or as an object with state, description
      // and latency.
      if (it->is_string()) {
        a.Find(it.key());
        status.InitializationState = ParseAdapterState(a, it.key(), it->get<std::string>());
      } else {
        ScriptReader s(*a.Find(it.key()), a.PathOf(it.key()));
        // An object without "state" stays NotReady, the default of a new status.
        std::string state(AdapterStateName(status.InitializationState));
        s.Read("state", state);
        status.InitializationState = ParseAdapterState(s, "state", state);
        s.Read("description", status.Description);
        s.Read("latency", status.Latency);
        s.Finish();
      }
      out[it.key()] = std::move(status);
    }
    init.adapters = std::move(out);
  }
  r.Finish();
}

}  // namespace

// Replaces the whole script after clamping its times. The response counter and the per-unit load
// counts carry on; Reset clears those.
void SimGoogleMobileAds::SetScript(GoogleMobileAdsScript script) {
  ClampSeconds(script.initialize.latency);
  Clamp(script.defaults);
  for (auto& [id, unit] : script.units) Clamp(unit);
  std::lock_guard lock(state_->mutex);
  state_->script = std::move(script);
}

GoogleMobileAdsScript SimGoogleMobileAds::script() const {
  std::lock_guard lock(state_->mutex);
  return state_->script;
}

// Replaces the unit's whole entry, or adds it; nothing is taken over from the defaults.
void SimGoogleMobileAds::SetUnitScript(const std::string& adUnitId, AdmobUnitScript unit) {
  Clamp(unit);
  std::lock_guard lock(state_->mutex);
  state_->script.units[adUnitId] = std::move(unit);
}

// Edits a copy of the script and installs it at the end, so an exception from a bad section leaves
// the current script in force.
void SimGoogleMobileAds::Configure(const nlohmann::json& section) {
  GoogleMobileAdsScript s = script();
  ScriptReader r(section, "admob");
  if (const nlohmann::json* init = r.Find("initialize")) ReadInitialize(*init, s.initialize);
  // Must come before the units, because each unit starts as a copy of these defaults. With a
  // default latency of 2, a unit that sets just "fill" also answers after 2 s.
  if (const nlohmann::json* defaults = r.Find("default")) ReadUnit(*defaults, "admob.default", s.defaults);
  if (const nlohmann::json* units = r.Find("units")) {
    ScriptReader u(*units, "admob.units");
    // A "units" section replaces the earlier units as a whole. Without one they stay, with the
    // values they were given before, even if the defaults change.
    s.units.clear();
    for (auto it = units->begin(); it != units->end(); ++it) {
      AdmobUnitScript unit = s.defaults;
      ReadUnit(*u.Find(it.key()), u.PathOf(it.key()), unit);
      s.units[it.key()] = std::move(unit);
    }
  }
  r.Finish();
  SetScript(std::move(s));
}

// The State object itself stays and just its contents are replaced, because ads, views and queued
// work point to it. Numbering starts again at "sim-response-1".
void SimGoogleMobileAds::Reset() {
  {
    std::lock_guard lock(state_->mutex);
    state_->script = GoogleMobileAdsScript{};
    state_->requestConfiguration = RequestConfiguration{};
    state_->nextResponse = 0;
    state_->viewLoads.clear();
  }
  // With the pools cleared, slot loads still queued find theirs unregistered and end without a
  // callback.
  for (auto& p : preloaders_) p->Reset();
}

}  // namespace platform
