#pragma once
// The view fallback group (banner slots, the MREC): keeps exactly one source as the current, visible
// one and the others warm as backups. It presents the best loaded source when the view is activated
// or shown and remembers the caller's last command and position so that it can present again when
// sources change; it swaps a backup in when the top-priority source becomes available or when the
// current source keeps failing its refreshes; it watches every source that is expected to load (a
// recovery watch) and rebuilds one that stays silent too long; and it watches the visible source (a
// current-view watch), treating its silence as a failed refresh.
//
// Timers run on real time from a watchdog routine hosted by the ads hub; without the hub there is
// no watchdog and the group still reacts to its sources' events. Main thread only.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/core/routine.h"
#include "framework/ads/api/ad_group.h"
#include "framework/ads/core/sequential_fallback_group_base.h"
#include "framework/tracking/tracking_types.h"

namespace tarn {

// The caller's last visibility command.
enum class VisibleCommandMode : std::int32_t { None = 0, Activate = 1, Show = 2 };

// The per-source state of a view fallback group.
struct CandidateRuntime {
  static constexpr float Unset = -std::numeric_limits<float>::infinity();

  bool HasEverLoaded = false;
  bool IsRebuilding = false;
  bool AwaitingRecovery = false;
  bool CurrentWatchArmed = false;
  int RefreshFailStreak = 0;
  int RecoveryFailCount = 0;
  // Closed segments only.
  float ShowActiveDurationSeconds = 0;
  float ActiveShownStartedAt = Unset;
  float LastCurrentWatchSignalAt = Unset;
  float RecoveryStartedAt = Unset;
  float LastRecoveryProgressAt = Unset;
};

// The view fallback group's shared behaviour; BannerFallbackGroup and MrecFallbackGroup derive.
class RectFallbackGroupBase : public SequentialFallbackGroupBase<IRectGroup>, public IRectGroup {
 public:
  using Base = SequentialFallbackGroupBase<IRectGroup>;

  static constexpr float RecoveryTimeoutBaseSeconds = 20;
  static constexpr float RecoveryTimeoutStepSeconds = 5;
  static constexpr float RecoveryTimeoutMaxSeconds = 40;
  static constexpr float RecoveryWatchdogTickSeconds = 1;
  static constexpr float SwapableShownDurationSeconds = 10;

  ~RectFallbackGroupBase() override;

  // ---- IRectGroup ----
  void Initialize() override;
  bool Rebuild() override;
  bool IsLoaded() const override;
  bool ActivateView(std::string_view pos) override;
  void Show(std::string_view pos) override;
  void Hide() override;
  bool Expand(bool enableClick) override;
  engine::Vector2 Mrec_GetSize() const override;
  void Mrec_UpdatePos(std::int32_t position) override;
  void Mrec_UpdatePos(engine::GameObject* target, engine::Camera* camera) override;
  void Pu_UpdatePos(float xDp, float yDp, float w, float h) override;

  // ---- IGroup ----
  std::string Id() const override;
  std::string Adtype() const override { return rectAdtype_; }
  GroupAdType TrackingAdType() const override { return rectTrackingAdType_; }
  std::string TrackingIdentitySource() const override;
  void SetTrackingChannel(Channel channel) override { Base::SetTrackingChannel(channel); }
  std::string GetDebugInfo() const override;

  // ---- State, for tests and the debug console ----
  const std::vector<CandidateRuntime>& RuntimeStates() const { return runtimeStates_; }
  int CurrentCandidateIndex() const { return currentCandidateIndex_; }
  bool IsViewActive() const { return isViewActive_; }
  VisibleCommandMode LastVisibleCommandMode() const { return lastVisibleCommandMode_; }
  const std::string& LastVisiblePos() const { return lastVisiblePos_; }
  bool IsWatchdogRunning() const { return watchdog_.running(); }
  // Seconds the present ad of the source has been visible; 0 out of range.
  float Shown(int i) const;
  bool Usable(int i) const;
  bool Swapable(int i) const;
  float RecoveryTimeout(int i) const;
  // What a derived group changes.
  virtual bool EnableCurrentWatchdog() const { return true; }
  virtual int GetCurrentWeakFailThreshold(int /*index*/) const { return 1; }
  virtual float GetCurrentWatchdogTimeoutSeconds(int /*index*/) const { return 30; }

 protected:
  RectFallbackGroupBase(std::vector<Candidate> candidates, bool useBackup, std::string adtype,
                        GroupAdType trackingAdType, std::string ownerTag, std::string debugPrefix,
                        std::string debugTitle, Channel defaultTrackingChannel, ModuleResolver debugModuleResolver);

  virtual void OnCandidateInitialized(Candidate& /*candidate*/) {}
  virtual void OnCandidateLoaded(Candidate& /*candidate*/) {}
  virtual void OnCandidatePresenting(Candidate& /*candidate*/) {}
  virtual void AppendExtraDebug(std::string& /*text*/) const {}

  void SubscribeCore() override;
  void UnsubscribeCore() override;
  void OnDisposed() override;

  std::vector<Candidate>& MutableCandidates() { return const_cast<std::vector<Candidate>&>(Candidates()); }

 private:
  static float Now();
  bool InRange(int i) const { return i >= 0 && i < static_cast<int>(Candidates().size()); }
  VisibleCommandMode PresentationMode() const {
    return lastVisibleCommandMode_ == VisibleCommandMode::Show ? VisibleCommandMode::Show : VisibleCommandMode::Activate;
  }
  int InitialChoice() const;
  bool PresentCandidate(int i, VisibleCommandMode mode, const std::string& source);
  bool TrySwap(const std::string& source);
  bool SwapAllowed(int b) const;
  void PingBackupOf(int c, const std::string& source);
  void PingBackupAfter(int f, const std::string& source);
  void PingBackup(int b, const std::string& source, const std::string& noBackupMessage);
  bool RebuildCandidate(int i, const std::string& source);
  void BeginRecoveryWatch(int i, const std::string& source, bool rebuilding);
  void TouchRecoveryProgress(int i, const std::string& source);
  void EndRecoveryWatch(int i, const std::string& source);
  void RecoveryTimeoutOf(int i);
  void TouchCurrentWatch(int i, const std::string& source);
  void StopCurrentWatch(int i, const std::string& source);
  void CurrentWatchTimeout(int i);
  void StartShownClock(int i, const std::string& source);
  void PauseShownClock(int i, const std::string& source);
  void StartWatchdog();
  engine::Routine CoRecoveryWatchdog(std::weak_ptr<char> alive);
  void WatchdogTick();
  void InitializeSource(IRectGroup& group);
  void AfterInitialize(Candidate& candidate, const std::string& source);
  void OnRectLoaded(const AdInfo& info);
  void OnRectLoadFailed(const AdInfo& info, const std::string& error);
  void OnRectPaid(const AdInfo& info);
  // The current candidate, else the last presented one.
  const Candidate* CurrentOrLast() const;
  // Hides the source last made visible through this group, if any.
  void HideVisible();
  const Candidate* FallbackCandidateForIdentity() const;

  std::string Describe(int i) const;
  void Line(bool warn, std::string_view code, int target, MessageFactory own) const;

  std::string debugTitle_;
  std::string ownerTag_;
  std::string rectAdtype_;
  GroupAdType rectTrackingAdType_;
  std::vector<CandidateRuntime> runtimeStates_;
  const Candidate* lastPresentedCandidate_ = nullptr;
  engine::Coroutine watchdog_;
  int currentCandidateIndex_ = -1;
  // The source this group made visible and has not hidden since; -1 when none.
  int visibleIndex_ = -1;
  bool isViewActive_ = false;
  std::string lastVisiblePos_;
  VisibleCommandMode lastVisibleCommandMode_ = VisibleCommandMode::None;
  engine::Subscription onLoaded_;
  engine::Subscription onLoadFailed_;
  engine::Subscription onPaid_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// One banner slot over AdMob, MAX and (full bottom) the native banner.
class BannerFallbackGroup final : public RectFallbackGroupBase {
 public:
  BannerFallbackGroup(std::vector<Candidate> candidates, bool useBackup, BannerPlacement placement);
  ~BannerFallbackGroup() override;

  BannerPlacement Placement() const { return placement_; }
  // A native banner refreshing every 19 s or faster is swapped out after two failures in a row.
  int GetCurrentWeakFailThreshold(int index) const override;
  // At least 30 s; a native banner's refresh period plus 5 s when that is longer.
  float GetCurrentWatchdogTimeoutSeconds(int index) const override;

  // "FB", "FT", "TL", "TR", "BL", "BR"; the member name of any other value.
  static std::string SlotCode(BannerPlacement placement);

 private:
  BannerPlacement placement_;
};

// The MREC over AdMob and MAX; places every source at the same position in each SDK's terms.
class MrecFallbackGroup final : public RectFallbackGroupBase {
 public:
  enum class PositionMode : std::int32_t { None = 0, AdPosition = 1, Anchor = 2 };
  enum class PresetPosition : std::int32_t {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Center = 3,
    BottomLeft = 4,
    Bottom = 5,
    BottomRight = 6,
  };

  MrecFallbackGroup(std::vector<Candidate> candidates, bool useBackup);
  ~MrecFallbackGroup() override;

  // Stores the preset and places every usable source by it.
  void Mrec_UpdatePos(std::int32_t position) override;
  // Stores the anchor and places every usable source over it.
  void Mrec_UpdatePos(engine::GameObject* target, engine::Camera* camera) override;

  PositionMode GetPositionMode() const { return positionMode_; }
  std::int32_t LastAdPosition() const { return lastAdPosition_; }
  // The SDK position numbers of a preset; anything outside 0 to 5 counts as BottomRight.
  static std::int32_t AdmobPositionOf(std::int32_t preset);
  static std::int32_t MaxPositionOf(std::int32_t preset);

 protected:
  void OnCandidateLoaded(Candidate& candidate) override;
  void OnCandidatePresenting(Candidate& candidate) override;
  void AppendExtraDebug(std::string& text) const override;

 private:
  void PlaceByPreset(IRectGroup& group, std::int32_t preset) const;
  void ApplyStored(Candidate& candidate);

  PositionMode positionMode_ = PositionMode::None;
  std::int32_t lastAdPosition_ = static_cast<std::int32_t>(PresetPosition::BottomRight);
  engine::WeakRef<engine::GameObject> lastAnchorTarget_;
  engine::WeakRef<engine::Camera> lastAnchorCamera_;
};

}  // namespace tarn
