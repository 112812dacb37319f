#pragma once
// Remote configuration: fetches the framework's texts from Firebase Remote Config with a time-out,
// keeps the last applied texts in the preference store as a cache, falls back to the settings asset,
// substitutes the per-country variants on target-country devices, and applies everything once per run
// in a fixed order: "ads_config" to the ads hub, the chosen core's mediation document to the ads hub,
// then the table of custom keys. Its events and IsDataFetched are the start signal of the ad system,
// the game's remote tuning and the launch sequence.
//
// Event order: OnFirebaseInitialized (only when Firebase is available) → OnAdsConfigApplied →
// OnMediationConfigApplied → OnCustomConfigsApplied → OnAllJsonsComplete → IsDataFetched true (a
// handler of OnAllJsonsComplete still reads false). A step of the apply that fails, or a handler that
// throws, is reported on an error line and the apply goes on, so IsDataFetched always becomes true.
//
// Main thread only: Firebase continuations come back on the main thread and the routines run in the
// frame loop. The static events and Ins are process-wide and cleared by a statics reset.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/json/json_fields.h"
#include "framework/remoteconfig/country_region_checker.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "platform/firebase/firebase_app.h"
#include "platform/firebase/future.h"

namespace tarn {

// An event without arguments whose handlers are each contained: one that throws is reported and the
// others still run, so a bad subscriber cannot stop the apply half-way.
class RemoteConfigEvent {
 public:
  using Fn = std::function<void()>;

  explicit RemoteConfigEvent(std::string_view name) : name_(name) {}
  RemoteConfigEvent(const RemoteConfigEvent&) = delete;
  RemoteConfigEvent& operator=(const RemoteConfigEvent&) = delete;

  void Add(engine::HandlerKey key, Fn fn);
  engine::HandlerKey Add(Fn fn);
  template <class C>
  void Add(C* target, void (C::*method)()) {
    Add(engine::HandlerKey::Of(target, method), [target, method] { (target->*method)(); });
  }
  // Removes the last registration with this identity; answers whether there was one.
  bool Remove(const engine::HandlerKey& key) { return event_.Remove(key); }
  template <class C>
  bool Remove(C* target, void (C::*method)()) {
    return Remove(engine::HandlerKey::Of(target, method));
  }
  [[nodiscard]] engine::Subscription Subscribe(Fn fn);

  void Invoke() const { event_.Invoke(); }
  std::size_t Count() const { return event_.Count(); }
  void Clear() { event_.Clear(); }
  std::string_view name() const { return name_; }

 private:
  Fn Guarded(Fn fn) const;

  std::string_view name_;
  engine::Event<> event_;
};

// The remote-configuration behaviour on the persistent root object.
class RemoteConfig : public engine::MonoBehaviour {
 public:
  static constexpr std::string_view adConfigSt = "ads_config";
  static constexpr std::string_view devicesSt = "devices";
  // Seconds of game time the fetch may take before the apply runs without it.
  static constexpr float kFetchTimeOutSeconds = 3.f;

  // The remote "devices" document: Android ids that never get the country variants.
  struct DeviceDebug {
    std::vector<std::string> debugDevices;
    TARN_JSON_FIELDS(debugDevices)
  };

  // The running instance (set when one is created; a later one replaces it), or nullptr.
  static RemoteConfig* Ins();

  static RemoteConfigEvent& OnFirebaseInitialized();
  static RemoteConfigEvent& OnAdsConfigApplied();
  static RemoteConfigEvent& OnMediationConfigApplied();
  static RemoteConfigEvent& OnCustomConfigsApplied();
  static RemoteConfigEvent& OnAllJsonsComplete();

  // The target-country checker of the scene. Without one the device counts as not in the target country.
  engine::WeakRef<CountryRegionChecker> countryRegionChecker;

  // True once the apply has finished.
  bool IsDataFetched() const { return isDataFetched_; }
  bool IsFirebaseInitialized() const { return isFirebaseInitialized_; }
  // True once the apply has begun.
  bool IsRefrectedProperties() const { return isRefrectedProperties_; }
  bool isFetchTimeOut() const { return isFetchTimeOut_; }
  platform::DependencyStatus dependencyStatus() const { return dependencyStatus_; }

  // The applied texts (the debug console shows them).
  const std::string& ads_config() const { return ads_config_; }
  const std::string& mediation_config() const { return mediation_config_; }
  // The applied custom table, none before the apply.
  const std::optional<std::vector<NetConfigsSO::CustomRemoteConfigs>>& customRemoteConfigsRuntime() const {
    return customRemoteConfigsRuntime_;
  }
  const std::optional<RegionCheckFinalResult>& regionCheckResult() const { return regionCheckResult_; }
  const DeviceDebug& deviceDebug() const { return deviceDebug_; }

  // The applied text of a custom key; the empty text (with a warning) for an empty key, before the
  // apply, or when the key is missing or empty.
  std::string GetCustomRemoteConfigs(std::string_view key) const;
  // Whether the country variants apply: the checker placed the device in the target country and its
  // Android id is not a listed debug device.
  bool IsCountryCheck() const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnDependencyChecked(const platform::Future<platform::DependencyStatus>& done);
  void BuildAndSetDefaults();
  engine::Routine FetchRoutine();
  engine::Routine WaitTimeOut(float seconds);
  void OnFetchCompleted(const platform::Future<void>& done);
  void RefrectProperties();
  void ApplySteps();
  // The value Firebase holds for the key now (the activated fetched value, else the default handed
  // over at start-up); the empty text while Firebase is not available.
  std::string RemoteText(std::string_view key) const;

  bool isDataFetched_ = false;
  bool isFirebaseInitialized_ = false;
  bool isRefrectedProperties_ = false;
  bool isFetchTimeOut_ = false;
  platform::DependencyStatus dependencyStatus_ = platform::DependencyStatus::UnavailableOther;
  std::string ads_config_;
  std::string mediation_config_;
  std::optional<std::vector<NetConfigsSO::CustomRemoteConfigs>> customRemoteConfigsRuntime_;
  engine::Coroutine waitTimeOutRoutine_;
  std::optional<RegionCheckFinalResult> regionCheckResult_;
  DeviceDebug deviceDebug_;
};

}  // namespace tarn
