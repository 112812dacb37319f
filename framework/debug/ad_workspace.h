#pragma once
// The debug console's ad workspace: a tester picks one of the eight ad channels, reads the channel
// system's and its groups' debug texts, and drives the channel by hand. Every action is a call on the
// public facade NetCallerAPI, exactly as game code makes it, so the channels' own gates apply; the
// section reads the channel systems and the running core only for their texts and lists. It stores
// nothing but the current selection of channel, group and position. Main thread only.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/object.h"
#include "framework/ads/api/net_events_hub.h"
#include "framework/debug/console_frame.h"
#include "framework/tracking/tracking_types.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace tarn {

class AppLaunchSystem;
class AppResumeSystem;
class BannerSystem;
class CollapSystem;
class DebugDetailViewer;
class DebugOptionPicker;
class ForceAdSystem;
class MrecSystem;
class PopUpSystem;
class PULayout;
class RewardedSystem;

// The console panel that drives the ad channels through the facade.
class AdSystemWorkspaceSection : public DebugSectionBase {
 public:
  static constexpr std::string_view kSceneType = "AdSystemWorkspaceSection";

  // What the workspace knows of one channel; rebuilt on every use.
  struct WorkspaceInfo {
    std::string Key;
    std::string Title;
    bool HasPanel = true;
    bool HasLogic = false;
    std::optional<std::vector<std::string>> PublicApiNames;
    std::optional<std::vector<std::string>> UtilityApiNames;
    bool CanIgnore = false;
    bool CanSelectGroup = false;
    bool CanSelectPosition = false;
    bool CanInit = false;
    bool CanShow = false;
    bool CanHide = false;
    bool CanUpdatePosition = false;
    bool CanRefreshGroup = false;

    // The facade names, or the flags when it has none.
    std::string ToActionSummary() const;
  };

  static const std::vector<std::string>& MrecPositionOptions();
  static const std::vector<std::string>& BannerPlacementOptions();

  // ---- Scene references; any may be missing ----
  // Whose activity decides whether the section is on screen; the section's own object when unset.
  engine::WeakRef<engine::RectTransform> sectionRoot;
  engine::WeakRef<engine::Text> hintText;
  engine::WeakRef<engine::Text> summaryText;
  engine::WeakRef<engine::Button> refreshWorkspaceButton;
  engine::WeakRef<engine::Button> openAlButton;
  engine::WeakRef<engine::Button> openArButton;
  engine::WeakRef<engine::Button> openRwButton;
  engine::WeakRef<engine::Button> openFaButton;
  engine::WeakRef<engine::Button> openBnButton;
  engine::WeakRef<engine::Button> openMrecButton;
  engine::WeakRef<engine::Button> openClButton;
  engine::WeakRef<engine::Button> openPuButton;
  engine::WeakRef<engine::Text> detailTitleText;
  engine::WeakRef<engine::Text> detailSelectionText;
  engine::WeakRef<engine::Button> selectGroupButton;
  engine::WeakRef<engine::Button> selectPositionButton;
  engine::WeakRef<engine::Button> refreshDetailButton;
  engine::WeakRef<engine::Button> initButton;
  engine::WeakRef<engine::Button> showButton;
  engine::WeakRef<engine::Button> hideButton;
  engine::WeakRef<engine::Button> utilityPrimaryButton;
  engine::WeakRef<engine::Button> utilitySecondaryButton;
  engine::WeakRef<engine::Text> detailText;
  engine::WeakRef<DebugOptionPicker> optionPicker;
  engine::WeakRef<DebugDetailViewer> detailViewer;
  engine::WeakRef<PULayout> puLayout;
  // Without puLayout: the rectangle a pop-up layout is made over at creation, on the canvas above it.
  engine::WeakRef<engine::RectTransform> puLayoutTarget;

  // Makes the type known to scene files under kSceneType, with the fields above by name.
  static void RegisterSceneType();

  void Refresh() override;
  void RefreshDetail();

  const std::string& selectedAdSystemKey() const { return selectedAdSystemKey_; }
  const std::string& selectedAdSystemGroup() const { return selectedAdSystemGroup_; }
  const std::string& selectedAdSystemPosition() const { return selectedAdSystemPosition_; }
  bool readinessEventsBound() const { return readinessEventsBound_; }

  // The eight channel records in summary order.
  std::vector<WorkspaceInfo> BuildWorkspaceInfos() const;
  // The groups and positions the selected channel offers.
  std::vector<std::string> GetSelectedGroups() const;
  std::vector<std::string> GetSelectedPositions() const;
  std::string BuildDetailText() const;

  // The button handlers, as the scene's buttons run them.
  void SelectChannel(std::string_view key);
  void OpenGroupPicker();
  void OpenPositionPicker();
  // The pickers' choices: a group clears the position, which then becomes the group's first one.
  void SelectGroup(std::string_view group);
  void SelectPosition(std::string_view position);
  void HandleRefreshDetail();
  void InvokeInit();
  void InvokeShow();
  void InvokeHide();
  void InvokePrimaryUtility();
  void InvokeSecondaryUtility();

  // Exact enumeration names; an empty or unknown text gives FullBottom.
  static NetCallerBannerPlacement ParseNetCallerBannerPlacement(std::string_view text);
  static BannerPlacement ParseBannerPlacement(std::string_view text);
  // The preset number of a named MREC position, else the whole number the text holds.
  static bool TryParseMrecPosition(std::string_view text, int& preset);
  // Keeps the first of each non-empty name, in order.
  static std::vector<std::string> DistinctNonEmpty(const std::vector<std::string>& names);

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  enum class PickerKind { Group, Position };

  void BindActions() override;
  void ApplyStaticText();
  void BindReadinessEvents();
  void UnbindReadinessEvents();
  void HandleAdCoreReady();
  void ResolveLogicInstances();
  void RefreshSummary();
  void NormalizeContext();
  void UpdateChannelHighlights();
  void UpdateHeader();
  void UpdateActionButtons();
  void UpdateDetailText();
  void UpdatePuLayoutVisibility();
  void OpenPicker(PickerKind kind);
  std::optional<WorkspaceInfo> FindInfo(std::string_view key) const;
  std::vector<std::string> ConfiguredPositions(bool popup) const;

  std::map<std::string, engine::WeakRef<engine::Button>, std::less<>> channelButtons_;
  engine::WeakRef<AppLaunchSystem> alLogic_;
  engine::WeakRef<AppResumeSystem> arLogic_;
  engine::WeakRef<RewardedSystem> rwLogic_;
  engine::WeakRef<BannerSystem> bnLogic_;
  engine::WeakRef<MrecSystem> mrecLogic_;
  engine::WeakRef<CollapSystem> clLogic_;
  engine::WeakRef<ForceAdSystem> faLogic_;
  engine::WeakRef<PopUpSystem> puLogic_;
  bool readinessEventsBound_ = false;
  engine::Subscription coreReady_;
  std::string selectedAdSystemKey_ = "FA";
  std::string selectedAdSystemGroup_;
  std::string selectedAdSystemPosition_;
};

}  // namespace tarn
