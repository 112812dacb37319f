/*
 * Checks how Configs turns JSON text into typed ad settings and how the per-network records are
 * derived from them. Inline documents usually go through Read, which fails the test softly when
 * nothing is parsed; the asset test takes its text from NetConfigsSO instead. Placements and Ids
 * flatten banner lists so that one matcher can compare slot order and content together. The tests
 * share no parsed state, so each can run alone and in whatever order.
 */
#include "framework/ads/core/configs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/json/json_utility.h"
#include "framework/ads/api/ad_system_configs.h"
#include "framework/ads/mediation/native/android_unit_info.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An absent result is recorded as a non-fatal failure and replaced by a default Configs, so the
// checks after it still run instead of touching an empty optional. Malformed text throws inside
// Parse, before the expectation is reached.
Configs Read(std::string_view json) {
  std::optional<Configs> configs = Configs::Parse(json);
  EXPECT_TRUE(configs.has_value()) << json;
  return configs.value_or(Configs{});
}

std::vector<AdmobRectPlacement> Placements(const std::vector<Admob_BNInfo>& infos) {
  std::vector<AdmobRectPlacement> placements;
  for (const Admob_BNInfo& info : infos) placements.push_back(info.Placement());
  return placements;
}

// An empty id stays in the list as "", so a position in the result still stands for the same
// banner slot.
std::vector<std::string> Ids(const std::vector<Admob_BNInfo>& infos) {
  std::vector<std::string> ids;
  for (const Admob_BNInfo& info : infos) ids.push_back(info.Id());
  return ids;
}

class ConfigsTest : public testsupport::EngineTest {};

TEST_F(ConfigsTest, AnEmptyObjectReadsAsDefaultsEverywhere) {
  // "{}" is a document without settings, so it yields a value, unlike empty text, which yields
  // none.
  const Configs c = Read("{}");
  EXPECT_EQ(c.ComebackChannel().LaunchAdType(), E_ComebackAdType::FA);
  EXPECT_EQ(c.ComebackChannel().ResumeAdType(), E_ComebackAdType::FA);
  EXPECT_THAT(c.ForceAdGroups(), IsEmpty());
  EXPECT_THAT(c.PopupGroups(), IsEmpty());
  EXPECT_EQ(c.RewardedUnit().MediationPriority(), E_MediationPriority::Admob);
  EXPECT_EQ(c.AppOpenUnit().MediationPriority(), E_AdmobMaxMediationPriority::Admob);
  EXPECT_EQ(c.BannerUnit().FullBottom().MediationPriority(), E_MediationPriority::Admob);
  EXPECT_EQ(c.BannerUnit().BottomRight().MediationPriority(), E_AdmobMaxMediationPriority::Admob);
  // Comeback is on unless the document turns it off: the JSON key is the opposite one,
  // disableAdComeback.
  EXPECT_TRUE(c.RewardedUnit().AndroidUnit().EnableAdComeback());
  EXPECT_EQ(c.GetFAGroupByPos("fa0_ms"), "");
  // A layout group lookup that finds nothing gives a null pointer, whereas the position lookups
  // give an empty string. Callers need a different check for each.
  EXPECT_EQ(c.GetLayoutGroupConfigByGroupName(""), nullptr);

  // Binding to the interface makes the calls below go through IAdmob_Configs, the view a caller
  // that knows only that type would have.
  const IAdmob_Configs& admob = c;
  EXPECT_THAT(admob.GetAdmobFAInfo(), IsEmpty());
  const Admob_RWInfo rw = admob.GetAdmobRWInfo();
  EXPECT_EQ(rw.Id(), "");
  EXPECT_FALSE(rw.PreloadAd());
  EXPECT_EQ(rw.AdBufferSize(), 0);
  EXPECT_EQ(admob.GetAdmobAOInfo().Id(), "");
  EXPECT_EQ(admob.GetAdmobMrecId().Id(), "");
  EXPECT_EQ(admob.GetAdmobBNId().Placement(), AdmobRectPlacement::FullBottom);
  const std::vector<Admob_BNInfo> banners = admob.GetAdmobBNInfos();
  // The six slots come in a fixed order even when the document names none. Other tests rely on the
  // indexes: 0 is the full bottom slot, 3 is top right and 4 is bottom left.
  EXPECT_THAT(Placements(banners), ElementsAre(AdmobRectPlacement::FullBottom, AdmobRectPlacement::FullTop,
                                               AdmobRectPlacement::TopLeft, AdmobRectPlacement::TopRight,
                                               AdmobRectPlacement::BottomLeft, AdmobRectPlacement::BottomRight));
  EXPECT_THAT(Ids(banners), ElementsAre("", "", "", "", "", ""));
}

TEST_F(ConfigsTest, EmptyTextGivesNoDocumentAndBadTextFailsClearly) {
  // Empty text counts as "no document" rather than as an error, so Parse returns no value and does
  // not throw.
  EXPECT_FALSE(Configs::Parse("").has_value());
  // Seeded with text so that the check below proves TryParse clears the string on empty input and
  // does not just leave it alone.
  std::string error = "stale";
  EXPECT_FALSE(Configs::TryParse("", &error).has_value());
  EXPECT_EQ(error, "");

  // The first two inputs are not valid JSON. The last two are, but their top level is an array or
  // a string, and that is refused in the same way.
  for (const std::string_view bad : {"{\"forceAdGroups\": [", "not json", "[1, 2]", "\"text\""}) {
    EXPECT_THROW(Configs::Parse(bad), engine::JsonException) << bad;
    // Cleared on each round, otherwise the message from the previous input could satisfy the
    // non-empty check for this one.
    error.clear();
    EXPECT_FALSE(Configs::TryParse(bad, &error).has_value()) << bad;
    EXPECT_FALSE(error.empty()) << bad;
    // The error argument may be left out; the failure is then reported by the missing value alone,
    // still without throwing.
    EXPECT_FALSE(Configs::TryParse(bad).has_value()) << bad;
  }
}

TEST_F(ConfigsTest, TheTwoPriorityEnumerationsNumberMaxDifferently) {
  // The same integer means Max in one record and Android (or nothing) in another.
  const Configs c = Read(R"({
    "forceAdGroups": [{"groupName": "a", "mediationPriority": 2}, {"groupName": "b", "mediationPriority": 1}],
    "rewardedUnit": {"mediationPriority": 1},
    "appOpenUnit": {"mediationPriority": 1},
    "bannerUnit": {"fullBottom": {"mediationPriority": 2}, "fullTop": {"mediationPriority": 1}},
    "mrecUnit": {"mediationPriority": 1},
    "comebackChannel": {"launchAdType": 1, "resumeAdType": 0}
  })");
  // In E_MediationPriority, 1 is Android and 2 is Max, so group "a" with 2 reads as Max and group
  // "b" with 1 as Android.
  EXPECT_EQ(c.ForceAdGroups()[0].MediationPriority(), E_MediationPriority::Max);
  EXPECT_TRUE(c.ForceAdGroups()[0].IsUseMax());
  EXPECT_EQ(c.ForceAdGroups()[1].MediationPriority(), E_MediationPriority::Android);
  EXPECT_TRUE(c.ForceAdGroups()[1].IsUseAndroid());
  EXPECT_FALSE(c.ForceAdGroups()[1].IsUseAdmob() || c.ForceAdGroups()[1].IsUseMax());
  EXPECT_EQ(c.RewardedUnit().MediationPriority(), E_MediationPriority::Android);
  // E_AdmobMaxMediationPriority has Max at 1, so the same 1 that meant Android for the rewarded
  // unit means Max here.
  EXPECT_EQ(c.AppOpenUnit().MediationPriority(), E_AdmobMaxMediationPriority::Max);
  // The slots of one banner object do not share an enumeration: fullBottom needs 2 to mean Max,
  // while fullTop needs 1.
  EXPECT_EQ(c.BannerUnit().FullBottom().MediationPriority(), E_MediationPriority::Max);
  EXPECT_EQ(c.BannerUnit().FullTop().MediationPriority(), E_AdmobMaxMediationPriority::Max);
  EXPECT_EQ(c.MrecUnit().MediationPriority(), E_AdmobMaxMediationPriority::Max);
  // Launch and resume are read independently. Here 1 gives AO and 0 gives FA, and FA is also the
  // default, so only the launch value shows that the number was read.
  EXPECT_EQ(c.ComebackChannel().LaunchAdType(), E_ComebackAdType::AO);
  EXPECT_EQ(c.ComebackChannel().ResumeAdType(), E_ComebackAdType::FA);

  EXPECT_EQ(ToString(E_MediationPriority::Android), "Android");
  EXPECT_EQ(ToString(E_MediationPriority::Max), "Max");
  EXPECT_EQ(ToString(E_AdmobMaxMediationPriority::Max), "Max");
  EXPECT_EQ(ToString(E_ComebackAdType::AO), "AO");
  EXPECT_EQ(ToString(static_cast<E_MediationPriority>(7)), "7") << "a value outside the enumeration prints as a number";
}

TEST_F(ConfigsTest, PlacementLookupsTakeTheFirstGroupInDocumentOrder) {
  const Configs c = Read(R"({
    "forceAdGroups": [
      {"positionNames": ["fa9"]},
      {"groupName": "menu", "positionNames": ["fa0_ms", "fa1_mac"]},
      {"groupName": "game", "positionNames": ["fa1_mac", "fa7_gmb", ""]},
      {"groupName": "menu", "mediationPriority": 2}
    ],
    "popupGroups": [{"groupName": "pu_a", "positionNames": ["pu_splash"]},
                    {"groupName": "pu_b", "positionNames": ["pu_splash", "pu_intro_1"]}],
    "forceAdLayoutConfig": {"layoutGroups": [{"groupName": "full", "layouts": [{"layout": "l1", "layoutTime": 2.5}]},
                                             {"groupName": "full"}]}
  })");
  // "fa1_mac" is listed by both "menu" and "game" and resolves to "menu", the earlier one.
  // Matching is case-sensitive, so "FA0_MS" finds nothing. The empty position gives "" although
  // "game" lists an empty name, and "fa9" gives "" because its group has no name.
  const std::vector<std::pair<std::string, std::string>> fa = {
      {"fa0_ms", "menu"}, {"fa1_mac", "menu"}, {"fa7_gmb", "game"}, {"FA0_MS", ""}, {"fa99", ""},
      {"", ""},           {"fa9", ""}};
  for (const auto& [pos, group] : fa) EXPECT_EQ(c.GetFAGroupByPos(pos), group) << pos;
  EXPECT_EQ(c.GetPUGroupByPos("pu_splash"), "pu_a");
  EXPECT_EQ(c.GetPUGroupByPos("pu_intro_1"), "pu_b");
  // Pop-up and interstitial positions are looked up separately: "fa0_ms" exists among the force ad
  // groups but is unknown here.
  EXPECT_EQ(c.GetPUGroupByPos("fa0_ms"), "");

  const LayoutGroupConfig* layouts = c.GetLayoutGroupConfigByGroupName("full");
  ASSERT_NE(layouts, nullptr);
  // The second "full" group has no layouts, so getting "l1" back shows that the first group of
  // that name was returned.
  EXPECT_THAT(layouts->Layouts(), ElementsAre(LayoutConfig{"l1", 2.5f}));
  EXPECT_EQ(c.GetLayoutGroupConfigByGroupName("Full"), nullptr);

  const auto priorities = c.GetFAMediationPriorityMap();
  // Four groups shrink to two keys: the unnamed one is skipped, and the second "menu" shares a key
  // with the first.
  EXPECT_EQ(priorities.size(), 2u) << "the unnamed group is left out";
  // The later "menu" has priority 2, which is Max, so Admob here proves that the later entry did
  // not overwrite the earlier one.
  EXPECT_EQ(priorities.at("menu"), E_MediationPriority::Admob) << "the first group of a name wins";
}

TEST_F(ConfigsTest, AdmobInterstitialRecordsNeedAnIdAndANameAndPreloadKeepsReloading) {
  const Configs c = Read(R"({
    "forceAdGroups": [
      {"groupName": "pre", "maxShowCount": 3, "disablePostInitReload": true,
       "admobUnit": {"id": "id-pre", "preloadAd": true, "adBufferSize": 4}, "androidUnit": {"id": "nat-pre"}},
      {"groupName": "once", "disablePostInitReload": true, "admobUnit": {"id": "id-once"}},
      {"groupName": "", "admobUnit": {"id": "id-unnamed"}, "androidUnit": {"id": "nat-unnamed"}},
      {"groupName": "native-only", "androidUnit": {"id": "nat-only"}},
      {"groupName": "plain", "maxShowCount": -1, "admobUnit": {"id": "id-plain"}}
    ]
  })");
  const std::vector<Admob_FAInfo> infos = c.GetAdmobFAInfo();
  // Five groups leave three records: "id-unnamed" is dropped for its empty name and "native-only"
  // for having no AdMob id. The asserted size also guards the indexing below.
  ASSERT_EQ(infos.size(), 3u);
  EXPECT_EQ(infos[0].GroupName(), "pre");
  EXPECT_EQ(infos[0].Id(), "id-pre");
  EXPECT_TRUE(infos[0].PreloadAd());
  EXPECT_EQ(infos[0].AdBufferSize(), 4);
  EXPECT_EQ(infos[0].MaxShowCount(), 3);
  EXPECT_FALSE(infos[0].DisablePostInitReload()) << "a preloading group always reloads";
  EXPECT_TRUE(c.ForceAdGroups()[0].DisablePostInitReload()) << "the document itself keeps the flag";
  EXPECT_EQ(infos[1].GroupName(), "once");
  // The flag passes through unchanged here because "once" does not preload; only preloadAd
  // overrides it, as in the first record.
  EXPECT_TRUE(infos[1].DisablePostInitReload());
  EXPECT_EQ(infos[2].GroupName(), "plain");
  // A negative count reaches the record as written, so code that uses MaxShowCount has to expect
  // values below zero.
  EXPECT_EQ(infos[2].MaxShowCount(), -1);
}

TEST_F(ConfigsTest, FullScreenAndViewRecordsCarryTheirUnits) {
  const Configs c = Read(R"({
    "rewardedUnit": {"admobUnit": {"id": "rw", "preloadAd": true, "adBufferSize": 9}},
    "appOpenUnit": {"admobUnit": {"id": "ao", "adBufferSize": -2}},
    "bannerUnit": {"fullBottom": {"admobUnit": {"id": "bn-fb"}}, "bottomLeft": {"admobUnit": {"id": "bn-bl"}}},
    "mrecUnit": {"admobUnit": {"id": "mrec"}}
  })");
  const Admob_RWInfo rw = c.GetAdmobRWInfo();
  EXPECT_EQ(rw.Id(), "rw");
  EXPECT_TRUE(rw.PreloadAd());
  EXPECT_EQ(rw.AdBufferSize(), 9);
  const Admob_AOInfo ao = c.GetAdmobAOInfo();
  EXPECT_EQ(ao.Id(), "ao");
  // Buffer sizes are not clamped either: -2 in the document is -2 in the record.
  EXPECT_EQ(ao.AdBufferSize(), -2);
  EXPECT_THAT(Ids(c.GetAdmobBNInfos()), ElementsAre("bn-fb", "", "", "", "bn-bl", ""))
      << "a banner object that lists some slots still has the others";
  // The single-banner accessor is the full bottom slot, the same one that comes first in the list.
  EXPECT_EQ(c.GetAdmobBNId().Id(), "bn-fb");
  EXPECT_EQ(c.GetAdmobMrecId().Id(), "mrec");
  // Mrec has its own placement value and its own accessor; it is not among the six banner slots.
  EXPECT_EQ(c.GetAdmobMrecId().Placement(), AdmobRectPlacement::Mrec);
}

TEST_F(ConfigsTest, NativeAndMaxUnitsAreReadWithTheirAccessors) {
  const Configs c = Read(R"({
    "forceAdGroups": [{"groupName": "g", "androidUnit": {"id": "n", "layoutGroupName": "full",
                       "pauseGameplay": true, "disableAdComeback": true}}],
    "forceAdMaxUnit": {"maxUnit": "max-fa"},
    "bannerUnit": {"fullBottom": {"androidUnit": {"id": "nb", "ids": ["nb2"], "layouts": ["l"], "reloadTime": 30}}},
    "popupGroups": [{"groupName": "pu", "disablePostInitReload": true,
                     "androidUnit": {"id": "np", "layout": "pl", "timeShow": 5, "reloadTime": 20,
                                     "adSourceLayouts": [{"adSources": ["meta"], "layout": "pm"}]}}],
    "collapUnit": {"androidUnit": {"id": "nc", "layouts": ["a", "b"], "timeClose": 3, "reloadByClick": 1,
                                   "reloadByHiddenTime": 60, "enableHiddenReload": true}}
  })");
  const ForceAdAndroidUnit& fa = c.ForceAdGroups()[0].AndroidUnit();
  EXPECT_EQ(fa.LayoutGroupName(), "full");
  EXPECT_TRUE(fa.PauseGameplay());
  // The stored key is disableAdComeback, and the accessor reports its inverse: true in the
  // document reads as false here.
  EXPECT_FALSE(fa.EnableAdComeback());
  EXPECT_EQ(c.ForceAdMaxUnit().MaxUnit(), "max-fa");
  const BannerAndroidUnit& nb = c.BannerUnit().FullBottom().AndroidUnit();
  // At this level Ids holds just the "ids" array. The separate "id" value "nb" is joined to it
  // only when the native banner record is built.
  EXPECT_THAT(nb.Ids(), ElementsAre("nb2"));
  EXPECT_EQ(nb.ReloadTime(), 30);
  const PopupGroupConfig& pu = c.PopupGroups()[0];
  EXPECT_TRUE(pu.DisablePostInitReload());
  EXPECT_EQ(pu.AndroidUnit().TimeShow(), 5);
  ASSERT_EQ(pu.AndroidUnit().AdSourceLayouts().size(), 1u);
  EXPECT_EQ(pu.AndroidUnit().AdSourceLayouts()[0].Layout(), "pm");
  const CLAndroidUnit& cl = c.CollapUnit().AndroidUnit();
  EXPECT_THAT(cl.Layouts(), ElementsAre("a", "b"));
  EXPECT_EQ(cl.ReloadByHiddenTime(), 60);
  EXPECT_TRUE(cl.EnableHiddenReload());
}

TEST_F(ConfigsTest, ValuesOfTheWrongTypeKeepTheirDefaults) {
  // Four kinds of mismatch: a number where a list belongs, a string for an enumeration, a number
  // for a boolean, and null for an object. None makes the parse fail, so one bad field cannot
  // discard the rest of the document.
  const Configs c = Read(R"({"forceAdGroups": 5, "rewardedUnit": {"mediationPriority": "Max", "useBackup": 1},
                             "bannerUnit": null, "popupGroups": [null, {"groupName": "pu"}]})");
  EXPECT_THAT(c.ForceAdGroups(), IsEmpty());
  EXPECT_EQ(c.RewardedUnit().MediationPriority(), E_MediationPriority::Admob);
  // The number 1 is not taken as true; only a JSON boolean sets this flag.
  EXPECT_FALSE(c.RewardedUnit().UseBackup());
  EXPECT_THAT(Ids(c.GetAdmobBNInfos()), ElementsAre("", "", "", "", "", ""));
  // The null entry keeps its place in the list, so "pu" stays at index 1 instead of moving to 0.
  ASSERT_EQ(c.PopupGroups().size(), 2u) << "a null entry reads as a group with defaults";
  EXPECT_EQ(c.PopupGroups()[1].GroupName(), "pu");
}

TEST_F(ConfigsTest, LayoutsAreEqualAndHashAlikeWhenBothFieldsAre) {
  const std::hash<LayoutConfig> hash;
  EXPECT_EQ((LayoutConfig{"full", 1.5f}), (LayoutConfig{"full", 1.5f}));
  EXPECT_EQ(hash(LayoutConfig{"full", 1.5f}), hash(LayoutConfig{"full", 1.5f}));
  // 0.0f and -0.0f compare equal but differ in their bits. Equal keys must hash alike in unordered
  // containers, so the hash cannot be taken from the raw bits of the float.
  EXPECT_EQ(hash(LayoutConfig{"full", 0.0f}), hash(LayoutConfig{"full", -0.0f}));
  EXPECT_NE((LayoutConfig{"full", 1.5f}), (LayoutConfig{"Full", 1.5f}));
  EXPECT_NE((LayoutConfig{"full", 1.5f}), (LayoutConfig{"full", 2.0f}));
}

// The settings asset's default document: AdMob's sample units for every format the game requests.
TEST_F(ConfigsTest, TheSettingsAssetDefaultServesSampleUnitsForEveryPlacement) {
  const NetConfigsSO* settings = NetConfigsSO::Ins();
  ASSERT_NE(settings, nullptr);
  const NetConfigsSO::AdCoreInfos* entry = nullptr;
  // The loop does not stop at a match, so if several entries carried this core name the last one
  // would be used.
  for (const auto& info : settings->ListAdCoreInfos()) {
    if (info.core == "adcore_main_android") entry = &info;
  }
  ASSERT_NE(entry, nullptr);
  // The country-specific default is expected to be the same text as the general one, so parsing
  // just one of them below covers both.
  EXPECT_EQ(entry->DefaultConfigsCountry(), entry->DefaultConfigs());
  const Configs c = Read(entry->DefaultConfigs());
  const AdSystemConfigs ads = AdSystemConfigs::Parse(settings->AdsConfigsDefault());

  const std::vector<Admob_FAInfo> admobGroups = c.GetAdmobFAInfo();
  // Ties two documents together: every position named in the ads settings must resolve to a group
  // in the ad unit settings. Adding a position to the first without listing it in a group of the
  // second fails here.
  for (const ForceAdPositionConfig& position : *ads.ForceAdChannel().PositionConfigs()) {
    const std::string group = c.GetFAGroupByPos(position.PositionName());
    ASSERT_FALSE(group.empty()) << position.PositionName();
    // This position must map to the group of the same name. It skips the AdMob check below, so no
    // AdMob record is required for it.
    if (position.PositionName() == "fa_splash_native") {
      EXPECT_EQ(group, "fa_splash_native");
      continue;
    }
    const auto info = std::find_if(admobGroups.begin(), admobGroups.end(),
                                   [&](const Admob_FAInfo& i) { return i.GroupName() == group; });
    // Fatal on purpose: the iterator is dereferenced on the next line, which would be undefined
    // for the end iterator.
    ASSERT_NE(info, admobGroups.end()) << group;
    EXPECT_EQ(info->Id(), AdmobSampleUnits::Interstitial) << position.PositionName();
  }
  // These positions are named outright, so they must resolve even if the ads settings stop listing
  // them.
  for (const std::string_view placement : {"fa0_ms", "fa8_gs", "fa11_gcp", "fa16_accept"}) {
    EXPECT_FALSE(c.GetFAGroupByPos(placement).empty()) << placement;
  }
  EXPECT_EQ(c.GetAdmobRWInfo().Id(), AdmobSampleUnits::Rewarded);
  EXPECT_EQ(c.GetAdmobAOInfo().Id(), AdmobSampleUnits::AppOpen);
  EXPECT_EQ(c.ComebackChannel().LaunchAdType(), E_ComebackAdType::AO);
  EXPECT_EQ(c.ComebackChannel().ResumeAdType(), E_ComebackAdType::AO);
  EXPECT_EQ(c.GetAdmobBNInfos()[0].Id(), AdmobSampleUnits::FixedSizeBanner);
  EXPECT_EQ(c.GetAdmobMrecId().Id(), AdmobSampleUnits::FixedSizeBanner);
  // Each of these pop-up positions is expected in a group that bears its own name, hence the
  // comparison of the result with the lookup key.
  for (const std::string_view pu : {"pu_splash", "pu_intro_1", "pu_intro_2"}) {
    EXPECT_EQ(c.GetPUGroupByPos(pu), pu);
  }
  for (const Admob_FAInfo& info : admobGroups) {
    EXPECT_FALSE(info.PreloadAd()) << info.GroupName() << ": groups sharing the sample unit load one ad each";
  }
}

TEST_F(ConfigsTest, MaxRecordsCarryTheSharedInterstitialUnitAndOneBannerPerSlot) {
  const Configs c = Read(R"({"forceAdMaxUnit":{"maxUnit":"fa"},"rewardedUnit":{"maxUnit":"rw"},
      "appOpenUnit":{"maxUnit":"ao"},"mrecUnit":{"maxUnit":"mr"},"bannerUnit":{"topRight":{"maxUnit":"tr"}}})");
  // Max has one interstitial unit for the whole document, read from forceAdMaxUnit and not from
  // the individual force ad groups.
  EXPECT_EQ(c.GetMaxFAInfo().Id(), "fa");
  EXPECT_EQ(c.GetMaxRWInfo().Id(), "rw");
  EXPECT_EQ(c.GetMaxAOInfo().Id(), "ao");
  EXPECT_EQ(c.GetMaxMrecId().Id(), "mr");
  EXPECT_EQ(c.GetMaxMrecId().Placement(), MaxRectPlacement::Mrec);
  const std::vector<Max_BNInfo> banners = c.GetMaxBNInfos();
  ASSERT_EQ(banners.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    // Slot i must carry enumeration value i + 1. Index 3 therefore holds value 4, the top right
    // slot, which is the only one given an id in this document.
    EXPECT_EQ(banners[static_cast<std::size_t>(i)].Placement(), static_cast<MaxRectPlacement>(i + 1));
    EXPECT_EQ(banners[static_cast<std::size_t>(i)].Id(), i == 3 ? "tr" : "") << i;
  }
  const std::vector<Max_BNInfo> none = Read("{}").GetMaxBNInfos();
  ASSERT_EQ(none.size(), 6u) << "a document without banners still has six slots";
  EXPECT_EQ(none[0].Id(), "");
}

TEST_F(ConfigsTest, NativeRecordsFollowTheirDocumentRules) {
  const Configs c = Read(R"({
      "forceAdLayoutConfig":{"layoutGroups":[{"groupName":"lg","layouts":[{"layout":"full","layoutTime":2.5}]}]},
      "forceAdGroups":[{"groupName":"","androidUnit":{"id":"n1","layoutGroupName":"lg","pauseGameplay":true}},
                       {"groupName":"g2","androidUnit":{"id":""}},
                       {"groupName":"g3","maxShowCount":4,"disablePostInitReload":true,
                        "androidUnit":{"id":"n3","layoutGroupName":"missing","disableAdComeback":true}}],
      "bannerUnit":{"fullBottom":{"androidUnit":{"id":"b1","reloadTime":19}}},
      "popupGroups":[{"groupName":"pu","androidUnit":{"id":"p1","layout":"pop","timeShow":3,"reloadTime":30}},
                     {"groupName":"","androidUnit":{"id":"p2"}}],
      "collapUnit":{"androidUnit":{"id":"c1","layout":"col","timeClose":5,"enableHiddenReload":true}}})");
  const std::vector<Android_FAInfo> fa = c.GetAndroidFAInfo();
  // "n1" is kept although its group has no name, "g2" is dropped for its empty native id, and "g3"
  // is kept. So fa[1] below is "g3", not "g2".
  ASSERT_EQ(fa.size(), 2u) << "a native id is enough; a name is not required";
  EXPECT_EQ(fa[0].GroupName(), "");
  ASSERT_TRUE(fa[0].LayoutGroup().has_value());
  EXPECT_EQ(fa[0].LayoutGroup()->GroupName(), "lg");
  EXPECT_TRUE(fa[0].PauseGameplay());
  EXPECT_TRUE(fa[0].EnableAdComeback());
  // "missing" matches no layout group. The record is still produced, with an empty optional, so
  // readers must test it before use.
  EXPECT_FALSE(fa[1].LayoutGroup().has_value()) << "an unknown layout group gives none";
  EXPECT_EQ(fa[1].MaxShowCount(), 4);
  EXPECT_TRUE(fa[1].DisablePostInitReload());
  EXPECT_FALSE(fa[1].EnableAdComeback());

  const Android_RWInfo rw = c.GetAndroidRWInfo();
  EXPECT_EQ(rw.Id(), "");
  // The document has no rewarded unit, yet the layout group is present and merely empty, unlike
  // the unknown name above, which gives no group at all.
  ASSERT_TRUE(rw.LayoutGroup().has_value());
  EXPECT_TRUE(rw.LayoutGroup()->Layouts().empty());
  EXPECT_FALSE(rw.PauseGameplay());
  EXPECT_TRUE(rw.EnableAdComeback());

  const Android_BNInfo bn = c.GetAndroidBNInfo();
  // "b1" has an id but no "ids" list, so the whole record falls back to defaults. Its reload time
  // of 19 is lost as well, which is why 0 is expected next.
  EXPECT_EQ(bn.Id(), "") << "an id without further ids makes no native banner";
  EXPECT_EQ(bn.TimeReload(), 0);
  const Android_BNInfo withIds =
      Read(R"({"bannerUnit":{"fullBottom":{"androidUnit":{"id":"x","ids":["y","x"],"reloadTime":19}}}})").GetAndroidBNInfo();
  // The main id goes first and the listed ids follow in order. Duplicates stay: "x" plus ["y",
  // "x"] gives x, y, x.
  EXPECT_THAT(withIds.Ids(), ElementsAre("x", "y", "x"));
  EXPECT_EQ(withIds.TimeReload(), 19);

  const std::vector<Android_PUInfo> pu = c.GetAndroidPUInfo();
  // "p2" is dropped for its empty name. The rule is stricter than for native interstitials, where
  // an id is enough.
  ASSERT_EQ(pu.size(), 1u) << "a pop-up group needs a name";
  EXPECT_EQ(pu[0].GroupName(), "pu");
  EXPECT_EQ(pu[0].TimeShow(), 3);
  EXPECT_EQ(pu[0].TimeReload(), 30);
  // The document sets the single "layout" value, which does not spill over into the Layouts list.
  EXPECT_THAT(pu[0].Layouts(), IsEmpty());

  const Android_CLInfo cl = c.GetAndroidCLInfo();
  EXPECT_EQ(cl.Id(), "c1");
  EXPECT_EQ(cl.TimeClose(), 5);
  EXPECT_TRUE(cl.EnableHiddenReload());
}

}  // namespace
}  // namespace tarn
