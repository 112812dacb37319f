// The tracking token preview of the configuration workspace: how the running configuration's
// channels, groups, unit ids and placements will read inside the compact analytics event names.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "engine/text/format.h"
#include "engine/text/strings.h"
#include "framework/ads/api/ad_core_base.h"
#include "framework/ads/api/ad_system_configs.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/channels/force_ad_system.h"
#include "framework/ads/channels/popup_system.h"
#include "framework/ads/core/ad_configs_validator.h"
#include "framework/ads/core/ad_core_main_android.h"
#include "framework/debug/config_workspace.h"
#include "framework/debug/detail_viewer.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn {

namespace {

using Report = AdConfigsValidator::ValidationReport;
using Query = ConfigWorkspaceSection::PreviewIdQuery;
// The core's resolver of a channel without group names.
using TryResolveNoArgTrackingIdentity = std::function<bool(GroupAdType&, std::string&)>;

// Gives the validator's report, the source of the "ids:" lines, or nullopt when the ads
// configuration, an Android main core or its configuration is not there. A validation that throws
// also ends as nullopt, so the preview loses its unit ids but the rest of the text is still built.
std::optional<Report> TryBuildMainAndroidIdReport(const AdSystemConfigs* ads, AdCoreBase* core) {
  auto* android = dynamic_cast<AdCore_MainAndroid*>(core);
  if (ads == nullptr || android == nullptr || android->ConfigsIns() == nullptr) return std::nullopt;
  try {
    return AdConfigsValidator::Validate(ads, android->ConfigsIns());
  } catch (...) {
    return std::nullopt;
  }
}

// Finds which report entry serves app launch or app resume. Both borrow a format from the comeback
// settings: with launch true, launchAdType FA and the group "g1", the result is {"FA", "g1"}. Any
// other type, or a core of another kind, gives an empty query, for which no ids are listed.
Query ResolvePreviewIdQuery(AdCoreBase* core, bool launch) {
  auto* android = dynamic_cast<AdCore_MainAndroid*>(core);
  if (android == nullptr || android->ConfigsIns() == nullptr) return {};
  const ComebackChannelInfo& comeback = android->ConfigsIns()->comebackChannel;
  const E_ComebackAdType type = launch ? comeback.launchAdType : comeback.resumeAdType;
  if (type == E_ComebackAdType::FA) {
    return {"FA", launch ? comeback.launchForceAdGroupName : comeback.resumeForceAdGroupName};
  }
  if (type == E_ComebackAdType::AO) return {"AO", "AppOpen"};
  return {};
}

// An entry has priority when its note names its own mediation, ignoring case: Mediation "AL" with
// a note containing "Priority=al" matches. The empty check is needed because an empty mediation
// would reduce the search to "priority=" and match the note of any prioritized entry.
bool IsPriorityIdEntry(const AdConfigsValidator::IdEntry& entry) {
  if (entry.Note.empty() || entry.Mediation.empty()) return false;
  return engine::text::Contains(entry.Note, "priority=" + entry.Mediation, engine::text::StringComparison::OrdinalIgnoreCase);
}

// Lists the unit ids whose format and name both equal the query exactly. Without a report, a query
// or a match nothing is added, not even the "ids:" heading. kind must already be resolved, since
// the id token is made from it.
void AppendConfiguredIdsPreview(std::vector<std::string>& lines, const std::optional<Report>& report, const Query& query,
                                GroupAdType kind) {
  if (!report || query.empty()) return;
  std::vector<const AdConfigsValidator::IdEntry*> matches;
  for (const auto& entry : report->Ids) {
    if (entry.Format == query.Format && entry.Name == query.Name) matches.push_back(&entry);
  }
  if (matches.empty()) return;
  lines.emplace_back("ids:");
  for (const auto* entry : matches) {
    lines.push_back(" - " + std::string(IsPriorityIdEntry(*entry) ? "[P] " : "") + entry->Mediation + " => " +
                    NetTrackingSystem::ConvertTrackingIdToken(entry->Id, kind, true));
  }
}

// The request flow token is added only for channels with named groups; a single channel prints
// just its group id.
void AppendIdentityPreview(std::vector<std::string>& lines, GroupAdType kind, const std::string& identitySource,
                           bool withGroupName) {
  lines.emplace_back("resolved tracking:");
  lines.push_back("group id: " + NetTrackingSystem::DebugPreviewShortId(kind, identitySource));
  if (withGroupName) {
    lines.push_back("request flow token: " + NetTrackingSystem::DebugPreviewRequestIdentity(kind, identitySource));
  }
}

// Prints one channel that has no group names. The resolver is called only if the channel is
// enabled and must return true with a non-empty identity; it also sets kind, which the id lines
// need. Failing that, the line tells a disabled channel from an enabled one whose identity could
// not be resolved.
void AppendSingleChannelPreview(std::vector<std::string>& lines, const std::optional<Report>& report,
                                std::string_view title, bool enabled, const TryResolveNoArgTrackingIdentity& resolve,
                                const Query& query) {
  lines.emplace_back();
  lines.push_back("[" + std::string(title) + "]");
  GroupAdType kind = GroupAdType::Other;
  std::string identity;
  if (enabled && resolve && resolve(kind, identity) && !identity.empty()) {
    AppendConfiguredIdsPreview(lines, report, query, kind);
    AppendIdentityPreview(lines, kind, identity, false);
    return;
  }
  lines.emplace_back(enabled ? "tracking: (missing)" : "tracking: (disabled)");
}

// The lines of one group channel: each group's tokens, unit ids and mapped placements.
void AppendGroupsPreview(std::vector<std::string>& lines, const std::optional<Report>& report, AdCoreBase& core,
                         bool popup, const std::vector<std::string>& groups, const std::vector<std::string>& positions) {
  lines.emplace_back();
  lines.emplace_back(popup ? "[Popup]" : "[ForceAd]");
  if (groups.empty()) {
    lines.emplace_back("(empty)");
    return;
  }
  for (const std::string& name : groups) {
    GroupAdType kind = GroupAdType::Other;
    std::string identity;
    // The popup flag picks the PU or the FA methods of the core here and again for the position
    // lookup below, and also the format in the id query. The three must agree, or a group would be
    // shown with another channel's data.
    const bool found = popup ? core.PU_TryGetTrackingIdentity(name, kind, identity)
                             : core.FA_TryGetTrackingIdentity(name, kind, identity);
    if (!found) {
      lines.push_back("- " + name + " => tracking identity missing");
      continue;
    }
    lines.emplace_back();
    lines.push_back("group raw: " + name);
    lines.push_back("group token: " + NetTrackingSystem::ConvertTrackingTextToken(name));
    AppendConfiguredIdsPreview(lines, report, {popup ? "PU" : "FA", name}, kind);
    AppendIdentityPreview(lines, kind, identity, true);
    std::vector<std::string> mapped;
    // The core maps a position to its group and not the reverse, so a group's positions are found
    // by asking for each one. This repeats per group: 3 groups and 10 positions make 30 lookups.
    for (const std::string& pos : positions) {
      const std::string group = popup ? core.PU_GroupByPos(pos) : core.FA_GroupByPos(pos);
      if (group == name) mapped.push_back(" - " + pos + " => " + NetTrackingSystem::ConvertTrackingTextToken(pos));
    }
    if (mapped.empty()) {
      lines.emplace_back("positions: (none)");
    } else {
      lines.emplace_back("positions:");
      lines.insert(lines.end(), mapped.begin(), mapped.end());
    }
  }
}

}  // namespace

// Drops empty names and duplicates; the set's ordering makes the result sorted, so {"b", "", "a",
// "b"} becomes {"a", "b"}.
std::vector<std::string> ConfigWorkspaceSection::DistinctSorted(const std::vector<std::string>& names) {
  std::set<std::string, std::less<>> unique;
  for (const std::string& name : names) {
    if (!name.empty()) unique.insert(name);
  }
  return {unique.begin(), unique.end()};
}

// Reads the positions from the applied configuration at the time of the call. A missing
// configuration or position list gives an empty result, not an error. The local shared pointer
// keeps the configuration alive during the loop.
std::vector<std::string> ConfigWorkspaceSection::GetForceAdPositions() {
  std::vector<std::string> names;
  const auto ads = AdsLogic::AdsConfigIns();
  if (ads && ads->forceAdChannel.PositionConfigs()) {
    for (const auto& entry : *ads->forceAdChannel.PositionConfigs()) names.push_back(entry.positionName);
  }
  return DistinctSorted(names);
}

// The popup counterpart, with the same handling of missing data.
std::vector<std::string> ConfigWorkspaceSection::GetPopupPositions() {
  std::vector<std::string> names;
  const auto ads = AdsLogic::AdsConfigIns();
  if (ads && ads->popupChannel.PositionConfigs()) {
    for (const auto& entry : *ads->popupChannel.PositionConfigs()) names.push_back(entry.positionName);
  }
  return DistinctSorted(names);
}

// Looks for position names that would be confused in tracking, in two ways: the same raw name
// listed more than once, and different names that turn into the same token. Either result adds an
// error block; if both are empty, a short OK status is written instead.
void ConfigWorkspaceSection::AppendTrackingPreviewTopNotes(std::vector<std::string>& lines) const {
  std::vector<std::string> all = GetForceAdPositions();
  const std::vector<std::string> popup = GetPopupPositions();
  all.insert(all.end(), popup.begin(), popup.end());

  // Both lists arrive without duplicates of their own, so a count of 2 means that the force ad and
  // popup channels share the name: "home" in both gives "home (x2)".
  std::map<std::string, int, std::less<>> counts;
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> namesByToken;
  for (const std::string& name : all) {
    if (name.empty()) continue;
    ++counts[name];
    // The inner set holds distinct names, so a name shared by both channels counts once here. Two
    // or more entries mean that different names collapse into one token.
    namesByToken[NetTrackingSystem::ConvertTrackingTextToken(name)].insert(name);
  }
  std::vector<std::string> raw;
  for (const auto& [name, count] : counts) {
    if (count >= 2) raw.push_back(engine::text::Format("{0} (x{1})", name, count));
  }
  std::vector<std::string> tokens;
  for (const auto& [token, names] : namesByToken) {
    if (names.size() >= 2) tokens.push_back(token + " <= " + engine::text::Join(", ", names));
  }
  std::sort(raw.begin(), raw.end());
  std::sort(tokens.begin(), tokens.end());
  if (raw.empty() && tokens.empty()) {
    lines.emplace_back("Status: OK");
    lines.emplace_back("No duplicate pos detected in current Real config.");
    return;
  }
  if (!raw.empty()) {
    lines.emplace_back("[ERROR] Duplicate pos raw:");
    for (const std::string& entry : raw) lines.push_back(" - " + entry);
  }
  if (!tokens.empty()) {
    lines.emplace_back("[ERROR] Duplicate pos token after tracking format:");
    for (const std::string& entry : tokens) lines.push_back(" - " + entry);
  }
  lines.emplace_back();
}

// Builds the whole preview as one text, working from general state to single channels to groups.
// The header lines and duplicate notes are written even when nothing is ready, so the reader can
// see which part is missing.
std::string ConfigWorkspaceSection::BuildTrackingPreviewText() const {
  AdsLogic* hub = AdsLogic::Ins();
  const std::shared_ptr<const AdSystemConfigs> ads = AdsLogic::AdsConfigIns();
  AdCoreBase* core = AdsLogic::AdsCoreIns();
  std::vector<std::string> lines;
  lines.emplace_back("=== TRACKING PREVIEW | REAL CONFIG ===");
  lines.emplace_back("Preview này đọc từ runtime config đang được apply thật trong game.");
  lines.push_back("Selected AdCore: " + (hub == nullptr ? std::string("(missing)") : hub->AdCoreName()));
  lines.push_back(std::string("Ads config ready: ") + (ads ? "Yes" : "No"));
  lines.push_back(std::string("AdCore ready: ") + (core != nullptr ? "Yes" : "No"));
  AppendTrackingPreviewTopNotes(lines);
  if (const RemoteConfig* rc = RemoteConfig::Ins()) {
    lines.push_back("Real ads len: " + std::to_string(rc->ads_config().size()));
    lines.push_back("Real mediation len: " + std::to_string(rc->mediation_config().size()));
  }
  // The sections below use ads and core without further checks, so this return must stay ahead of
  // them. It leaves a message asking the user to wait until the configuration is applied and open
  // the preview again.
  if (!ads || core == nullptr) {
    lines.emplace_back();
    lines.emplace_back("Tracking preview chưa sẵn sàng. Hãy chờ RemoteConfig + AdsLogic apply xong rồi mở lại.");
    return engine::text::Join("\n", lines);
  }

  const std::optional<Report> report = TryBuildMainAndroidIdReport(ads.get(), core);
  // Turns a member function of the core into the common resolver type, so the single channels can
  // share one printing function. The core is held as a plain pointer, which suffices because the
  // resolvers are used only within this call.
  auto noArg = [core](bool (AdCoreBase::*resolver)(GroupAdType&, std::string&)) -> TryResolveNoArgTrackingIdentity {
    return [core, resolver](GroupAdType& kind, std::string& identity) { return (core->*resolver)(kind, identity); };
  };
  // The banner needs its own resolver because its identity comes from a group, here that of the
  // FullBottom placement. The id query for the banner names the same placement, so both parts
  // describe one banner.
  const TryResolveNoArgTrackingIdentity banner = [core](GroupAdType& kind, std::string& identity) {
    return AdCoreBase::TryResolveTrackingIdentity(core->BN_GetGroup(BannerPlacement::FullBottom), Channel::Banner, kind,
                                                  identity);
  };
  // Launch and resume look up their id query at run time, as their format depends on the comeback
  // settings; the other channels have fixed queries. The format and name in a query must equal
  // those in the report, otherwise the ids are left out.
  AppendSingleChannelPreview(lines, report, "AppLaunch", ads->appLaunchChannel.isEnabled,
                             noArg(&AdCoreBase::AL_TryGetTrackingIdentity), ResolvePreviewIdQuery(core, true));
  AppendSingleChannelPreview(lines, report, "AppResume", ads->appResumeChannel.isEnabled,
                             noArg(&AdCoreBase::AR_TryGetTrackingIdentity), ResolvePreviewIdQuery(core, false));
  AppendSingleChannelPreview(lines, report, "Rewarded", ads->rewardedChannel.isEnabled,
                             noArg(&AdCoreBase::RW_TryGetTrackingIdentity), {"RW", "Rewarded"});
  AppendSingleChannelPreview(lines, report, "Banner", ads->bannerChannel.isEnabled, banner, {"BN", "FullBottom"});
  AppendSingleChannelPreview(lines, report, "Mrec", ads->mrecChannel.isEnabled,
                             noArg(&AdCoreBase::Mrec_TryGetTrackingIdentity), {"MREC", "Mrec"});
  AppendSingleChannelPreview(lines, report, "Collap", ads->collapChannel.isEnabled,
                             noArg(&AdCoreBase::CL_TryGetTrackingIdentity), {"CL", "Collap"});

  std::vector<std::string> faGroups;
  std::vector<std::string> puGroups;
  if (hub != nullptr) {
    // The total group list is read from the concrete system, so a manager that is absent or of
    // another type leaves the list empty and the section prints "(empty)".
    if (auto* fa = dynamic_cast<ForceAdSystem*>(hub->FA_ManagerIns.get())) faGroups = DistinctSorted(fa->GetTotalGroup());
    if (auto* pu = dynamic_cast<PopUpSystem*>(hub->PU_ManagerIns.get())) puGroups = DistinctSorted(pu->GetTotalGroup());
  }
  AppendGroupsPreview(lines, report, *core, false, faGroups, GetForceAdPositions());
  AppendGroupsPreview(lines, report, *core, true, puGroups, GetPopupPositions());
  return engine::text::Join("\n", lines);
}

// Finds the viewer on first use by searching from the root of this object's hierarchy, and keeps
// it for later calls. If none is found, the preview text is not built at all.
void ConfigWorkspaceSection::OpenTrackingPreview() {
  if (!detailViewer) {
    engine::Transform* root = transform() == nullptr ? nullptr : transform()->root();
    if (root != nullptr) detailViewer = root->GetComponentInChildren<DebugDetailViewer>(true);
  }
  // The text is a snapshot opened as a plain view, so later configuration changes show only after
  // the preview is opened again.
  if (detailViewer) detailViewer->Open("Tracking Preview | Real", BuildTrackingPreviewText());
}

}  // namespace tarn
