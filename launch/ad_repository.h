#pragma once
// The launch ads in one shape: load with a time-out and get an outcome, then show and wait until the
// show is over. Each callback of an ad becomes an AdStatus and one launch event "5_" + position +
// suffix. A repository is used once, for one load and at most one show.
//
// Every wait is bounded: a load by its time-out (scaled time), a pop-up show by its show time plus
// kPaidWaitGraceSeconds (scaled time), a full-screen show by kCloseWaitBoundSeconds of real time, so a
// show that never reports back cannot hold the launch. The paid and closed reports are latched, so a
// later report in the same frame cannot hide them from a show's wait. Subscriptions are scoped: they
// end with ReleaseSubscriptions or the repository.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/delegate.h"
#include "engine/core/task.h"

namespace tarn {
class InterstitialAndroidInstance;
class PULayout;
struct AdInfo;
}  // namespace tarn

namespace launch {

// What happened last to a launch ad; a late report may replace any earlier one.
enum class AdStatus : std::int32_t {
  None = 0,
  Loading = 1,
  LoadFailed = 2,
  Loaded = 3,
  AdDisplayed = 4,
  AdPaidImpression = 5,
  AdClosed = 6,
  LoadTimeOut = 7,
};

// "Loaded", "LoadTimeOut", ...; the number for a value outside the enumeration.
std::string AdStatusName(AdStatus status);

// A launch ad that loads with a time-out.
class IAdRequester {
 public:
  virtual ~IAdRequester() = default;
  virtual engine::Task<AdStatus> LoadAsync(engine::CancellationToken token) = 0;
  // True exactly when the status is Loaded.
  virtual bool IsReady() const = 0;
};

// What the three launch repositories share: the status, the launch event of each callback, the
// bounded waits and the scoped subscriptions.
class LaunchAdRepository : public IAdRequester {
 public:
  static constexpr double kCloseWaitBoundSeconds = 60;
  static constexpr double kPaidWaitGraceSeconds = 10;

  ~LaunchAdRepository() override;
  LaunchAdRepository(const LaunchAdRepository&) = delete;
  LaunchAdRepository& operator=(const LaunchAdRepository&) = delete;

  AdStatus Status() const;
  bool IsReady() const override { return Status() == AdStatus::Loaded; }
  const std::string& Position() const { return _position; }
  float TimeOut() const { return _timeOut; }
  // A paid report arrived since construction (a later displayed report does not clear it).
  bool PaidSeen() const;
  // A closed report arrived since construction.
  bool ClosedSeen() const;

  // Called with the new status at every change made by a callback or the time-out; main thread.
  void SetOnAdStatusChanged(std::function<void(AdStatus)> listener);
  // Ends every subscription; reports that arrive later change nothing and send nothing. A report
  // already on its way to the main thread still sends its event.
  void ReleaseSubscriptions();

 protected:
  LaunchAdRepository(std::string position, float timeOut);

  // A callback on the main thread: the event, then the status, then the listener.
  void Report(std::string_view suffix, AdStatus status);
  // For callbacks on any thread: posts the report to the main thread, where it is handled as Report
  // does (the event, then the status and latches, then the listener). It holds the repository's
  // state, not the repository, so a callback still running when the repository goes touches nothing
  // that is gone; a report made before the release still sends its event, but tells no listener.
  std::function<void(std::string_view suffix, AdStatus status)> AnyThreadReporter() const;
  void SetStatus(AdStatus status);
  // A show starts: from now on a load failure also ends it.
  void BeginShow();
  // Ends the show without a closed report (the facade's completion of a refused or failed show).
  std::function<void()> ShowOverAction() const;

  // After the load was started: the outcome once the status leaves Loading, or LoadTimeOut (with its
  // event) after the time-out.
  engine::Task<AdStatus> WaitLoadOutcome(engine::CancellationToken token);
  // Until the closed report, the show-over action or the bound; what names the ad in the bound's warning.
  engine::Task<> WaitShowClosed(std::string what, engine::CancellationToken token);
  // Until showTime has passed and a paid report came, or the bound.
  engine::Task<> WaitShowPaid(float showTime, engine::CancellationToken token);

  engine::SubscriptionBag& subscriptions() { return subscriptions_; }

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::string _position;
  float _timeOut = 0;
  engine::SubscriptionBag subscriptions_;
};

// One interstitial of the native ad SDK through its own bridge wrapper, outside the ad channels. Its
// reports arrive on the Java side's thread.
class InterstitialAdRepository final : public LaunchAdRepository {
 public:
  InterstitialAdRepository(std::string position, std::string adUnitId, float timeOut);
  ~InterstitialAdRepository() override;

  // Status Loading, the wrapper's load, then WaitLoadOutcome.
  engine::Task<AdStatus> LoadAsync(engine::CancellationToken token) override;
  // The wrapper's show without immersive mode, then WaitShowClosed (a load failure during the show
  // also ends it).
  engine::Task<> ShowAsync(engine::CancellationToken token);

 private:
  std::unique_ptr<tarn::InterstitialAndroidInstance> _interstitial;
};

// One full-screen ad group of the framework, driven through the facade and heard on the event bus.
class NativeForceAdRepository final : public LaunchAdRepository {
 public:
  NativeForceAdRepository(std::string position, std::string groupName, float timeOut);

  const std::string& GroupName() const { return _groupName; }
  // Status Loading, FA_InitManually, then WaitLoadOutcome.
  engine::Task<AdStatus> LoadAsync(engine::CancellationToken token) override;
  // FA_Show with the group as placement: a refused show ends at once; a started one ends with its
  // close or its completion (a show failure), bounded.
  engine::Task<> ShowAsync(engine::CancellationToken token);

 private:
  bool Mine(const tarn::AdInfo& info) const;
  std::string _groupName;
};

// One pop-up ad group of the framework, shown over a screen rectangle.
class PopupAdRepository final : public LaunchAdRepository {
 public:
  PopupAdRepository(std::string groupName, std::string position, float timeOut, float timeShowing);

  const std::string& GroupName() const { return _groupName; }
  // The ad source of the last loaded ad.
  const std::string& AdSourceAdapterClassName() const { return _adSourceAdapterClassName; }
  // Status Loading, PU_InitManually on the first load and PU_ForceInit on later ones, then
  // WaitLoadOutcome.
  engine::Task<AdStatus> LoadAsync(engine::CancellationToken token) override;
  // PU_UpdatePos over the layout and PU_Show, then WaitShowPaid; the ad stays up (its owner hides it).
  engine::Task<> ShowAsync(tarn::PULayout* layout, engine::CancellationToken token);

 private:
  bool Mine(const tarn::AdInfo& info) const;
  std::string _groupName;
  float _timeShowing = 0;
  bool _firstTimeCallLoad = true;
  std::string _adSourceAdapterClassName;
};

}  // namespace launch
