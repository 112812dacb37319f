/*
 * Drives a debug panel in which a tester picks an ad channel, a group and a position, and calls
 * the matching NetCallerAPI methods. The selection is held in three strings that the rest of the
 * class reads; NormalizeContext brings the group and position in line with what the channel
 * offers. Refresh looks up the channel systems and redraws everything, while RefreshDetail redraws
 * only the part for the selected channel. Button handlers change the selection or call the API and
 * then usually end in RefreshDetail, so the view shows the state after the action. Awake binds
 * buttons and the core-ready event, and OnDestroy releases that event.
 */
#include "framework/debug/ad_workspace.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/scene_file.h"
#include "engine/text/format.h"
#include "engine/text/parse.h"
#include "engine/text/strings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "framework/ads/api/ad_core_base.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/api/pu_layout.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/channels/app_launch_system.h"
#include "framework/ads/channels/app_resume_system.h"
#include "framework/ads/channels/banner_system.h"
#include "framework/ads/channels/collap_system.h"
#include "framework/ads/channels/force_ad_system.h"
#include "framework/ads/channels/mrec_system.h"
#include "framework/ads/channels/popup_system.h"
#include "framework/ads/channels/rewarded_system.h"
#include "framework/debug/detail_viewer.h"
#include "framework/debug/option_picker.h"

namespace tarn {

namespace {

// The one position offered for the rewarded channel, and also the fallback InvokeShow uses when no
// position is selected.
constexpr std::string_view kRewardedDebugPosition = "debug_rw";
constexpr engine::Color kSelectedChannelColor(0.86f, 0.53f, 0.08f, 1.f);
constexpr engine::Color kNormalChannelColor(0.31f, 0.31f, 0.31f, 1.f);

// Exact, case-sensitive match of a channel key against a short list.
bool IsKey(std::string_view key, std::initializer_list<std::string_view> keys) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Banners are addressed by placement and the other channels by position, so labels and picker
// titles take their noun from here.
std::string PositionWord(std::string_view key) { return key == "BN" ? "Placement" : "Position"; }

// The section's two-part detail: each part's title line, then its body or "(empty)".
std::string CombineDebugSections(const std::vector<std::pair<std::string, std::string>>& sections) {
  // A blank line separates the parts. For {"System", "ok"} and {"Group", ""} the text is "---
  // System ---", "ok", a blank line, "--- Group ---" and "(empty)".
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    if (i > 0) lines.emplace_back();
    lines.push_back("--- " + sections[i].first + " ---");
    lines.push_back(sections[i].second.empty() ? std::string("(empty)") : sections[i].second);
  }
  return engine::text::Join("\n", lines);
}

// Unity's text of a two-component vector.
std::string VectorText(engine::Vector2 v) { return engine::text::Format("({0:F2}, {1:F2})", v.x, v.y); }

}  // namespace

// ---- WorkspaceInfo ----

std::string AdSystemWorkspaceSection::WorkspaceInfo::ToActionSummary() const {
  // API names take precedence over the flags. For FA the result is "FA_InitManually(group),
  // FA_Show(pos) | Utility: FA_StartBreakAd(), FA_StopBreakAd()". The flag words below are the
  // fallback for an info without API names, and "-" stands for one without either.
  if (PublicApiNames && !PublicApiNames->empty()) {
    std::string text = engine::text::Join(", ", *PublicApiNames);
    if (UtilityApiNames && !UtilityApiNames->empty()) text += " | Utility: " + engine::text::Join(", ", *UtilityApiNames);
    return text;
  }
  std::vector<std::string_view> flags;
  if (CanIgnore) flags.push_back("ignore");
  if (CanSelectGroup) flags.push_back("select group");
  if (CanSelectPosition) flags.push_back("select pos");
  if (CanInit) flags.push_back("init");
  if (CanShow) flags.push_back("show/activate");
  if (CanHide) flags.push_back("hide");
  if (CanUpdatePosition) flags.push_back("update pos");
  if (CanRefreshGroup) flags.push_back("refresh group");
  return flags.empty() ? std::string("-") : engine::text::Join(", ", flags);
}

// The order matters: TryParseMrecPosition returns the index in this list as the preset number, so
// "TopLeft" is 0 and "BottomRight" is 6. Reordering the names would send other numbers to
// Mrec_UpdatePos.
const std::vector<std::string>& AdSystemWorkspaceSection::MrecPositionOptions() {
  static const std::vector<std::string> options = {"TopLeft",    "Top",    "TopRight",   "Center",
                                                   "BottomLeft", "Bottom", "BottomRight"};
  return options;
}

// The order matters here too, because ParseNetCallerBannerPlacement casts the index in this list
// straight to the enum. A new placement has to go at the index equal to its enum value.
const std::vector<std::string>& AdSystemWorkspaceSection::BannerPlacementOptions() {
  static const std::vector<std::string> options = {"FullBottom", "FullTop",    "TopLeft",
                                                   "TopRight",   "BottomLeft", "BottomRight"};
  return options;
}

// Builds the table anew on each call, so HasLogic reflects which channel systems are alive at that
// moment. The rows also set the order of the lines in the summary.
std::vector<AdSystemWorkspaceSection::WorkspaceInfo> AdSystemWorkspaceSection::BuildWorkspaceInfos() const {
  using Names = std::vector<std::string>;
  // The flags string is read by index and needs eight characters. For example "00011101", used for
  // BN and CL, means init, show, hide and refresh, without ignore, group, position or update.
  auto info = [](std::string key, std::string title, bool hasLogic, std::optional<Names> api,
                 std::optional<Names> utility, std::string_view flags) {
    WorkspaceInfo w;
    w.Key = std::move(key);
    w.Title = std::move(title);
    w.HasLogic = hasLogic;
    w.PublicApiNames = std::move(api);
    w.UtilityApiNames = std::move(utility);
    // flags: ignore, group, pos, init, show, hide, update pos, refresh
    w.CanIgnore = flags[0] == '1';
    w.CanSelectGroup = flags[1] == '1';
    w.CanSelectPosition = flags[2] == '1';
    w.CanInit = flags[3] == '1';
    w.CanShow = flags[4] == '1';
    w.CanHide = flags[5] == '1';
    w.CanUpdatePosition = flags[6] == '1';
    w.CanRefreshGroup = flags[7] == '1';
    return w;
  };
  return {
      info("AL", "AppLaunch", alLogic_.alive(), Names{"AL_InitManually()"}, std::nullopt, "10010001"),
      info("AR", "AppResume", arLogic_.alive(), Names{"AR_InitManually()"}, std::nullopt, "10010001"),
      info("RW", "Rewarded", rwLogic_.alive(), Names{"RW_InitManually()", "RW_Show(pos)"}, std::nullopt, "10011001"),
      info("BN", "Banner", bnLogic_.alive(),
           Names{"BN_InitManually(placement)", "BN_ActivateView(placement)", "BN_Hide(placement)"}, std::nullopt,
           "00011101"),
      info("MREC", "Mrec", mrecLogic_.alive(), Names{"Mrec_InitManually()", "Mrec_ActivateView()", "Mrec_Hide()"},
           Names{"Mrec_UpdatePos(pos)", "Mrec_UpdatePos(target)", "Mrec_GetSize"}, "00011111"),
      info("CL", "Collap", clLogic_.alive(), Names{"CL_InitManually()", "CL_Show()", "CL_Hide()"}, std::nullopt,
           "00011101"),
      info("FA", "ForceAd", faLogic_.alive(), Names{"FA_InitManually(group)", "FA_Show(pos)"},
           Names{"FA_StartBreakAd()", "FA_StopBreakAd()"}, "11111001"),
      info("PU", "Popup", puLogic_.alive(), Names{"PU_InitManually(group)", "PU_Show(pos)", "PU_Hide(pos)"},
           Names{"PU_UpdatePos(pos, layout)"}, "01111111"),
  };
}

// Moving the entry out is fine because the table is a temporary made for this call. An unknown key
// gives nullopt, and UpdateHeader then shows the key in place of a title.
std::optional<AdSystemWorkspaceSection::WorkspaceInfo> AdSystemWorkspaceSection::FindInfo(std::string_view key) const {
  for (WorkspaceInfo& info : BuildWorkspaceInfos()) {
    if (info.Key == key) return std::move(info);
  }
  return std::nullopt;
}

// ---- Scene type ----

void AdSystemWorkspaceSection::RegisterSceneType() {
  // The strings are the names under which scene data refers to these fields. They are independent
  // of the member names as far as the compiler is concerned, so a rename on one side alone goes
  // unnoticed at build time.
  engine::SceneComponents::Register<AdSystemWorkspaceSection>(
      std::string(kSceneType), [](AdSystemWorkspaceSection& s, const engine::SceneFields& f) {
        f.Ref("sectionRoot", s.sectionRoot);
        f.Ref("hintText", s.hintText);
        f.Ref("summaryText", s.summaryText);
        f.Ref("refreshWorkspaceButton", s.refreshWorkspaceButton);
        f.Ref("openAlButton", s.openAlButton);
        f.Ref("openArButton", s.openArButton);
        f.Ref("openRwButton", s.openRwButton);
        f.Ref("openFaButton", s.openFaButton);
        f.Ref("openBnButton", s.openBnButton);
        f.Ref("openMrecButton", s.openMrecButton);
        f.Ref("openClButton", s.openClButton);
        f.Ref("openPuButton", s.openPuButton);
        f.Ref("detailTitleText", s.detailTitleText);
        f.Ref("detailSelectionText", s.detailSelectionText);
        f.Ref("selectGroupButton", s.selectGroupButton);
        f.Ref("selectPositionButton", s.selectPositionButton);
        f.Ref("refreshDetailButton", s.refreshDetailButton);
        f.Ref("initButton", s.initButton);
        f.Ref("showButton", s.showButton);
        f.Ref("hideButton", s.hideButton);
        f.Ref("utilityPrimaryButton", s.utilityPrimaryButton);
        f.Ref("utilitySecondaryButton", s.utilitySecondaryButton);
        f.Ref("detailText", s.detailText);
        f.Ref("optionPicker", s.optionPicker);
        f.Ref("detailViewer", s.detailViewer);
        f.Ref("puLayout", s.puLayout);
        f.Ref("puLayoutTarget", s.puLayoutTarget);
      });
}

// ---- Life cycle ----

void AdSystemWorkspaceSection::Awake() {
  // A layout assigned in the scene wins. Otherwise one is built on the target object, with its
  // canvas taken from the parents and the scaler from that canvas, so the scaler is set only when
  // a canvas was found. This runs before the buttons are bound, as the PU update action passes
  // puLayout on.
  if (!puLayout && puLayoutTarget) {
    engine::GameObject* target = puLayoutTarget->gameObject();
    PULayout* layout = target->AddComponent<PULayout>();
    layout->set_Canvas(target->GetComponentInParent<engine::Canvas>(true));
    if (layout->Canvas() != nullptr) layout->set_CanvasScaler(layout->Canvas()->GetComponent<engine::CanvasScaler>());
    layout->set_Target(puLayoutTarget.get());
    puLayout = layout;
  }
  ApplyStaticText();
  DebugSectionBase::Awake();  // binds the buttons
  BindReadinessEvents();
}

void AdSystemWorkspaceSection::Start() { Refresh(); }

// isActiveAndEnabled no longer holds for a disabled section, so this call hides the popup layout
// object, which is a separate reference and need not sit below the section.
void AdSystemWorkspaceSection::OnDisable() { UpdatePuLayoutVisibility(); }

void AdSystemWorkspaceSection::OnDestroy() {
  UpdatePuLayoutVisibility();
  UnbindReadinessEvents();
}

void AdSystemWorkspaceSection::ApplyStaticText() {
  SetText(hintText.get(),
                    "Select a channel below, then use this workspace to call public NetCallerAPI methods directly.");
}

void AdSystemWorkspaceSection::BindActions() {
  // The map is rebuilt from scratch, so binding again leaves no stale entries.
  // UpdateChannelHighlights colours only what is in it.
  channelButtons_.clear();
  const std::pair<std::string_view, engine::WeakRef<engine::Button>*> channels[] = {
      {"AL", &openAlButton}, {"AR", &openArButton},     {"RW", &openRwButton}, {"FA", &openFaButton},
      {"BN", &openBnButton}, {"MREC", &openMrecButton}, {"CL", &openClButton}, {"PU", &openPuButton},
  };
  for (const auto& [key, button] : channels) {
    // A channel without a button in the scene is skipped and gets no highlight, but its key can
    // still be selected through SelectChannel.
    if (!button->alive()) continue;
    // The click handler outlives this loop, so it captures its own string instead of the view.
    const std::string k(key);
    BindButton(button->get(), [this, k] { SelectChannel(k); });
    channelButtons_[k] = *button;
  }
  BindButton(refreshWorkspaceButton.get(), [this] { Refresh(); });
  BindButton(selectGroupButton.get(), [this] { OpenGroupPicker(); });
  BindButton(selectPositionButton.get(), [this] { OpenPositionPicker(); });
  BindButton(refreshDetailButton.get(), [this] { HandleRefreshDetail(); });
  BindButton(initButton.get(), [this] { InvokeInit(); });
  BindButton(showButton.get(), [this] { InvokeShow(); });
  BindButton(hideButton.get(), [this] { InvokeHide(); });
  BindButton(utilityPrimaryButton.get(), [this] { InvokePrimaryUtility(); });
  BindButton(utilitySecondaryButton.get(), [this] { InvokeSecondaryUtility(); });
}

void AdSystemWorkspaceSection::BindReadinessEvents() {
  // The flag keeps a repeated call from subscribing a second time.
  if (readinessEventsBound_) return;
  coreReady_ = NetEventSystem::OnAdCoreInitCompleted().Subscribe([this] { HandleAdCoreReady(); });
  readinessEventsBound_ = true;
}

void AdSystemWorkspaceSection::UnbindReadinessEvents() {
  if (!readinessEventsBound_) return;
  // Replacing the handle with an empty one lets go of the subscription, whose callback captures
  // this and must not outlive the section.
  coreReady_ = {};
  readinessEventsBound_ = false;
}

void AdSystemWorkspaceSection::HandleAdCoreReady() {
  // FA and PU details show a waiting text until the core exists; this refresh replaces it as soon
  // as the core reports that it is ready.
  if (engine::Application::isPlaying()) Refresh();
}

// ---- Refresh ----

void AdSystemWorkspaceSection::Refresh() {
  // Has to come first, since both the summary and the detail read the references it fills.
  ResolveLogicInstances();
  ApplyStaticText();
  RefreshSummary();
  RefreshDetail();
}

// The order counts: NormalizeContext settles the selection that the steps after it read. Channel
// systems are not looked up here, so one that appears later in the scene is picked up by the next
// full Refresh.
void AdSystemWorkspaceSection::RefreshDetail() {
  NormalizeContext();
  UpdateChannelHighlights();
  UpdateHeader();
  UpdateActionButtons();
  UpdateDetailText();
  UpdatePuLayoutVisibility();
}

// References that are still alive are kept, and the scene is searched only for those that are
// unset or whose object is gone. The type to search for is deduced from the field itself, so a
// further channel needs just one more find call.
void AdSystemWorkspaceSection::ResolveLogicInstances() {
  auto find = [](auto& field) {
    using T = std::remove_pointer_t<decltype(field.get())>;
    if (!field.alive()) field = engine::FindObjectOfType<T>();
  };
  find(alLogic_);
  find(arLogic_);
  find(rwLogic_);
  find(bnLogic_);
  find(mrecLogic_);
  find(clLogic_);
  find(faLogic_);
  find(puLogic_);
}

void AdSystemWorkspaceSection::RefreshSummary() {
  std::vector<std::string> lines;
  for (const WorkspaceInfo& info : BuildWorkspaceInfos()) {
    lines.push_back(info.Key + " | " + info.Title + " | panel " + (info.HasPanel ? "ON" : "missing") + " | logic " +
                    (info.HasLogic ? "ON" : "missing") + " | API: " + info.ToActionSummary());
  }
  SetText(summaryText.get(), engine::text::Join("\n", lines));
}

// ---- Lists ----

std::vector<std::string> AdSystemWorkspaceSection::DistinctNonEmpty(const std::vector<std::string>& names) {
  // Keeps the first occurrence and the original order: {"a", "", "b", "a"} becomes {"a", "b"}. The
  // order matters because NormalizeContext picks the front entry as the default.
  std::vector<std::string> out;
  for (const std::string& name : names) {
    if (name.empty() || std::find(out.begin(), out.end(), name) != out.end()) continue;
    out.push_back(name);
  }
  return out;
}

// Only FA and PU have groups, and only while their system is alive. For the other channels the
// empty list clears the selected group and hides the group button.
std::vector<std::string> AdSystemWorkspaceSection::GetSelectedGroups() const {
  if (selectedAdSystemKey_ == "FA" && faLogic_) return DistinctNonEmpty(faLogic_->GetTotalGroup());
  if (selectedAdSystemKey_ == "PU" && puLogic_) return DistinctNonEmpty(puLogic_->GetTotalGroup());
  return {};
}

// Reads the position names from the ads config and not from the channel systems, so they can be
// listed even when the system is not in the scene. A missing config or entry list yields an empty
// result.
std::vector<std::string> AdSystemWorkspaceSection::ConfiguredPositions(bool popup) const {
  std::vector<std::string> names;
  const auto configs = AdsLogic::AdsConfigIns();
  if (!configs) return names;
  if (popup) {
    if (const auto* entries = configs->popupChannel.PositionConfigs()) {
      for (const PopupPositionConfig& entry : *entries) names.push_back(entry.positionName);
    }
  } else {
    if (const auto* entries = configs->forceAdChannel.PositionConfigs()) {
      for (const ForceAdPositionConfig& entry : *entries) names.push_back(entry.positionName);
    }
  }
  return DistinctNonEmpty(names);
}

std::vector<std::string> AdSystemWorkspaceSection::GetSelectedPositions() const {
  const std::string& key = selectedAdSystemKey_;
  if (key == "FA" || key == "PU") {
    const bool popup = key == "PU";
    std::vector<std::string> positions = ConfiguredPositions(popup);
    // Without a group there is nothing to filter by, so the configured positions are returned as
    // they are.
    if (selectedAdSystemGroup_.empty()) return positions;
    AdCoreBase* core = AdsLogic::AdsCoreIns();
    std::vector<std::string> mapped;
    for (const std::string& pos : positions) {
      // Without a core every position maps to an empty group name. The selected group is not empty
      // at this point, so nothing matches and the list comes back empty until the core exists.
      const std::string group = core == nullptr ? std::string() : popup ? core->PU_GroupByPos(pos) : core->FA_GroupByPos(pos);
      if (group == selectedAdSystemGroup_) mapped.push_back(pos);
    }
    return mapped;
  }
  if (key == "RW") return {std::string(kRewardedDebugPosition)};
  if (key == "BN") return BannerPlacementOptions();
  if (key == "MREC") return MrecPositionOptions();
  // AL, AR and CL take no position, which clears the selected one and hides the position button.
  return {};
}

// Keeps a selection that is still offered, replaces one that is not with the first entry, and
// clears it when nothing is offered. With "A" selected and {"B", "C"} available, the result is
// "B". An empty channel key becomes "FA".
void AdSystemWorkspaceSection::NormalizeContext() {
  if (selectedAdSystemKey_.empty()) selectedAdSystemKey_ = "FA";
  auto normalize = [](std::string& selected, const std::vector<std::string>& list) {
    if (list.empty()) {
      selected.clear();
    } else if (selected.empty() || std::find(list.begin(), list.end(), selected) == list.end()) {
      selected = list.front();
    }
  };
  // The group has to be settled before the position, because GetSelectedPositions filters by the
  // selected group.
  normalize(selectedAdSystemGroup_, GetSelectedGroups());
  normalize(selectedAdSystemPosition_, GetSelectedPositions());
}

// ---- Views ----

void AdSystemWorkspaceSection::UpdateChannelHighlights() {
  for (const auto& [key, button] : channelButtons_) {
    if (!button) continue;
    SetButtonColor(button.get(), key == selectedAdSystemKey_ ? kSelectedChannelColor : kNormalChannelColor);
  }
}

void AdSystemWorkspaceSection::UpdateHeader() {
  const std::string& key = selectedAdSystemKey_;
  SetText(detailTitleText.get(), "Selected channel: " + key);
  const std::optional<WorkspaceInfo> info = FindInfo(key);
  std::string selection = "Channel: " + key + " | " + (info ? info->Title : key) + "\n";
  // The group part appears only for a channel that has groups, while the position part is always
  // there, with "-" when none is selected.
  if (!GetSelectedGroups().empty()) selection += "Group: " + selectedAdSystemGroup_ + " | ";
  selection += PositionWord(key) + ": " + (selectedAdSystemPosition_.empty() ? std::string("-") : selectedAdSystemPosition_);
  selection += "\nThe actions below call public NetCallerAPI methods directly.";
  SetText(detailSelectionText.get(), selection);
}

// Visibility is decided here by channel key and not by the Can flags of the table, so a change in
// what a channel supports has to be made in both places. The two utility buttons are shared: for
// FA they start and stop the break ad, for MREC they update the position and read the size.
void AdSystemWorkspaceSection::UpdateActionButtons() {
  const std::string& key = selectedAdSystemKey_;
  const bool hasGroups = !GetSelectedGroups().empty();
  const bool hasPositions = !GetSelectedPositions().empty();
  auto show = [](const engine::WeakRef<engine::Button>& button, bool visible, const std::string& label) {
    if (!button) return;
    SetActive(button.get(), visible);
    SetButtonLabel(button.get(), label);
  };
  show(selectGroupButton, hasGroups,
       "Group: " + (selectedAdSystemGroup_.empty() ? std::string("-") : selectedAdSystemGroup_));
  show(selectPositionButton, hasPositions,
       PositionWord(key) + ": " + (selectedAdSystemPosition_.empty() ? std::string("-") : selectedAdSystemPosition_));
  // For FA this button opens the break ad text in the viewer instead of redrawing, and
  // HandleRefreshDetail makes the same distinction.
  show(refreshDetailButton, true, key == "FA" ? "BreakAd Debug" : "Refresh Detail");
  show(initButton, true, "Init");
  show(showButton, !IsKey(key, {"AL", "AR"}), IsKey(key, {"BN", "MREC"}) ? "Activate" : "Show");
  show(hideButton, IsKey(key, {"BN", "MREC", "CL", "PU"}), "Hide");
  show(utilityPrimaryButton, IsKey(key, {"FA", "MREC", "PU"}), key == "FA" ? "Start BreakAd" : "UpdatePos");
  show(utilitySecondaryButton, IsKey(key, {"FA", "MREC"}), key == "FA" ? "Stop BreakAd" : "GetSize");
}

std::string AdSystemWorkspaceSection::BuildDetailText() const {
  const std::string& key = selectedAdSystemKey_;
  // The FA and PU details are held back until the core exists; the other channels are read
  // straight from their systems.
  if (IsKey(key, {"FA", "PU"}) && AdsLogic::AdsCoreIns() == nullptr) {
    return "Waiting for adcore initialization...\n\n"
           "The selected ad system detail will be available after InitMediation completes.";
  }
  // A getter of a channel system that is not in the scene reads as nothing.
  auto read = [](auto* system, auto&& getter) -> std::string {
    // The empty string becomes "(empty)" in CombineDebugSections, so a channel system that is
    // absent still yields a complete detail.
    if (system == nullptr) return {};
    return SafeDebugText([&] { return getter(*system); });
  };
  auto info = [&](auto* system) { return read(system, [](auto& s) { return s.GetDebugInfo(); }); };
  auto group = [&](auto* system) { return read(system, [](auto& s) { return s.GetDebugGroup(); }); };
  const std::string noGroup = "(no group selected)";
  if (key == "AL") return CombineDebugSections({{"System", info(alLogic_.get())}, {"Group", group(alLogic_.get())}});
  if (key == "AR") return CombineDebugSections({{"System", info(arLogic_.get())}, {"Group", group(arLogic_.get())}});
  if (key == "RW") return CombineDebugSections({{"System", info(rwLogic_.get())}, {"Group", group(rwLogic_.get())}});
  if (key == "MREC") {
    return CombineDebugSections({{"System", info(mrecLogic_.get())}, {"Group", group(mrecLogic_.get())}});
  }
  if (key == "CL") return CombineDebugSections({{"System", info(clLogic_.get())}, {"Group", group(clLogic_.get())}});
  if (key == "BN") {
    // A placement name that is not in the list falls back to FullBottom, so some placement is
    // always queried.
    const BannerPlacement placement = ParseBannerPlacement(selectedAdSystemPosition_);
    return CombineDebugSections(
        {{"System", info(bnLogic_.get())},
         {"Selected Placement", read(bnLogic_.get(), [placement](BannerSystem& s) { return s.GetDebugGroup(placement); })}});
  }
  if (key == "FA" || key == "PU") {
    const std::string& name = selectedAdSystemGroup_;
    // This text stays only while no group is selected. With a group selected but no system alive,
    // the second part reads "(empty)" instead.
    std::string second = noGroup;
    if (!name.empty()) {
      second = key == "FA" ? read(faLogic_.get(), [&](ForceAdSystem& s) { return s.GetDebugInfoGroup(name); })
                           : read(puLogic_.get(), [&](PopUpSystem& s) { return s.GetDebugInfoGroup(name); });
    }
    const std::string first = key == "FA" ? info(faLogic_.get()) : info(puLogic_.get());
    return CombineDebugSections({{"System", first}, {"Selected Group", second}});
  }
  return "No channel selected.";
}

void AdSystemWorkspaceSection::UpdateDetailText() { SetText(detailText.get(), BuildDetailText()); }

// The layout object is shown only while the section is enabled, its root is active in the
// hierarchy and PU is the selected channel. The section's own object stands in when no root is
// assigned.
void AdSystemWorkspaceSection::UpdatePuLayoutVisibility() {
  if (!puLayout) return;
  engine::GameObject* root = sectionRoot ? sectionRoot->gameObject() : gameObject();
  const bool visible = isActiveAndEnabled() && root != nullptr && root->activeInHierarchy() && selectedAdSystemKey_ == "PU";
  engine::GameObject* target = puLayout->gameObject();
  // Touches the object only on a real change, since this runs on each detail refresh and SetActive
  // can set off enable and disable callbacks.
  if (target != nullptr && target->activeSelf() != visible) target->SetActive(visible);
}

// ---- Selection ----

void AdSystemWorkspaceSection::SelectChannel(std::string_view key) {
  // The group and position are not cleared here. NormalizeContext keeps them when the new channel
  // offers the same names and otherwise moves to its first entries.
  selectedAdSystemKey_ = std::string(key);
  NormalizeContext();
  RefreshDetail();
}

void AdSystemWorkspaceSection::OpenGroupPicker() { OpenPicker(PickerKind::Group); }
void AdSystemWorkspaceSection::OpenPositionPicker() { OpenPicker(PickerKind::Position); }

void AdSystemWorkspaceSection::OpenPicker(PickerKind kind) {
  DebugOptionPicker* picker = optionPicker.get();
  if (picker == nullptr) return;
  const std::string& key = selectedAdSystemKey_;
  // The picker is a separate object and may call back after this section is gone, so the callbacks
  // hold a weak reference and do nothing once it has expired.
  engine::WeakRef<AdSystemWorkspaceSection> self(this);
  if (kind == PickerKind::Group) {
    picker->Open("Select Group - " + key, GetSelectedGroups(), selectedAdSystemGroup_,
                 [self](const std::string& group) {
                   if (self) self->SelectGroup(group);
                 },
                 "Choose a group to filter the current channel.");
    return;
  }
  picker->Open("Select " + PositionWord(key) + " - " + key, GetSelectedPositions(), selectedAdSystemPosition_,
               [self](const std::string& position) {
                 if (self) self->SelectPosition(position);
               },
               key == "BN" ? "Choose a banner placement to continue." : "Choose a position to continue.");
}

void AdSystemWorkspaceSection::SelectGroup(std::string_view group) {
  selectedAdSystemGroup_ = std::string(group);
  // Clearing the position makes NormalizeContext choose the first position of the group, even when
  // the same group is picked again.
  selectedAdSystemPosition_.clear();
  NormalizeContext();
  RefreshDetail();
}

void AdSystemWorkspaceSection::SelectPosition(std::string_view position) {
  selectedAdSystemPosition_ = std::string(position);
  // RefreshDetail normalizes first, so a position the channel does not offer is replaced by the
  // first one in its list.
  RefreshDetail();
}

// ---- Actions ----

void AdSystemWorkspaceSection::HandleRefreshDetail() {
  // Channels other than FA simply redraw. For FA the break ad text goes to the separate viewer and
  // the detail on the panel is left as it is; without a ForceAd system the viewer opens with an
  // empty body.
  if (selectedAdSystemKey_ != "FA") {
    RefreshDetail();
    return;
  }
  if (!detailViewer) return;
  ForceAdSystem* fa = faLogic_.get();
  const std::string body = fa == nullptr ? std::string() : SafeDebugText([fa] { return fa->GetDebugInfoBreakAd(); });
  detailViewer->Open("ForceAd | BreakAd Debug", body);
}

// FA and PU are initialized per group, so without a selected group no API call is made. The detail
// is redrawn in either case.
void AdSystemWorkspaceSection::InvokeInit() {
  const std::string& key = selectedAdSystemKey_;
  const std::string& group = selectedAdSystemGroup_;
  if (key == "AL") NetCallerAPI::AL_InitManually();
  else if (key == "AR") NetCallerAPI::AR_InitManually();
  else if (key == "RW") NetCallerAPI::RW_InitManually();
  else if (key == "BN") NetCallerAPI::BN_InitManually(ParseNetCallerBannerPlacement(selectedAdSystemPosition_));
  else if (key == "MREC") NetCallerAPI::Mrec_InitManually();
  else if (key == "CL") NetCallerAPI::CL_InitManually();
  else if (key == "FA" && !group.empty()) NetCallerAPI::FA_InitManually(group);
  else if (key == "PU" && !group.empty()) NetCallerAPI::PU_InitManually(group);
  RefreshDetail();
}

// FA and PU need a position and are skipped without one, while RW falls back to its debug
// position. Return values are dropped on purpose with (void): the outcome is read from the
// refreshed detail.
void AdSystemWorkspaceSection::InvokeShow() {
  const std::string& key = selectedAdSystemKey_;
  const std::string& pos = selectedAdSystemPosition_;
  if (key == "RW") (void)NetCallerAPI::RW_Show(pos.empty() ? kRewardedDebugPosition : std::string_view(pos));
  else if (key == "BN") (void)NetCallerAPI::BN_ActivateView(ParseNetCallerBannerPlacement(pos));
  else if (key == "MREC") (void)NetCallerAPI::Mrec_ActivateView();
  else if (key == "CL") NetCallerAPI::CL_Show();
  else if (key == "FA" && !pos.empty()) (void)NetCallerAPI::FA_Show(pos);
  else if (key == "PU" && !pos.empty()) NetCallerAPI::PU_Show(pos);
  RefreshDetail();
}

// Handles the same four channels for which UpdateActionButtons shows the hide button; for any
// other key only the redraw happens.
void AdSystemWorkspaceSection::InvokeHide() {
  const std::string& key = selectedAdSystemKey_;
  const std::string& pos = selectedAdSystemPosition_;
  if (key == "BN") NetCallerAPI::BN_Hide(ParseNetCallerBannerPlacement(pos));
  else if (key == "MREC") NetCallerAPI::Mrec_Hide();
  else if (key == "CL") NetCallerAPI::CL_Hide();
  else if (key == "PU" && !pos.empty()) NetCallerAPI::PU_Hide(pos);
  RefreshDetail();
}

void AdSystemWorkspaceSection::InvokePrimaryUtility() {
  const std::string& key = selectedAdSystemKey_;
  const std::string& pos = selectedAdSystemPosition_;
  // Filled by TryParseMrecPosition and used only when that succeeds, so the initial 0 is never
  // sent as a position.
  int preset = 0;
  if (key == "FA") NetCallerAPI::FA_StartBreakAd();
  else if (key == "MREC" && TryParseMrecPosition(pos, preset)) NetCallerAPI::Mrec_UpdatePos(preset);
  else if (key == "PU" && !pos.empty() && puLayout) NetCallerAPI::PU_UpdatePos(pos, puLayout.get());
  RefreshDetail();
}

void AdSystemWorkspaceSection::InvokeSecondaryUtility() {
  const std::string& key = selectedAdSystemKey_;
  if (key == "MREC") {
    // The size is appended to what the detail shows now; the rest of the view stays as it is.
    if (!detailText) return;
    const engine::Vector2 size = NetCallerAPI::Mrec_GetSize();
    // Returning without RefreshDetail is needed here, as a redraw would overwrite the text and
    // drop the size. Building the detail anew also means that repeated clicks do not pile up size
    // lines. A size of 300 by 250 reads "(300.00, 250.00)".
    SetText(detailText.get(), BuildDetailText() + "\n\n--- Mrec Size ---\n" + VectorText(size));
    return;
  }
  if (key == "FA") NetCallerAPI::FA_StopBreakAd();
  RefreshDetail();
}

// ---- Parsing ----

NetCallerBannerPlacement AdSystemWorkspaceSection::ParseNetCallerBannerPlacement(std::string_view text) {
  // The index in the list is the enum value: "TopLeft" is at index 2 and becomes the placement
  // numbered 2. An empty or unknown name gives FullBottom.
  const auto& names = BannerPlacementOptions();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == text) return static_cast<NetCallerBannerPlacement>(i);
  }
  return NetCallerBannerPlacement::FullBottom;
}

// Converts by number, so it depends on BannerPlacement and NetCallerBannerPlacement giving the
// same placement the same value.
BannerPlacement AdSystemWorkspaceSection::ParseBannerPlacement(std::string_view text) {
  return static_cast<BannerPlacement>(static_cast<std::int32_t>(ParseNetCallerBannerPlacement(text)));
}

// Names are tried first and give their index, so "Center" becomes 3. Other text is parsed as a
// number, so "5" becomes 5. On failure preset keeps the caller's value.
bool AdSystemWorkspaceSection::TryParseMrecPosition(std::string_view text, int& preset) {
  if (text.empty()) return false;
  const auto& names = MrecPositionOptions();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == text) {
      preset = static_cast<int>(i);
      return true;
    }
  }
  std::int32_t number = 0;
  if (!engine::text::TryParse(text, number)) return false;
  preset = number;
  return true;
}

}  // namespace tarn
