/*
 * Cross-checks the channel switches and positions in AdSystemConfigs against the unit ids and
 * groups in Configs, and returns a report of issues and configured ids. Validate drives it: a null
 * input ends the run with one error; otherwise it lists the ids, checks the enabled channels, then
 * checks the groups and notes leftovers of disabled channels. The helpers share only the report
 * they append to, so their order decides just the order of its entries. ThreeIds and TwoIds give
 * the records a common shape, so most rules ask the same two things: is the preferred back-end's
 * id set, and does a backup exist.
 */
#include "framework/ads/core/ad_configs_validator.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/text/format.h"
#include "engine/text/strings.h"
#include "framework/ads/api/ad_system_configs.h"
#include "framework/ads/core/configs.h"

namespace tarn {

namespace {

using Severity = AdConfigsValidator::Severity;
using Report = AdConfigsValidator::ValidationReport;
using engine::text::Format;

// Emptiness is the whole test: an id made of spaces or with a typing error counts as configured.
bool Has(const std::string& id) { return !id.empty(); }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The ids of a record with all three back-ends; priorities outside the enumeration count as Max.
struct ThreeIds {
  // These are references into the configs, so a ThreeIds must not outlive the Configs or unit it
  // was built from.
  const std::string& admob;
  const std::string& android;
  const std::string& max;

  // The id returned may be empty; callers pass it to Has to learn whether the preferred back-end
  // is usable.
  const std::string& Priority(E_MediationPriority priority) const {
    switch (priority) {
      case E_MediationPriority::Admob:
        return admob;
      case E_MediationPriority::Android:
        return android;
      default:
        return max;
    }
  }
  // Looks only at the back-ends other than the preferred one. With priority Admob and just an
  // AdMob id the answer is false; add a MAX id and it is true, whether or not the AdMob id is set.
  bool HasBackup(E_MediationPriority priority) const {
    switch (priority) {
      case E_MediationPriority::Admob:
        return Has(android) || Has(max);
      case E_MediationPriority::Android:
        return Has(admob) || Has(max);
      default:
        return Has(admob) || Has(android);
    }
  }
};

// The ids of a record with AdMob and MAX only; priorities outside the enumeration count as Max.
struct TwoIds {
  const std::string& admob;
  const std::string& max;

  const std::string& Priority(E_AdmobMaxMediationPriority priority) const {
    return priority == E_AdmobMaxMediationPriority::Admob ? admob : max;
  }
  // With two back-ends there is one possible backup, so its id can be returned and tested with
  // Has.
  const std::string& Other(E_AdmobMaxMediationPriority priority) const {
    return priority == E_AdmobMaxMediationPriority::Admob ? max : admob;
  }
};

// A force-ad group has no MAX id of its own. All groups read the shared forceAdMaxUnit, so leaving
// that empty affects each group that prefers MAX.
ThreeIds IdsOf(const ForceAdGroupConfig& group, const Configs& adcore) {
  return {group.admobUnit.id, group.androidUnit.id, adcore.forceAdMaxUnit.maxUnit};
}

ThreeIds IdsOf(const RewardedUnitConfig& unit) { return {unit.admobUnit.id, unit.androidUnit.id, unit.maxUnit}; }

ThreeIds IdsOf(const BannerFullBottomSlotUnitConfig& slot) {
  return {slot.admobUnit.id, slot.androidUnit.id, slot.maxUnit};
}

template <class Unit>
TwoIds TwoIdsOf(const Unit& unit) {
  // Fits the records with an AdMob unit and a MAX id: app open, MREC and the five smaller banner
  // slots. A record that also has an Android id needs IdsOf, because that id would be left out
  // here.
  return {unit.admobUnit.id, unit.maxUnit};
}

// The first group carrying that name (ordinal), or nullptr.
template <class Group>
const Group* FindGroup(const std::vector<Group>& groups, std::string_view name) {
  // The result points into the vector, so it is valid only while the vector is alive and
  // unchanged.
  for (const Group& group : groups) {
    if (group.groupName == name) return &group;
  }
  return nullptr;
}

// The five banner slots after the full-bottom one, with their names.
std::vector<std::pair<std::string_view, const BannerSlotUnitConfig*>> OtherSlots(const BannerUnitConfig& banner) {
  // The id list, the banner check and the disabled-channel check all walk this list, so a new slot
  // of this type has to be added here to be seen by them. The full-bottom slot stays out because
  // its record has another type, with an Android unit. The pointers refer to the banner passed in.
  return {{"FullTop", &banner.fullTop},
          {"TopLeft", &banner.topLeft},
          {"TopRight", &banner.topRight},
          {"BottomLeft", &banner.bottomLeft},
          {"BottomRight", &banner.bottomRight}};
}

// Adds one entry per configured id and raises no issue. It reads only Configs and not the channel
// switches, so the ids of a disabled channel are listed too.
void CollectIds(const Configs& adcore, Report& report) {
  const std::string& sharedMax = adcore.forceAdMaxUnit.maxUnit;
  for (const ForceAdGroupConfig& group : adcore.forceAdGroups) {
    const std::string priority = ToString(group.mediationPriority);
    if (Has(group.admobUnit.id)) {
      // The arguments are format, mediation, name, id and note. All are strings, so two swapped by
      // mistake would still compile.
      report.Ids.emplace_back(
          "FA", "Admob", group.groupName, group.admobUnit.id,
          Format("preload={0} buffer={1} maxShow={2} priority={3} backup={4}", group.admobUnit.preloadAd,
                 group.admobUnit.adBufferSize, group.maxShowCount, priority, group.useBackup));
    }
    if (Has(group.androidUnit.id)) {
      report.Ids.emplace_back("FA", "Android", group.groupName, group.androidUnit.id,
                              Format("pause={0} maxShow={1} priority={2} backup={3}", group.androidUnit.pauseGameplay,
                                     group.maxShowCount, priority, group.useBackup));
    }
    // The shared MAX id is listed once for each group that can reach it, so it may appear several
    // times. With one group on MAX, one with a backup and one with neither, it gets two entries.
    if (Has(sharedMax) && (group.IsUseMax() || group.useBackup)) {
      report.Ids.emplace_back("FA", "Max", group.groupName, sharedMax,
                              Format("shared ForceAdMaxUnit maxShow={0} priority={1} backup={2}", group.maxShowCount,
                                     priority, group.useBackup));
    }
  }

  const RewardedUnitConfig& rw = adcore.rewardedUnit;
  const std::string rwPriority = ToString(rw.mediationPriority);
  if (Has(rw.admobUnit.id)) {
    report.Ids.emplace_back("RW", "Admob", "Rewarded", rw.admobUnit.id,
                            Format("preload={0} buffer={1} priority={2} backup={3}", rw.admobUnit.preloadAd,
                                   rw.admobUnit.adBufferSize, rwPriority, rw.useBackup));
  }
  if (Has(rw.androidUnit.id)) {
    report.Ids.emplace_back(
        "RW", "Android", "Rewarded", rw.androidUnit.id,
        Format("pause={0} priority={1} backup={2}", rw.androidUnit.pauseGameplay, rwPriority, rw.useBackup));
  }
  // This MAX id belongs to the rewarded unit itself, so it is listed even when neither the
  // priority nor the backup switch leads to it.
  if (Has(rw.maxUnit)) {
    report.Ids.emplace_back("RW", "Max", "Rewarded", rw.maxUnit,
                            Format("priority={0} backup={1}", rwPriority, rw.useBackup));
  }

  const AppOpenUnitConfig& ao = adcore.appOpenUnit;
  const std::string aoPriority = ToString(ao.mediationPriority);
  if (Has(ao.admobUnit.id)) {
    report.Ids.emplace_back("AO", "Admob", "AppOpen", ao.admobUnit.id,
                            Format("preload={0} buffer={1} priority={2} backup={3}", ao.admobUnit.preloadAd,
                                   ao.admobUnit.adBufferSize, aoPriority, ao.useBackup));
  }
  if (Has(ao.maxUnit)) {
    report.Ids.emplace_back("AO", "Max", "AppOpen", ao.maxUnit,
                            Format("priority={0} backup={1}", aoPriority, ao.useBackup));
  }

  // Handled apart from the other slots because it can also carry an Android id with a list of
  // layouts.
  const BannerFullBottomSlotUnitConfig& fb = adcore.bannerUnit.fullBottom;
  const std::string fbPriority = ToString(fb.mediationPriority);
  if (Has(fb.admobUnit.id)) {
    report.Ids.emplace_back("BN", "Admob", "FullBottom", fb.admobUnit.id,
                            Format("priority={0} backup={1}", fbPriority, fb.useBackup));
  }
  if (Has(fb.maxUnit)) {
    report.Ids.emplace_back("BN", "Max", "FullBottom", fb.maxUnit,
                            Format("priority={0} backup={1}", fbPriority, fb.useBackup));
  }
  if (Has(fb.androidUnit.id)) {
    // Two layouts a and b are written as "[a,b]", and no layouts as "(empty)", so the note shows
    // the difference at once.
    const std::string layoutNames =
        fb.androidUnit.layouts.empty() ? "(empty)" : "[" + engine::text::Join(",", fb.androidUnit.layouts) + "]";
    report.Ids.emplace_back("BN", "Android", "FullBottom", fb.androidUnit.id,
                            Format("layoutNames={0} priority={1} backup={2}", layoutNames, fbPriority, fb.useBackup));
  }
  // The slot is a pointer into adcore, and the name is a view that is copied into a string for the
  // entry.
  for (const auto& [name, slot] : OtherSlots(adcore.bannerUnit)) {
    const std::string priority = ToString(slot->mediationPriority);
    if (Has(slot->admobUnit.id)) {
      report.Ids.emplace_back("BN", "Admob", std::string(name), slot->admobUnit.id,
                              Format("priority={0} backup={1}", priority, slot->useBackup));
    }
    if (Has(slot->maxUnit)) {
      report.Ids.emplace_back("BN", "Max", std::string(name), slot->maxUnit,
                              Format("priority={0} backup={1}", priority, slot->useBackup));
    }
  }

  const MrecUnitConfig& mrec = adcore.mrecUnit;
  const std::string mrecPriority = ToString(mrec.mediationPriority);
  if (Has(mrec.admobUnit.id)) {
    report.Ids.emplace_back("MREC", "Admob", "Mrec", mrec.admobUnit.id,
                            Format("priority={0} backup={1}", mrecPriority, mrec.useBackup));
  }
  if (Has(mrec.maxUnit)) {
    report.Ids.emplace_back("MREC", "Max", "Mrec", mrec.maxUnit,
                            Format("priority={0} backup={1}", mrecPriority, mrec.useBackup));
  }

  for (const PopupGroupConfig& group : adcore.popupGroups) {
    const RectAndroidUnit& unit = group.androidUnit;
    // A group without an id has nothing to list; CheckPopupGroups is what warns about it.
    if (!Has(unit.id)) continue;
    report.Ids.emplace_back("PU", "Android", group.groupName, unit.id,
                            Format("layout={0} show={1} reload={2}", unit.layout, unit.timeShow, unit.reloadTime));
  }

  const CLAndroidUnit& cl = adcore.collapUnit.androidUnit;
  if (Has(cl.id)) {
    report.Ids.emplace_back("CL", "Android", "Collap", cl.id,
                            Format("layout={0} close={1} reloadByClick={2} hiddenReload={3} hiddenTime={4}", cl.layout,
                                   cl.timeClose, cl.reloadByClick, cl.enableHiddenReload, cl.reloadByHiddenTime));
  }
}

// App launch or app resume: prefix is "launch" or "resume".
void CheckComeback(const Configs& adcore, std::string_view area, std::string_view prefix, E_ComebackAdType adType,
                   const std::string& groupName, Report& report) {
  // The prefix leads the field names in the messages, giving "launchAdType" or "resumeAdType". It
  // also becomes part of format strings, so it must not contain braces.
  const std::string p(prefix);
  if (adType == E_ComebackAdType::AO) {
    const AppOpenUnitConfig& ao = adcore.appOpenUnit;
    const TwoIds ids = TwoIdsOf(ao);
    if (!Has(ids.Priority(ao.mediationPriority))) {
      report.Add(Severity::Error, std::string(area),
                 Format(p + "AdType=AO but AppOpen {0} id is empty.", ToString(ao.mediationPriority)));
    }
    // Independent of the test above: with both ids empty and the backup switch on, the error and
    // this warning are both reported.
    if (ao.useBackup && !Has(ids.Other(ao.mediationPriority))) {
      report.Add(Severity::Warning, std::string(area),
                 p + "AdType=AO and AppOpen UseBackup=true but no backup AppOpen id is configured.");
    }
    // App open uses no force-ad group, so the group name is ignored for this type, even when it is
    // wrong.
    return;
  }
  // Every type other than AO reaches this point and is reported as FA.
  if (groupName.empty()) {
    report.Add(Severity::Error, std::string(area), p + "AdType=FA but " + p + "ForceAdGroupName is empty.");
    return;
  }
  const ForceAdGroupConfig* group = FindGroup(adcore.forceAdGroups, groupName);
  if (group == nullptr) {
    report.Add(Severity::Error, std::string(area),
               p + "ForceAdGroupName=" + Quoted(groupName) + " not found in ForceAdGroupConfig[].groupName.");
    return;
  }
  // Only the preferred id is tested here. Missing backups are left to CheckForceAdGroups, which
  // goes through all groups whatever the channel switches say.
  if (!Has(IdsOf(*group, adcore).Priority(group->mediationPriority))) {
    report.Add(Severity::Error, std::string(area),
               Format(p + "ForceAdGroupName=\"{0}\" exists but missing id for priority={1}.", groupName,
                      ToString(group->mediationPriority)));
  }
}

// Shared by the position check and the break-ad check, so both word this problem alike.
std::string NoForceAdBackup(std::string_view group) {
  return "group " + Quoted(group) + " UseBackup=true but no backup ForceAd ids are configured beyond priority.";
}

// Has two independent parts, the positions and then the break ad. A missing position list is a
// warning and not a return, so that the break ad is still checked.
void CheckForceAd(const ForceAdChannelConfig& channel, const Configs& adcore, Report& report) {
  // The list may be null as well as empty, and both mean that no position is configured.
  const std::vector<ForceAdPositionConfig>* positions = channel.PositionConfigs();
  if (positions == nullptr || positions->empty()) {
    report.Add(Severity::Warning, "ForceAd", "ForceAd is enabled but positionConfigs is null/empty.");
  } else {
    for (std::size_t i = 0; i < positions->size(); ++i) {
      const std::string& name = (*positions)[i].positionName;
      // Without a name the index is the only way to point at the entry: the second one is reported
      // as positionConfigs[1].
      if (name.empty()) {
        report.Add(Severity::Warning, "ForceAd", Format("positionConfigs[{0}] has empty positionName.", i));
        continue;
      }
      // The mapping takes two steps, from position to group name and from group name to record. An
      // empty name means that no group lists the position.
      const std::string groupName = adcore.GetFAGroupByPos(name);
      if (groupName.empty()) {
        report.Add(Severity::Error, "ForceAd",
                   "positionName " + Quoted(name) +
                       " not found in any ForceAdGroupConfig.positionNames (cannot map to group).");
        continue;
      }
      // The pointer must be tested before IdsOf dereferences it below.
      const ForceAdGroupConfig* group = FindGroup(adcore.forceAdGroups, groupName);
      if (group == nullptr) {
        report.Add(Severity::Error, "ForceAd",
                   "pos " + Quoted(name) + " mapped to group " + Quoted(groupName) + " but group not found.");
        continue;
      }
      // The two tests below do not exclude each other. A group that prefers MAX, with the shared
      // id empty, an AdMob id set and the backup on, gets the error but no backup warning; with
      // all three ids empty it gets both.
      const ThreeIds ids = IdsOf(*group, adcore);
      if (!Has(ids.Priority(group->mediationPriority))) {
        report.Add(Severity::Error, "ForceAd",
                   Format("pos \"{0}\" uses group \"{1}\" but missing id for priority={2}.", name, groupName,
                          ToString(group->mediationPriority)));
      }
      if (group->useBackup && !ids.HasBackup(group->mediationPriority)) {
        report.Add(Severity::Warning, "ForceAd", NoForceAdBackup(groupName));
      }
    }
  }

  // The break ad is optional: a null record or one that is switched off ends the check without an
  // issue.
  const BreakAdChannelConfig* breakAd = channel.BreakAdConfig();
  if (breakAd == nullptr || !breakAd->isEnabled) return;
  const std::string area = "ForceAd.BreakAd";
  const std::string& name = breakAd->positionName;
  // The chain stops at the first problem, so it reports one issue at most. Names declared in a
  // condition stay in scope for the later branches, which is how the last one can use groupName
  // and group.
  if (name.empty()) {
    report.Add(Severity::Error, area, "BreakAd is enabled but positionName is empty.");
  } else if (const std::string groupName = adcore.GetFAGroupByPos(name); groupName.empty()) {
    report.Add(Severity::Error, area,
               "positionName " + Quoted(name) + " not found in any ForceAdGroupConfig.positionNames.");
  } else if (const ForceAdGroupConfig* group = FindGroup(adcore.forceAdGroups, groupName); group == nullptr) {
    report.Add(Severity::Error, area,
               "positionName " + Quoted(name) + " mapped to group " + Quoted(groupName) + " but group not found.");
  } else {
    const ThreeIds ids = IdsOf(*group, adcore);
    if (!Has(ids.Priority(group->mediationPriority))) {
      report.Add(Severity::Error, area,
                 Format("positionName \"{0}\" uses group \"{1}\" but missing id for priority={2}.", name, groupName,
                        ToString(group->mediationPriority)));
    } else if (group->useBackup && !ids.HasBackup(group->mediationPriority)) {
      // Reached only when the preferred id is present, unlike in the position loop, where a group
      // can get both messages.
      report.Add(Severity::Warning, area, NoForceAdBackup(groupName));
    }
  }
  // Stands outside the chain, so a bad lead time is reported even when the name is wrong too. Zero
  // is accepted; -5 is reported.
  if (breakAd->notificationLeadTimeSeconds < 0) {
    report.Add(Severity::Warning, area,
               Format("notificationLeadTimeSeconds < 0 ({0}).", breakAd->notificationLeadTimeSeconds));
  }
}

void CheckRewarded(const Configs& adcore, Report& report) {
  const RewardedUnitConfig& rw = adcore.rewardedUnit;
  const ThreeIds ids = IdsOf(rw);
  // The rewarded unit holds its own three ids, so there is no position or group to look up first.
  if (!Has(ids.Priority(rw.mediationPriority))) {
    std::string message;
    switch (rw.mediationPriority) {
      case E_MediationPriority::Android:
        message = "Rewarded priority=Android but Android id is empty.";
        break;
      case E_MediationPriority::Admob:
        message = "Rewarded priority=Admob but Admob id is empty.";
        break;
      // Covers MAX and values outside the enumeration, as ThreeIds::Priority does, so the message
      // names the id that was really tested.
      default:
        message = "Rewarded priority=Max but Max id is empty.";
        break;
    }
    report.Add(Severity::Error, "Rewarded", std::move(message));
  }
  // The buffer size matters only with preloading on: a size of 0 is reported then and ignored
  // otherwise. The AdMob id plays no part in this test.
  if (rw.admobUnit.preloadAd && rw.admobUnit.adBufferSize <= 0) {
    report.Add(Severity::Warning, "Rewarded",
               Format("Admob preload=true but buffer={0} (<=0).", rw.admobUnit.adBufferSize));
  }
  if (rw.useBackup && !ids.HasBackup(rw.mediationPriority)) {
    report.Add(Severity::Warning, "Rewarded",
               "Rewarded UseBackup=true but no backup rewarded ids are configured beyond priority.");
  }
}

// One warning per id that two or more slots share, in the order each id first occurs.
void CheckSharedBannerIds(const std::vector<std::pair<std::string_view, std::string>>& slotIds,
                          std::string_view mediation, std::string_view advice, Report& report) {
  // An unordered_map has no stable order, so this vector remembers when each id was first seen and
  // keeps the warnings in slot order.
  std::vector<std::string> order;
  std::unordered_map<std::string, std::vector<std::string_view>> slotsById;
  for (const auto& [slot, id] : slotIds) {
    // Without this, two slots that have no id would be reported as sharing the empty one.
    if (!Has(id)) continue;
    // try_emplace leaves an existing list alone and says whether the id is new, so each id enters
    // the order once while its slots pile up in one list.
    auto [it, added] = slotsById.try_emplace(id);
    if (added) order.push_back(id);
    it->second.push_back(slot);
  }
  for (const std::string& id : order) {
    const std::vector<std::string_view>& slots = slotsById[id];
    // With FullBottom=x, FullTop=y and TopLeft=x, the id x has two slots and gives one warning
    // naming FullBottom and TopLeft; y has one slot and is passed over.
    if (slots.size() < 2) continue;
    report.Add(Severity::Warning, "Banner",
               std::string(mediation) + " banner id is duplicated across placements [" +
                   engine::text::Join(", ", slots) + "]. " + std::string(advice));
  }
}

// The banner switch covers all six slots at once, so a slot nobody uses still gives an error when
// its preferred id is empty.
void CheckBanner(const Configs& adcore, Report& report) {
  const BannerUnitConfig& banner = adcore.bannerUnit;
  // Takes the results of the lookups and not the ids record, because the full-bottom slot yields
  // ThreeIds and the others TwoIds.
  auto slotIssues = [&report](std::string_view slot, const std::string& priorityId, const std::string& priority,
                              bool useBackup, bool hasBackup) {
    if (!Has(priorityId)) {
      report.Add(Severity::Error, "Banner",
                 Format("Banner slot {0} priority={1} but corresponding id is empty.", slot, priority));
    }
    if (useBackup && !hasBackup) {
      report.Add(Severity::Warning, "Banner",
                 "Banner slot " + std::string(slot) +
                     " UseBackup=true but no backup banner id is configured beyond priority.");
    }
  };

  const BannerFullBottomSlotUnitConfig& fb = banner.fullBottom;
  const ThreeIds fbIds = IdsOf(fb);
  slotIssues("FullBottom", fbIds.Priority(fb.mediationPriority), ToString(fb.mediationPriority), fb.useBackup,
             fbIds.HasBackup(fb.mediationPriority));
  // AdMob and MAX ids are gathered in separate lists, so equal text in the two back-ends does not
  // count as sharing. Android is not compared, since the full-bottom slot is the only one with
  // such an id.
  std::vector<std::pair<std::string_view, std::string>> admobIds = {{"FullBottom", fb.admobUnit.id}};
  std::vector<std::pair<std::string_view, std::string>> maxIds = {{"FullBottom", fb.maxUnit}};
  for (const auto& [name, slot] : OtherSlots(banner)) {
    const TwoIds ids = TwoIdsOf(*slot);
    slotIssues(name, ids.Priority(slot->mediationPriority), ToString(slot->mediationPriority), slot->useBackup,
               Has(ids.Other(slot->mediationPriority)));
    // Empty ids are added as well; CheckSharedBannerIds drops them.
    admobIds.emplace_back(name, slot->admobUnit.id);
    maxIds.emplace_back(name, slot->maxUnit);
  }

  CheckSharedBannerIds(admobIds, "Admob",
                       "Banner slots are reusing the same AdMob unit id. Separate units per placement are recommended.",
                       report);
  CheckSharedBannerIds(
      maxIds, "Max",
      "Banner slots are reusing the same MAX unit id. Multi-banner flow should use a unique MAX unit per placement.",
      report);
}

void CheckMrec(const Configs& adcore, Report& report) {
  const MrecUnitConfig& mrec = adcore.mrecUnit;
  // The preferred id and the backup are judged separately. With priority Max, only an AdMob id and
  // the backup on, there is an error for the empty MAX id but no warning.
  const TwoIds ids = TwoIdsOf(mrec);
  if (!Has(ids.Priority(mrec.mediationPriority))) {
    report.Add(Severity::Error, "Mrec",
               Format("Mrec priority={0} but corresponding id is empty.", ToString(mrec.mediationPriority)));
  }
  if (mrec.useBackup && !Has(ids.Other(mrec.mediationPriority))) {
    report.Add(Severity::Warning, "Mrec", "Mrec UseBackup=true but no backup mrec id is configured.");
  }
}

void CheckPopup(const PopupChannelConfig& channel, const Configs& adcore, Report& report) {
  const std::vector<PopupPositionConfig>* positions = channel.PositionConfigs();
  // Unlike CheckForceAd, this can return at once, because nothing after the position loop is left
  // to check.
  if (positions == nullptr || positions->empty()) {
    report.Add(Severity::Warning, "Popup", "Popup is enabled but positionConfigs is null/empty.");
    return;
  }
  for (std::size_t i = 0; i < positions->size(); ++i) {
    const PopupPositionConfig& position = (*positions)[i];
    // Disabled positions may be incomplete without a report. The index in the message below still
    // counts them, so it matches the place in the configured list.
    if (!position.isEnabled) continue;
    const std::string& name = position.positionName;
    if (name.empty()) {
      report.Add(Severity::Warning, "Popup", Format("positionConfigs[{0}] is enabled but positionName is empty.", i));
      continue;
    }
    // The same two-step lookup as for force ads, over the pop-up groups. Each step needs the one
    // before it, so a position gives one issue at most.
    const std::string groupName = adcore.GetPUGroupByPos(name);
    if (groupName.empty()) {
      report.Add(
          Severity::Error, "Popup",
          "positionName " + Quoted(name) + " not found in any PopupGroupConfig.positionNames (cannot map to group).");
      continue;
    }
    const PopupGroupConfig* group = FindGroup(adcore.popupGroups, groupName);
    if (group == nullptr) {
      report.Add(Severity::Error, "Popup",
                 "pos " + Quoted(name) + " mapped to group " + Quoted(groupName) + " but group not found.");
    } else if (!Has(group->androidUnit.id)) {
      report.Add(Severity::Error, "Popup",
                 "pos " + Quoted(name) + " uses PU group " + Quoted(groupName) + " but Android id is empty.");
    }
  }
}

void CheckCollap(const Configs& adcore, Report& report) {
  const CLAndroidUnit& unit = adcore.collapUnit.androidUnit;
  if (!Has(unit.id)) report.Add(Severity::Error, "Collap", "Collap is enabled but Android id is empty.");
  // The time limits are tested even when the id is missing, so one run can report all three
  // problems. Zero passes; only negative values are reported.
  if (unit.timeClose < 0) report.Add(Severity::Warning, "Collap", Format("TimeClose < 0 ({0}).", unit.timeClose));
  if (unit.reloadByHiddenTime < 0) {
    report.Add(Severity::Warning, "Collap", Format("ReloadByHiddenTime < 0 ({0}).", unit.reloadByHiddenTime));
  }
}

// The name and placement checks shared by the interstitial and pop-up groups; placements name the
// lookup that takes the first of several groups.
template <class Group>
void CheckGroupNamesAndPositions(const std::vector<Group>& groups, std::string_view area, std::string_view recordName,
                                 std::string_view duplicateNameNote, std::string_view lookupName, std::size_t i,
                                 std::unordered_set<std::string>& names,
                                 std::unordered_map<std::string, std::string>& groupByPos, Report& report) {
  // Handles one group per call, so the caller can add its own findings and keep the issues of a
  // group together. The names and groupByPos maps carry what earlier groups held: the caller must
  // pass the same two each time, with i rising from 0, or "first" would name the wrong group.
  const Group& group = groups[i];
  const std::string& name = group.groupName;
  // Empty names are not inserted, so two unnamed groups give two warnings about an empty name and
  // none about a duplicate. Three groups with one name give two duplicate warnings.
  if (name.empty()) {
    // The record name is joined to the pattern before formatting, so index 2 reads
    // "ForceAdGroupConfig[2] GroupName is empty."
    report.Add(Severity::Warning, std::string(area), Format(std::string(recordName) + "[{0}] GroupName is empty.", i));
  } else if (!names.insert(name).second) {
    report.Add(Severity::Warning, std::string(area),
               "Duplicate GroupName " + Quoted(name) + " found " + std::string(duplicateNameNote) + ".");
  }
  if (group.positionNames.empty()) {
    report.Add(Severity::Warning, std::string(area),
               "Group " + Quoted(name) + " has empty positionNames[] (" + std::string(lookupName) + " may fail).");
    return;
  }
  // Blank entries are passed over without a report; a list of nothing but blanks therefore does
  // not count as empty above.
  for (const std::string& pos : group.positionNames) {
    if (pos.empty()) continue;
    // The map keeps the first owner of a placement. If groups A, B and C all list p, the warnings
    // name A and B, then A and C. A placement listed twice inside A is reported as A and A.
    auto [it, added] = groupByPos.try_emplace(pos, name);
    if (!added) {
      report.Add(Severity::Warning, std::string(area),
                 "Duplicate pos " + Quoted(pos) + " found in groups: " + Quoted(it->second) + " and " + Quoted(name) +
                     " (" + std::string(lookupName) + " uses first).");
    }
  }
}

// Runs whether or not the force-ad channel is enabled, so a group can be named here as a warning
// and again by CheckForceAd as an error for a position that uses it.
void CheckForceAdGroups(const Configs& adcore, Report& report) {
  const std::vector<ForceAdGroupConfig>& groups = adcore.forceAdGroups;
  std::unordered_set<std::string> names;
  std::unordered_map<std::string, std::string> groupByPos;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    CheckGroupNamesAndPositions(groups, "FA", "ForceAdGroupConfig", "(priority will keep first in maps/lookups)",
                                "GetFAGroupByPos", i, names, groupByPos, report);
    const ForceAdGroupConfig& group = groups[i];
    const std::string& name = group.groupName;
    // Zero is accepted and only a negative limit is reported.
    if (group.maxShowCount < 0) {
      report.Add(Severity::Warning, "FA", Format("Group \"{0}\" MaxShowCount < 0 ({1}).", name, group.maxShowCount));
    }
    const ThreeIds ids = IdsOf(group, adcore);
    // Each branch warns when the preferred id is missing while another one is set, and at most one
    // applies. The Android and AdMob branches look only at each other's id, not at the shared MAX
    // id. A group with no ids at all gets none of these warnings.
    if (group.IsUseMax() && !Has(ids.max) && (Has(ids.admob) || Has(ids.android))) {
      report.Add(Severity::Warning, "FA",
                 "Group " + Quoted(name) + " priority=Max but ForceAdMaxUnit empty while other mediation ids exist.");
    } else if (group.IsUseAndroid() && !Has(ids.android) && Has(ids.admob)) {
      report.Add(Severity::Warning, "FA",
                 "Group " + Quoted(name) + " priority=Android but Android id empty while Admob id exists.");
    } else if (group.IsUseAdmob() && !Has(ids.admob) && Has(ids.android)) {
      report.Add(Severity::Warning, "FA",
                 "Group " + Quoted(name) + " priority=Admob but Admob id empty while Android id exists.");
    }
    // A separate test, so it also covers the group without any ids: with the backup on, that group
    // gets this warning alone.
    if (group.useBackup && !ids.HasBackup(group.mediationPriority)) {
      report.Add(Severity::Warning, "FA",
                 "Group " + Quoted(name) + " UseBackup=true but no backup ForceAd ids are configured beyond priority.");
    }
  }
}

void CheckPopupGroups(const Configs& adcore, Report& report) {
  const std::vector<PopupGroupConfig>& groups = adcore.popupGroups;
  // Both collections are local to the pop-up groups, so a name or placement that a force-ad group
  // uses as well is not a duplicate.
  std::unordered_set<std::string> names;
  std::unordered_map<std::string, std::string> groupByPos;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    CheckGroupNamesAndPositions(groups, "PU", "PopupGroupConfig", "(lookups keep first)", "GetPUGroupByPos", i, names,
                                groupByPos, report);
    // Android is the only back-end of a pop-up group, so there is no priority or backup to
    // consider.
    if (!Has(groups[i].androidUnit.id)) {
      report.Add(Severity::Warning, "PU", "Group " + Quoted(groups[i].groupName) + " Android id is empty.");
    }
  }
}

// Leftover ids of a disabled channel are noted as Info only, so they leave the error and warning
// counts unchanged.
void CheckDisabledChannels(const AdSystemConfigs& system, const Configs& adcore, Report& report) {
  const BannerUnitConfig& banner = adcore.bannerUnit;
  if (!system.bannerChannel.isEnabled) {
    bool any =
        Has(banner.fullBottom.admobUnit.id) || Has(banner.fullBottom.maxUnit) || Has(banner.fullBottom.androidUnit.id);
    // The flag gathers the result over all slots, so the banner gets one note however many ids
    // remain.
    for (const auto& [name, slot] : OtherSlots(banner)) any = any || Has(slot->admobUnit.id) || Has(slot->maxUnit);
    if (any) report.Add(Severity::Info, "Banner", "Banner is disabled in system but AdCore still has banner ids set.");
  }
  if (!system.mrecChannel.isEnabled && (Has(adcore.mrecUnit.admobUnit.id) || Has(adcore.mrecUnit.maxUnit))) {
    report.Add(Severity::Info, "Mrec", "Mrec is disabled in system but AdCore still has mrec id set.");
  }
  const RewardedUnitConfig& rw = adcore.rewardedUnit;
  if (!system.rewardedChannel.isEnabled && (Has(rw.admobUnit.id) || Has(rw.androidUnit.id) || Has(rw.maxUnit))) {
    report.Add(Severity::Info, "Rewarded", "Rewarded is disabled in system but AdCore still has rewarded ids set.");
  }
  // Having any group is enough for this note, even if the group's id is empty.
  if (!system.popupChannel.isEnabled && !adcore.popupGroups.empty()) {
    report.Add(Severity::Info, "Popup", "Popup is disabled in system but AdCore still has PU groups configured.");
  }
  if (!system.collapChannel.isEnabled && Has(adcore.collapUnit.androidUnit.id)) {
    report.Add(Severity::Info, "Collap", "Collap is disabled in system but AdCore still has collap id set.");
  }
  // The document always holds its comeback record.
  if (!system.appLaunchChannel.isEnabled) {
    report.Add(Severity::Info, "AppLaunch", "AppLaunch disabled but ComebackChannelInfo exists (ok).");
  }
  if (!system.appResumeChannel.isEnabled) {
    report.Add(Severity::Info, "AppResume", "AppResume disabled but ComebackChannelInfo exists (ok).");
  }
}

std::string_view SeverityName(Severity severity) {
  switch (severity) {
    case Severity::Info:
      return "INFO";
    case Severity::Warning:
      return "WARNING";
    case Severity::Error:
      return "ERROR";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so compilers can
  // warn when a new severity is not handled.
  return "UNKNOWN";
}

}  // namespace

// Inside Issue the plain name Severity means the member, so the parameter type has to be written
// with its outer class.
AdConfigsValidator::Issue::Issue(AdConfigsValidator::Severity severity, std::string area, std::string message)
    : Severity(severity), Area(std::move(area)), Message(std::move(message)) {}

// Format is a member here and not the text function used above. The strings come in by value and
// are moved, so the entry does not depend on the configs.
AdConfigsValidator::IdEntry::IdEntry(std::string format, std::string mediation, std::string name, std::string id,
                                     std::string note)
    : Format(std::move(format)),
      Mediation(std::move(mediation)),
      Name(std::move(name)),
      Id(std::move(id)),
      Note(std::move(note)) {}

void AdConfigsValidator::ValidationReport::Add(AdConfigsValidator::Severity severity, std::string area,
                                               std::string message) {
  // Issues are only appended, never merged or sorted, so the report keeps the order in which the
  // checks ran.
  Issues.emplace_back(severity, std::move(area), std::move(message));
}

int AdConfigsValidator::ValidationReport::Count(AdConfigsValidator::Severity severity) const {
  // Counted afresh on each call, so the result stays right when Issues is changed directly.
  return static_cast<int>(std::count_if(Issues.begin(), Issues.end(),
                                        [severity](const Issue& issue) { return issue.Severity == severity; }));
}

// Writes the totals, then the issues, then the ids, one per line and in the order they were added.
// An empty section shows "(none)", so it cannot be mistaken for a cut-off report.
std::string AdConfigsValidator::ValidationReport::ToDebugString() const {
  std::string text;
  // Just a starting size to save reallocations; a longer report still grows the string.
  text.reserve(1024);
  auto line = [&text](std::string_view content) {
    text += content;
    text += '\n';
  };
  line("[AdConfigsValidator] Report");
  line("Errors: " + std::to_string(ErrorCount()) + " | Warnings: " + std::to_string(WarningCount()) +
       " | Infos: " + std::to_string(InfoCount()));
  line("---- Issues ----");
  if (Issues.empty()) line("(none)");
  for (const Issue& issue : Issues) {
    // A missing collapsible banner id reads "[ERROR] [Collap] Collap is enabled but Android id is
    // empty."
    line("[" + std::string(SeverityName(issue.Severity)) + "] [" + issue.Area + "] " + issue.Message);
  }
  line("---- IDs ----");
  if (Ids.empty()) line("(none)");
  for (const IdEntry& entry : Ids) {
    std::string row = "[ID] [" + entry.Format + "] [" + entry.Mediation + "] [Name=" + entry.Name + "] id=" + entry.Id;
    // The separator is written only together with a note, so a row without one ends at its id.
    if (!entry.Note.empty()) row += " | " + entry.Note;
    line(row);
  }
  return text;
}

// Reads both configs without changing them and reports problems as issues in the result. Null is
// allowed for either argument.
AdConfigsValidator::ValidationReport AdConfigsValidator::Validate(const AdSystemConfigs* system,
                                                                  const Configs* adcore) {
  ValidationReport report;
  // Tested before adcore, so when both are null only this error is reported.
  if (system == nullptr) {
    report.Add(Severity::Error, "System", "AdSystemConfigs is NULL.");
    return report;
  }
  if (adcore == nullptr) {
    report.Add(Severity::Error, "AdCore", "AdCore Configs is NULL.");
    return report;
  }

  CollectIds(*adcore, report);
  // The switches for launch and resume come from the system record, but the ad type and group name
  // they use come from the core's.
  const ComebackChannelInfo& comeback = adcore->comebackChannel;
  if (system->appLaunchChannel.isEnabled) {
    CheckComeback(*adcore, "AppLaunch", "launch", comeback.launchAdType, comeback.launchForceAdGroupName, report);
  }
  if (system->appResumeChannel.isEnabled) {
    CheckComeback(*adcore, "AppResume", "resume", comeback.resumeAdType, comeback.resumeForceAdGroupName, report);
  }
  // Only the force-ad and pop-up checks also take their channel record, because they walk its
  // positions; the others need nothing from it beyond the switch.
  if (system->forceAdChannel.isEnabled) CheckForceAd(system->forceAdChannel, *adcore, report);
  if (system->rewardedChannel.isEnabled) CheckRewarded(*adcore, report);
  if (system->bannerChannel.isEnabled) CheckBanner(*adcore, report);
  if (system->mrecChannel.isEnabled) CheckMrec(*adcore, report);
  if (system->popupChannel.isEnabled) CheckPopup(system->popupChannel, *adcore, report);
  if (system->collapChannel.isEnabled) CheckCollap(*adcore, report);
  // The last three run whatever the switches say, so a system with every channel off still has its
  // groups checked.
  CheckForceAdGroups(*adcore, report);
  CheckPopupGroups(*adcore, report);
  CheckDisabledChannels(*system, *adcore, report);
  return report;
}

}  // namespace tarn
