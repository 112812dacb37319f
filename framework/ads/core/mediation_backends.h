#pragma once
// The mediation back-ends as the Android ad core reaches them: each back-end's manager, built over the
// mediation document, answers the back-end's groups; each back-end SDK's start is process-wide and
// reports completion through a flag that its SDK thread writes and the core polls on the main thread.
//
// A back-end that this build does not have leaves its factory empty: the core then treats it as not
// configured (no source from it, nothing to wait for).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/ads/api/ad_group.h"

namespace tarn {

class Configs;

// One back-end's manager: owns the back-end's groups for as long as the core keeps it.
class IMediationManager {
 public:
  virtual ~IMediationManager() = default;

  // The interstitial group of that name (ordinal), or nullptr.
  virtual IFSGroup* FA_GetGroup(std::string_view groupName) = 0;
  // nullptr when the back-end has no such format.
  virtual IFSGroup* RW_Group() = 0;
  virtual IFSGroup* AO_Group() = 0;
  // The banner group of the slot, or nullptr when the back-end has no banners.
  virtual IRectGroup* GetBNGroup(BannerPlacement /*placement*/) { return nullptr; }
  virtual IRectGroup* Mrec_Group() { return nullptr; }
  // The native back-end's pop-up group of that name and its collapsible banner.
  virtual IRectGroup* PU_GetGroup(std::string_view /*groupName*/) { return nullptr; }
  virtual IRectGroup* CL_Group() { return nullptr; }
};

// The process-wide start of one back-end SDK.
struct MediationStarter {
  // A start was asked for and has not failed.
  std::function<bool()> isCallInit;
  // The back-end is ready; read once per frame from the main thread while it is written on SDK threads.
  std::function<bool()> isInitComplete;
  // Starts the SDK once per process; a second call only logs.
  std::function<void()> initMediation;

  explicit operator bool() const { return isCallInit && isInitComplete && initMediation; }
};

// The back-ends of this build and how the core builds and starts them.
struct AdCoreBackends {
  using ManagerFactory = std::function<std::unique_ptr<IMediationManager>(const Configs&)>;
  // A MAX interstitial controller of its own for one interstitial group, over the shared MAX unit.
  using ForceAdMaxGroupFactory = std::function<std::unique_ptr<IFSGroup>(const std::string& groupName,
                                                                         const std::string& maxUnitId)>;

  ManagerFactory admob;
  ManagerFactory android;
  ManagerFactory max;
  ForceAdMaxGroupFactory createForceAdMaxGroup;
  MediationStarter admobStart;
  MediationStarter maxStart;

  // What this build links: AdMob, the native SDK and MAX.
  static AdCoreBackends Default();
};

}  // namespace tarn
