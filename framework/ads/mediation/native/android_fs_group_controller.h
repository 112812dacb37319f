#pragma once
// The native back-end's full-screen ad group (the rewarded group and one per interstitial group) over
// the back-end-neutral FS_GroupControllerBase, and its SDK half Android_FSLogic, which owns the group's
// native full-screen instance, binds its events and hands each of them to the base on the main thread.
// A rewarded show grants its reward on the close of an armed show: the native SDK reports none.
//
// Threads: the instance's events arrive on the Java side's threads. There the handlers only copy what
// they need and post with MainThreadDispatcher::EnqueueCallback, holding the group weakly and naming
// the instance they came from; a step for a group that is gone, or for an instance destroyed since,
// does nothing.

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "framework/ads/mediation/base/fs_group_controller_base.h"
#include "framework/ads/mediation/native/android_unit_info.h"
#include "framework/ads/mediation/native/fs_instance.h"

namespace tarn {

template <class T>
class Android_FSLogic;

// One native full-screen group over the record T (Android_RWInfo or Android_FAInfo).
template <class T>
  requires std::derived_from<T, Android_FSInfo>
class Android_FSGroupController final : public FS_GroupControllerBase<T> {
 public:
  using Logic = Android_FSLogic<T>;
  // The code of a show failure this back-end reports itself: the show could not reach the SDK.
  static constexpr std::int32_t kShowNotSentErrorCode = -2;

  // adtype is "Rewarded" or "Interstitial"; budget 0 (unlimited) for the rewarded group, the record's
  // maximum show count for an interstitial group.
  Android_FSGroupController(T info, std::string adtype, std::string groupName, std::string mediation,
                            std::int32_t budget);
  ~Android_FSGroupController() override;

  const std::optional<LayoutGroupConfig>& LayoutGroup() const { return layoutGroup_; }
  const std::vector<std::int32_t>& AdTimes() const { return adTimes_; }
  bool PauseGameplay() const { return pauseGameplay_; }
  bool EnableAdComeback() const { return enableAdComeback_; }
  const Logic* AndroidLogic() const { return androidLogic_.get(); }

  std::string GetDebugInfo() const override;
  // "[a,b]", or "(empty)" for no names.
  static std::string FormatLayouts(const std::vector<std::string>& names);
  // "<prefix><group name>", built only while the flow log is on.
  std::string Title(std::string_view prefix) const;

 protected:
  void MediationSetup() override;
  void API_N_RequestAd() override;
  bool API_N_GetAdReady() const override;
  void API_N_Show() override;
  void API_N_DestroyAd() override;

 private:
  friend Logic;
  std::optional<LayoutGroupConfig> layoutGroup_;
  std::vector<std::int32_t> adTimes_;
  bool pauseGameplay_;
  bool enableAdComeback_;
  std::unique_ptr<Logic> androidLogic_;
};

// The native instance of one full-screen group and the hand-over of its events.
template <class T>
class Android_FSLogic {
 public:
  using Controller = Android_FSGroupController<T>;

  // Builds the instance from the group's record.
  explicit Android_FSLogic(Controller& core);
  Android_FSLogic(const Android_FSLogic&) = delete;
  Android_FSLogic& operator=(const Android_FSLogic&) = delete;

  // Loads; an instance destroyed by a clean-up is built again from the record first.
  void RequestAd();
  // Shows the loaded ad; with no instance, or no layout to show it in, the show ends as failed.
  void Show();
  void DestroyAd();
  bool GetAdReady() const;
  // Binds the instance's events (once per instance).
  void AttachForAdInstance();
  bool HasAdInstance() const { return ad != nullptr; }
  const FSInstance* Instance() const { return ad.get(); }

 private:
  void CreateInstance();
  std::vector<std::string> LayoutNames() const;
  // Ends the show at once as failed, with the reason as its error.
  void FailShow(std::string reason);

  Controller& core;
  std::unique_ptr<FSInstance> ad;
  std::string idKey;
  // Counts the instances built, so a late callback of a destroyed one is told apart.
  std::uint64_t generation_ = 0;
  bool attached_ = false;
  engine::SubscriptionBag subscriptions_;
};

using Android_RWGroupController = Android_FSGroupController<Android_RWInfo>;
using Android_FAGroupController = Android_FSGroupController<Android_FAInfo>;

extern template class Android_FSGroupController<Android_RWInfo>;
extern template class Android_FSGroupController<Android_FAInfo>;
extern template class Android_FSLogic<Android_RWInfo>;
extern template class Android_FSLogic<Android_FAInfo>;

}  // namespace tarn
