#pragma once
// The native pop-up channel on the persistent root: maps a placement to its pop-up group through the
// ad core, gates requests on the pop-up record and its placement entries, starts the auto-initialising
// groups when the core is ready, and turns a caller's UI rectangle into the centre and dp size the
// group needs before it can show. Positions and readiness live in the groups. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "framework/ads/api/ad_channel_system.h"
#include "framework/ads/api/ad_system_configs.h"

namespace tarn {

class PULayout;

// Native pop-up ads, placed by their caller and shown by placement.
class PopUpSystem : public PopupChannelBase {
 public:
  void Setup(AdCoreBase* core, std::shared_ptr<const PopupChannelConfig> configs) override;

  // Refused for a group the channel starts by itself.
  void InitManually(std::string_view groupName) override;
  // Rebuilds any group, auto-initialising or not.
  void ForceInitManually(std::string_view groupName) override;
  // Does not ask whether the group is loaded: the group refuses an unloaded show itself.
  void Show(std::string_view pos) override;
  // Not gated: a disabled channel still hides what is on screen.
  void Hide(std::string_view pos) override;
  // Reads the layout's cached centre and pixel size (never invalidates them) and hands the group the
  // centre unchanged and the size in dp; refused at a screen density of 0 or below.
  void UpdatePos(std::string_view pos, PULayout* layout) override;
  // Channel and placement enabled, and the placement's group loaded.
  bool AbleToShow(std::string_view pos) override;
  bool IsGroupReady(std::string_view groupName) override;
  // Every pop-up group of the core; empty without a core.
  std::vector<std::string> GetTotalGroup();

  // The first entry for the placement (exact match); nullptr without a record or a list.
  const PopupPositionConfig* GetPosInfo(std::string_view pos) const;

  std::string GetDebugInfo() override;
  std::string GetDebugInfoGroup(std::string_view group);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnAdCoreInitCompleted();
  // Channel enabled and the placement's first entry enabled; otherwise false with the reason text.
  bool SystemCheck(std::string_view pos, std::string& reason) const;
  TrackingReason SystemCheckTrackingReason() const;
  bool IsAutoInitGroup(std::string_view groupName);
  // The request steps shared by the manual and the forced start of a group.
  void RequestGroupInit(std::string_view groupName, bool force);

  engine::Subscription onAdCoreInitCompleted_;
};

}  // namespace tarn
