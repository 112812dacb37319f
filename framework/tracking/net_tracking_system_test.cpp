/*
 * Checks the event names that NetTrackingSystem builds for ad activity and the path each name
 * takes on its way out. The first tests call the token builders directly, the middle ones fire
 * whole operations and compare the finished name, and the last ones cover the channel gate, the
 * listeners, the log line and the sink. A passing event goes through them in that order, and a
 * refused one reaches none of the later three. The gate, sink and listeners are static state of
 * NetTrackingSystem, so the fixture plugs its own sink in before each test, and a test that
 * replaces the sink no longer fills the fixture's list.
 */
#include "framework/tracking/net_tracking_system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "framework/remoteconfig/network_monitor.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using T = NetTrackingSystem;
// The smallest code gets different treatment by event: a failed show writes "noec" for it, while a
// failed load clamps it to "ec9999". It also has no positive counterpart in 32 bits, so a plain
// negation to drop the sign would overflow.
constexpr std::int32_t kMinCode = std::numeric_limits<std::int32_t>::min();

// Tracking with the sent names collected.
class NetTrackingSystemTest : public testsupport::EngineTest {
 protected:
  // The sink is static but captures this fixture, so it may only run while the fixture is alive.
  // The name arrives as a string_view and is copied into a string, because the view need not
  // outlive the call.
  void SetUp() override {
    T::set_Emit([this](std::string_view name) { sent.emplace_back(name); });
  }

  // The one name that `fire` sends.
  std::string NameOf(const std::function<void()>& fire) {
    // Clearing first makes the count below cover this one operation, so a test can call NameOf
    // repeatedly. Names collected earlier in the same test are lost.
    sent.clear();
    fire();
    // A non-fatal check, so the function carries on after a failure. That is why the return below
    // tests for an empty list: calling back() on an empty vector is undefined.
    EXPECT_EQ(sent.size(), 1u);
    return sent.empty() ? std::string() : sent.back();
  }

  // Runs a connectivity check to its end, so NetworkMonitor::Current has a result.
  void CheckConnectivity() {
    // ASSERT_TRUE at the end leaves only this helper, not the test that called it. A caller that
    // depends on the result has to check it again, as the network flag test does with
    // CheckNetwork.
    platform::Sdks::SetSynchronous(true);
    platform::Sdks::Install();
    auto* monitor = engine::GameObject::Create("NetworkMonitor")->AddComponent<NetworkMonitor>();
    // Declared before the subscription because its callback holds a reference to this counter.
    // Locals are destroyed in reverse order, so the counter outlives the subscription.
    int updates = 0;
    engine::Subscription s = monitor->OnStatusUpdated.Subscribe([&](const NetworkMonitor::NetStatus&) { ++updates; });
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return updates > 0; }, 5));
  }

  std::vector<std::string> sent;
};

TEST_F(NetTrackingSystemTest, EnumerationTokensWithTheirFallbacks) {
  // The index in the list is the numeric value of the enumerator, so this also fixes the order of
  // Channel. Reordering the enumeration would change the names that are sent even if every token
  // stayed in place.
  const std::vector<std::string_view> channels = {"al", "ar", "fa", "rw", "bn", "mr", "pu", "cl"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(T::ChannelToken(static_cast<Channel>(i)), channels[i]);
  // One past the end and a negative value both give the fallback, so a bad cast still yields a
  // usable name.
  EXPECT_EQ(T::ChannelToken(static_cast<Channel>(8)), "xx");
  EXPECT_EQ(T::ChannelToken(static_cast<Channel>(-1)), "xx");

  // The last listed type, 7, has the same token as the fallback, so "ot" in a name does not tell a
  // known type from an unknown one.
  const std::vector<std::string_view> types = {"ao", "fa", "rw", "bn", "mr", "pu", "cl", "ot"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(T::GroupTypeToken(static_cast<GroupAdType>(i)), types[i]);
  EXPECT_EQ(T::GroupTypeToken(static_cast<GroupAdType>(8)), "ot");

  const std::vector<std::pair<TrackingReason, std::string_view>> reasons = {
      {TrackingReason::Disabled, "dis"},
      {TrackingReason::ConfigDisabled, "cfg"},
      {TrackingReason::PositionBlocked, "pos"},
      {TrackingReason::CappingBlocked, "cap"},
      {TrackingReason::Ignored, "ign"},
      {TrackingReason::GateBlocked, "gate"},
      {TrackingReason::Blocked, "block"},
      {TrackingReason::GroupMissing, "group"},
      {TrackingReason::NotReady, "nready"},
      {TrackingReason::Timeout, "tmo"},
      {TrackingReason::BlockedByFullscreen, "fsblk"},
      {TrackingReason::RemoteConfigPending, "rcfg"},
      {TrackingReason::AlreadyInitialized, "inited"},
      {TrackingReason::MissingAdUnitId, "noid"},
      {TrackingReason::AlreadyLoaded, "aload"},
      {TrackingReason::LoadingInProgress, "loading"},
      {TrackingReason::RetryWaiting, "retry"},
      {TrackingReason::BudgetExhausted, "budget"},
      {TrackingReason::HostBlocked, "host"},
      {TrackingReason::AlreadyShowing, "showing"},
      {TrackingReason::NotShowing, "nshowing"},
      {TrackingReason::NullData, "null"},
      {TrackingReason::UpdatePositionRequired, "upos"},
      {TrackingReason::InvalidLayoutSize, "size0"},
  };
  for (const auto& [reason, token] : reasons) EXPECT_EQ(T::ReasonToken(reason), token);
  // The numbers are pinned apart from the tokens because a reason may arrive as a plain integer.
  // Inserting an enumerator in the middle would shift them without changing any token above.
  EXPECT_EQ(static_cast<int>(TrackingReason::NotReady), 9) << "the number the ad groups report by";
  EXPECT_EQ(static_cast<int>(TrackingReason::InvalidLayoutSize), 24);
  // 5 lies inside the range that ends at 24 but has no name, so the fallback must cover a hole in
  // the numbering as well as values beyond both ends.
  for (int unnamed : {5, 25, -1}) EXPECT_EQ(T::ReasonToken(static_cast<TrackingReason>(unnamed)), "oth");

  EXPECT_EQ(T::ContextToken(GroupRequestContext::Init, 0), "ini");
  // The second argument counts only for Retry, where anything below 1 is raised to 1: 0 and -4
  // both give "rt1", and 12 gives "rt12". For Idle the 3 is ignored.
  EXPECT_EQ(T::ContextToken(GroupRequestContext::Retry, 0), "rt1");
  EXPECT_EQ(T::ContextToken(GroupRequestContext::Retry, -4), "rt1");
  EXPECT_EQ(T::ContextToken(GroupRequestContext::Retry, 12), "rt12");
  EXPECT_EQ(T::ContextToken(GroupRequestContext::Idle, 3), "idl");
  EXPECT_EQ(T::ContextToken(GroupRequestContext::HideReload, 0), "hdr");
  EXPECT_EQ(T::ContextToken(GroupRequestContext::DisplayFailReload, 0), "sfr");
  EXPECT_EQ(T::ContextToken(static_cast<GroupRequestContext>(5), 0), "oth");

  const std::vector<std::string_view> slots = {"fb", "ft", "tl", "tr", "bl", "br"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(T::BannerPlacementToken(static_cast<BannerPlacement>(i)), slots[i]);
  // The fallback is the same text that DefaultRectPos gives for a banner, so an unknown placement
  // reads like a banner with no placement of its own.
  EXPECT_EQ(T::BannerPlacementToken(static_cast<BannerPlacement>(6)), "bnDef");
  EXPECT_EQ(T::BannerPlacementToken(static_cast<BannerPlacement>(-1)), "bnDef");

  EXPECT_EQ(T::DefaultRectPos(GroupAdType::Banner), "bnDef");
  EXPECT_EQ(T::DefaultRectPos(GroupAdType::Mrec), "mrDef");
  EXPECT_EQ(T::DefaultRectPos(GroupAdType::Collap), "clDef");
  EXPECT_EQ(T::DefaultRectPos(GroupAdType::Popup), "main");
  EXPECT_EQ(T::DefaultRectPos(GroupAdType::ForceAd), "main");
  // Types without a rectangle default share "main", and so does a number outside the enumeration.
  EXPECT_EQ(T::DefaultRectPos(static_cast<GroupAdType>(42)), "main");

  // Each pair of neighbours sits on a limit: 5000 is the first "n", while 10000 and 15000 still
  // belong to the faster class. A negative time counts as fast.
  const std::vector<std::pair<std::int64_t, std::string_view>> speeds = {
      {-1, "f"}, {0, "f"}, {4999, "f"}, {5000, "n"}, {10000, "n"}, {10001, "s"}, {15000, "s"}, {15001, "x"}};
  for (const auto& [ms, token] : speeds) EXPECT_EQ(T::SpeedToken(ms), token) << ms;
}

TEST_F(NetTrackingSystemTest, TextTokensCompactNamesToEightCharacters) {
  // Words are joined in camel case, and while the join exceeds eight characters a soft pass takes
  // one letter off each word longer than one letter. "interstitial_main" starts at 12 + 4 and goes
  // 11 + 3, 10 + 2, 9 + 1, 8 + 1, 7 + 1, which gives "interstM". A pass is always finished, so
  // "level12boss" goes from 11 characters to 9 and then to 7, not 8.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"interstitial_main", "interstM"},
      {"Garage_Exit", "garagExi"},
      {"BreakAd", "breakAd"},
      {"popupHome2", "popuHom2"},
      {"Main", "main"},
      {"", ""},
      {"__--  ..", ""},
      {"level12boss", "lev12Bo"},           // two soft passes
      {"abc_12345678", "a1234567"},         // soft until no word changes, then hard from the last word
      {"12345678901", "12345678"},          // digits are never soft-trimmed
      {"a_b_c_d_e_f_g_h_i_j", "aBCDEFGH"},  // nothing to trim: the join is cut
      {"HTTPServer", "hTTPServ"},           // every upper-case letter after a letter starts a word
      {"iPhone 15", "iPhone15"},
      {"Màn_Hình", "mànHình"},       // Unicode letters, counted in UTF-16 units
      {"shop🛒home", "shopHome"},  // a surrogate pair is not a letter
  };
  for (const auto& [text, token] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(T::ConvertTrackingTextToken(text), token);
  }
  // The wrappers differ only in what empty text becomes. PosToken and GroupToken put in a word so
  // that their slot is never blank, while the two hint functions return empty text, which lets a
  // name leave the part out. "__" shows that the test for empty comes after compaction.
  EXPECT_EQ(T::PosToken(""), "main");
  EXPECT_EQ(T::PosToken("__"), "main");
  EXPECT_EQ(T::PosToken("Garage_Exit"), "garagExi");
  EXPECT_EQ(T::GroupToken(""), "group");
  EXPECT_EQ(T::GroupToken("interstitial_main"), "interstM");
  EXPECT_EQ(T::GroupTargetHint(""), "");
  EXPECT_EQ(T::GroupTargetHint("BreakAd"), "breakAd");
  EXPECT_EQ(T::PosTargetHint(""), "");
  EXPECT_EQ(T::PosTargetHint("popupHome2"), "popuHom2");
}

TEST_F(NetTrackingSystemTest, IdTokensHashTheKeptText) {
  // A token is three characters plus two letters from the hash. Digits are preferred, so "A1b2C3"
  // gives "123" and "x7" is padded to "007". Without digits the last kept characters serve, so
  // "ab" becomes "0ab". The hash letters help to tell apart ids that share the same three
  // characters.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"abc", "abcah"}, {"A1b2C3", "123fd"}, {"unit12345", "345pe"},
      {"ab", "0abmg"},  {"x7", "007ie"},     {"ca-app-pub-3940256099942544/1033173712", "712km"},
      {"", "00000"},    {"//--", "00000"},   {"ünït", "0ntkp"},  // non-ASCII is dropped before hashing
  };
  for (const auto& [id, token] : cases) {
    SCOPED_TRACE(id);
    EXPECT_EQ(T::StableIdToken(id), token);
  }
  // The type token is put in front of the id token, and only the text after the "|" is the id.
  // Both calls therefore end in "345pe", with or without a group name.
  EXPECT_EQ(T::BuildGroupIdentityToken(GroupAdType::ForceAd, "Main|unit12345"), "fa345pe");
  EXPECT_EQ(T::BuildGroupIdentityToken(GroupAdType::Rewarded, "unit12345"), "rw345pe");
  EXPECT_EQ(T::BuildGroupIdentityToken(GroupAdType::ForceAd, "Main|"), "faainue")
      << "a last \"|\" keeps the whole text";
  EXPECT_EQ(T::BuildGroupIdentityToken(GroupAdType::Banner, ""), "bn00000");
  // The target is the compacted group name from before the "|". Rewarded gets none even when the
  // text has a group name, so callers must accept an empty result.
  EXPECT_EQ(T::BuildGroupRequestTargetToken(GroupAdType::ForceAd, "Main|unit12345"), "main");
  EXPECT_EQ(T::BuildGroupRequestTargetToken(GroupAdType::Popup, "Home Popup|u1"), "homPopu");
  EXPECT_EQ(T::BuildGroupRequestTargetToken(GroupAdType::Rewarded, "Main|unit12345"), "");
  EXPECT_EQ(T::BuildGroupRequestTargetToken(GroupAdType::ForceAd, "|unit12345"), "");
  EXPECT_EQ(T::BuildGroupRequestTargetToken(GroupAdType::ForceAd, "unit12345"), "")
      << "no \"|\": the whole text is the id and there is no group name";
  // The flag decides whether the type token goes in front; the id part is the same either way.
  EXPECT_EQ(T::ConvertTrackingIdToken("unit12345", GroupAdType::Mrec, false), "345pe");
  EXPECT_EQ(T::ConvertTrackingIdToken("unit12345", GroupAdType::Mrec, true), "mr345pe");
  EXPECT_EQ(T::DebugPreviewRawId("Main|unit12345"), "unit12345");
  EXPECT_EQ(T::DebugPreviewShortId(GroupAdType::ForceAd, "Main|unit12345"), "fa345pe");
  // The separator appears only when there is a target, so the rewarded preview below has no
  // trailing " | ".
  EXPECT_EQ(T::DebugPreviewRequestIdentity(GroupAdType::ForceAd, "Main|unit12345"), "fa345pe | main");
  EXPECT_EQ(T::DebugPreviewRequestIdentity(GroupAdType::Rewarded, "unit12345"), "rw345pe");
  EXPECT_EQ(T::DebugPreviewGroupToken("interstitial_main"), "interstM");
  EXPECT_EQ(T::DebugPreviewPosToken("Garage_Exit"), "garagExi");
}

TEST_F(NetTrackingSystemTest, SanitizeAndClampShapesEveryName) {
  // Chosen to reach the limit: "ad_" and 44 letters make 47 characters, leaving room for one more.
  // In one case the 48th is "_" and is trimmed, giving 47; in the other it is a "b" and stays.
  const std::string a44(44, 'a');
  // Runs of separators become one "_", and those at either end go. The prefix test is exact about
  // case and needs the underscore, so "Ad_X" and "ad" both get "ad_" in front, while text with
  // nothing left becomes just "ad".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "ad"},
      {"___", "ad"},
      {"ad_sy__fa--rq", "ad_sy_fa_rq"},
      {"__ad_x__", "ad_x"},
      {"hello world!", "ad_hello_world"},
      {"Ad_X", "ad_Ad_X"},
      {"ad", "ad_ad"},
      {"ad_évt", "ad_vt"},
      {"ad_" + a44 + "_bbbb", "ad_" + a44},  // the cut ends on "_", which goes too
      {"ad_" + a44 + "bbbbbb", "ad_" + a44 + "b"},
  };
  for (const auto& [raw, name] : cases) {
    SCOPED_TRACE(raw);
    EXPECT_EQ(T::SanitizeAndClamp(raw), name);
    EXPECT_LE(T::SanitizeAndClamp(raw).size(), 48u);
  }
}

TEST_F(NetTrackingSystemTest, ErrorCodesAreClampedWide) {
  // The sign is dropped and the size is limited to 9999, so -3 and 3 give the same token and the
  // part never exceeds four digits. The smallest 64-bit value is included because it cannot simply
  // be negated.
  const std::vector<std::pair<std::int64_t, std::int64_t>> cases = {
      {0, 0}, {-3, 3}, {3, 3}, {9999, 9999}, {-9999, 9999}, {10000, 9999}, {123456, 9999}, {kMinCode, 9999},
      {std::numeric_limits<std::int32_t>::max(), 9999}, {std::numeric_limits<std::int64_t>::min(), 9999}};
  for (const auto& [code, clamped] : cases) EXPECT_EQ(T::ClampErrorCode(code), clamped) << code;
}

TEST_F(NetTrackingSystemTest, EveryEventOperationBuildsItsName) {
  const std::string unit = "unit12345";
  const std::string forceAd = "Main|unit12345";
  // "ad_sy_fa_rq_" is 12 characters, so with these 35 the name stands at 47. The "_" before the
  // "n" is the 48th, so the cut drops the whole failure part and the "_" is trimmed too.
  const std::string hint35(35, 'a');
  // One row of the table. The operation is stored as a callable so that it runs inside NameOf,
  // after the sent list was cleared, and the expected name doubles as the trace label.
  struct Case {
    std::string expected;
    std::function<void()> fire;
  };
  // In the system rows a given position wins. Without one, the group identity fills the slot, but
  // only if both a type and a non-empty id are there; otherwise the slot is left out. This is why
  // "fb" hides "bn222jg" and why two activations end at "act".
  const std::vector<Case> cases = {
      // channel systems
      {"ad_sy_fa_rq_garagExi_n_cfg",
       [] { T::RequestSystemFail(Channel::ForceAd, TrackingReason::ConfigDisabled, "garagExi"); }},
      {"ad_sy_rw_rq", [] { T::RequestSystemEntry(Channel::Rewarded); }},
      {"ad_sy_rw_rq_shop", [] { T::RequestSystemEntry(Channel::Rewarded, "shop"); }},
      {"ad_sy_bn_sh_tl",
       [] { T::ShowSystemEntry(Channel::Banner, T::BannerPlacementToken(BannerPlacement::TopLeft)); }},
      {"ad_sy_mr_sh_mrDef_n_nready",
       [] { T::ShowSystemFail(Channel::Mrec, TrackingReason::NotReady, T::MrecDefaultPos); }},
      {"ad_sy_bn_act_bn222jg",
       [] { T::ActivateSystemEntry(Channel::Banner, "", GroupAdType::Banner, "ca-app-pub-1/222"); }},
      {"ad_sy_bn_act_fb",
       [] { T::ActivateSystemEntry(Channel::Banner, "fb", GroupAdType::Banner, "ca-app-pub-1/222"); }},
      {"ad_sy_bn_act", [] { T::ActivateSystemEntry(Channel::Banner, "", std::nullopt, "ca-app-pub-1/222"); }},
      {"ad_sy_bn_act", [] { T::ActivateSystemEntry(Channel::Banner, "", GroupAdType::Banner, ""); }},
      {"ad_sy_pu_act_home_n_upos",
       [] { T::ActivateSystemFail(Channel::Popup, TrackingReason::UpdatePositionRequired, "home"); }},
      {"ad_sy_cl_hid_clDef", [] { T::HideSystemEntry(Channel::Collap, T::CollapDefaultPos); }},
      {"ad_atsy_al_sh_ao345pe", [&] { T::AutoShowSystemEntry(Channel::AppLaunch, "", GroupAdType::AppOpen, unit); }},
      {"ad_atsy_ar_sh", [] { T::AutoShowSystemEntry(Channel::AppResume); }},
      {"ad_atsy_ar_sh_n_fsblk", [] { T::AutoShowSystemFail(Channel::AppResume, TrackingReason::BlockedByFullscreen); }},
      {"ad_sy_xx_rq", [] { T::RequestSystemEntry(static_cast<Channel>(9)); }},
      // ad core
      {"ad_ac_fa_rq_breakAd_n_group",
       [] { T::RequestAdCoreResolveFail(Channel::ForceAd, TrackingReason::GroupMissing, "breakAd"); }},
      {"ad_ac_rw_sh_n_group", [] { T::ShowAdCoreResolveFail(Channel::Rewarded, TrackingReason::GroupMissing); }},
      {"ad_ac_bn_act_br_n_null", [] { T::ActivateAdCoreResolveFail(Channel::Banner, TrackingReason::NullData, "br"); }},
      {"ad_ac_mr_hid_mrDef_n_group",
       [] { T::HideAdCoreResolveFail(Channel::Mrec, TrackingReason::GroupMissing, "mrDef"); }},
      // group commands
      {"ad_gr_fa_rq_fa345pe_rt1_n_nready_main",
       [&] {
         // With an empty position the target falls back to the group name "Main". In a failure it
         // follows the reason, whereas in the row for a request that reached the API it stands
         // before "api". Attempt 0 is written as "rt1".
         T::RequestGroupFail(GroupAdType::ForceAd, forceAd, GroupRequestContext::Retry, TrackingReason::NotReady,
                             Channel::ForceAd, "", 0);
       }},
      {"ad_gr_fa_rq_fa345pe_ini_main_api",
       [&] { T::RequestGroupReachedApi(GroupAdType::ForceAd, forceAd, GroupRequestContext::Init, Channel::ForceAd); }},
      {"ad_gr_fa_rq_fa345pe_ini_n_aload_garagExi",
       [&] {
         // An explicit position replaces the group name, so "garagExi" stands here instead of
         // "main".
         T::RequestGroupFail(GroupAdType::ForceAd, forceAd, GroupRequestContext::Init, TrackingReason::AlreadyLoaded,
                             Channel::ForceAd, "Garage_Exit");
       }},
      {"ad_gr_rq_rw345pe_idl_api",
       [&] { T::RequestGroupReachedApi(GroupAdType::Rewarded, unit, GroupRequestContext::Idle); }},
      {"ad_gr_rw_rq_rw345pe_rt3_n_retry",
       [&] {
         // Rewarded takes no target from the group name, so nothing follows the reason. The id
         // still comes from after the "|".
         T::RequestGroupFail(GroupAdType::Rewarded, forceAd, GroupRequestContext::Retry, TrackingReason::RetryWaiting,
                             Channel::Rewarded, "", 3);
       }},
      {"ad_gr_sh_fa345pe_interstM_n_nready",
       [&] {
         // For a show, the channel does not appear in the name, unlike the requests above, where
         // it adds "fa" or "rw" after "gr". The position stands before the failure part here.
         T::ShowGroupFail(GroupAdType::ForceAd, forceAd, "interstitial_main", TrackingReason::NotReady,
                          Channel::ForceAd);
       }},
      {"ad_gr_sh_main_n_showing", [] { T::ShowGroupFail(GroupAdType::Banner, "", TrackingReason::AlreadyShowing); }},
      {"ad_gr_sh_rw345pe_main_api", [&] { T::ShowGroupApi(GroupAdType::Rewarded, unit, ""); }},
      {"ad_gr_act_pu001ol_homPopu_n_size0",
       [] {
         // The id "u1" has one digit, padded to "001". "homePopup" has nine characters, and one
         // soft pass takes a letter from both words, leaving the seven of "homPopu".
         T::ActivateGroupFail(GroupAdType::Popup, "Home|u1", "homePopup", TrackingReason::InvalidLayoutSize,
                              Channel::Popup);
       }},
      {"ad_gr_act_bn345pe_bnDef_api",
       [&] { T::ActivateGroupApi(GroupAdType::Banner, unit, T::BannerDefaultPos, Channel::Banner); }},
      {"ad_gr_hid_mr345pe_main_n_nshowing",
       [&] { T::HideGroupFail(GroupAdType::Mrec, unit, "", TrackingReason::NotShowing); }},
      {"ad_gr_hid_cl345pe_clDef_api", [&] { T::HideGroupApi(GroupAdType::Collap, unit, "clDef"); }},
      // load callbacks
      {"ad_evt_ls_rq_rw345pe_ini_n",
       [&] { T::LoadGroupSuccess(GroupAdType::Rewarded, unit, GroupRequestContext::Init, 5000); }},
      {"ad_evt_ls_rq_rw345pe_ini_f",
       [&] { T::LoadGroupSuccess(GroupAdType::Rewarded, unit, GroupRequestContext::Init, 4999); }},
      {"ad_evt_ls_rq_rw345pe_ini_x",
       [&] { T::LoadGroupSuccess(GroupAdType::Rewarded, unit, GroupRequestContext::Init, 15001); }},
      {"ad_evt_ls_rq_fa345pe_rt2_main_f",
       [&] {
         // The channel is passed for the gate and leaves no trace in the name. The attempt comes
         // last in the argument list but shows up in the middle as "rt2".
         T::LoadGroupSuccess(GroupAdType::ForceAd, forceAd, GroupRequestContext::Retry, 100, Channel::ForceAd, "", 2);
       }},
      {"ad_evt_ls_rq_bn345pe_hdr_rl",
       [&] { T::LoadGroupRefreshSuccess(GroupAdType::Banner, unit, GroupRequestContext::HideReload); }},
      {"ad_evt_lf_rq_fa345pe_ini_main_ec3_net1_s",
       [&] { T::LoadGroupFail(GroupAdType::ForceAd, forceAd, GroupRequestContext::Init, -3, true, 12000); }},
      {"ad_evt_lf_rq_fa345pe_ini_main_ec9999_net0_x",
       [&] { T::LoadGroupFail(GroupAdType::ForceAd, forceAd, GroupRequestContext::Init, kMinCode, false, 20000); }},
      {"ad_evt_lf_rq_mr345pe_sfr_ec9999_net0",
       [&] {
         // This variant ends after the network flag, with no speed token, for failures that have
         // no load time to report.
         T::LoadGroupFailNoSpeed(GroupAdType::Mrec, unit, GroupRequestContext::DisplayFailReload, 123456, false);
       }},
      {"ad_evt_lf_rq_pu110wc_rt12_garEConf_ec9999_net1_x",
       [] {
         // The longest shape of a load failure, exactly 48 characters, so the final "x" just
         // survives the cut. "garageExitConfirm" needs three soft passes, 17 to 14 to 11 to 8,
         // which gives "garEConf". A longer token in any slot would push out the speed token.
         T::LoadGroupFail(GroupAdType::Popup, "HomeScreen|ca-app-pub-3940256099942544/2247696110",
                          GroupRequestContext::Retry, kMinCode, true, 16000, Channel::Popup, "Garage_Exit_Confirm", 12);
       }},
      // show callbacks
      {"ad_evt_imp_sh_rw345pe_main", [&] { T::TrackGroupImpression(GroupAdType::Rewarded, unit, "Main"); }},
      {"ad_evt_dsp_sh_fa345pe_interstM",
       [&] { T::TrackGroupDisplayed(GroupAdType::ForceAd, forceAd, "interstitial_main"); }},
      {"ad_evt_clk_sh_bn345pe_main", [&] { T::TrackGroupClick(GroupAdType::Banner, unit, ""); }},
      {"ad_evt_cls_sh_ao345pe_main", [&] { T::TrackGroupClosed(GroupAdType::AppOpen, unit, "Main"); }},
      {"ad_evt_rwd_sh_rw345pe_garagExi", [&] { T::TrackGroupRewarded(GroupAdType::Rewarded, unit, "Garage_Exit"); }},
      {"ad_evt_shf_sh_rw345pe_main_ec3_net0",
       [&] { T::TrackGroupShowFailed(GroupAdType::Rewarded, unit, "Main", -3); }},
      // the 48-character limit, with the cut landing on a "_"
      {"ad_sy_fa_rq_" + hint35, [&] { T::RequestSystemFail(Channel::ForceAd, TrackingReason::NotReady, hint35); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // NameOf also fails if the operation sends nothing or sends twice, so each row proves a single
    // event as well as its text.
    EXPECT_EQ(NameOf(c.fire), c.expected);
  }
}

TEST_F(NetTrackingSystemTest, ShowFailuresCarryTheMonitorsNetworkFlag) {
  // Without a finished check the flag reads 0, as in the show failure row of the operation table.
  // This must run before the first event here.
  CheckConnectivity();
  ASSERT_TRUE(NetworkMonitor::Current().CheckNetwork());
  const std::vector<std::pair<std::int32_t, std::string>> cases = {
      {-3, "ad_evt_shf_sh_rw345pe_main_ec3_net1"},
      {kMinCode, "ad_evt_shf_sh_rw345pe_main_noec_net1"},
      {123456, "ad_evt_shf_sh_rw345pe_main_ec9999_net1"},
  };
  // The inner lambda captures the structured binding "code", which standard C++ allows from C++20
  // on.
  for (const auto& [code, name] : cases)
    EXPECT_EQ(NameOf([&] { T::TrackGroupShowFailed(GroupAdType::Rewarded, "unit12345", "Main", code); }), name);

  // Only the reachability changes and no new check is run, so a flag taken from the stored result
  // alone would still be 1.
  engine::Application::set_internetReachability(engine::NetworkReachability::NotReachable);
  EXPECT_EQ(NameOf([] { T::TrackGroupShowFailed(GroupAdType::Rewarded, "unit12345", "Main", -3); }),
            "ad_evt_shf_sh_rw345pe_main_ec3_net0")
      << "the link is read live";
}

TEST_F(NetTrackingSystemTest, AChannelWithTrackingOffSendsNoneOfItsFunnelEvents) {
  std::vector<std::optional<Channel>> asked;
  // The gate records what it was asked before it answers, so the test can compare the number of
  // questions with the number of events.
  T::set_ChannelGate([&](std::optional<Channel> ch) {
    asked.push_back(ch);
    return ch != Channel::Banner;
  });
  std::vector<std::string> heard;
  engine::Subscription listening =
      T::OnTrackedRawEvent().Subscribe([&](const std::string& name) { heard.push_back(name); });

  const std::string unit = "unit12345";
  // Every operation here passes Channel::Banner explicitly. For the group operations it is this
  // argument, not the group type, that the gate judges.
  const std::vector<std::function<void()>> bannerEvents = {
      [] { T::RequestSystemEntry(Channel::Banner); },
      [] { T::ShowSystemFail(Channel::Banner, TrackingReason::NotReady); },
      [] { T::HideSystemEntry(Channel::Banner); },
      [] { T::ActivateSystemEntry(Channel::Banner, "fb"); },
      [] { T::AutoShowSystemEntry(Channel::Banner); },
      [] { T::HideAdCoreResolveFail(Channel::Banner, TrackingReason::GroupMissing); },
      [&] { T::RequestGroupReachedApi(GroupAdType::Banner, unit, GroupRequestContext::Init, Channel::Banner); },
      [&] { T::ShowGroupApi(GroupAdType::Banner, unit, "fb", Channel::Banner); },
      [&] { T::LoadGroupSuccess(GroupAdType::Banner, unit, GroupRequestContext::Init, 10, Channel::Banner); },
      [&] { T::LoadGroupFail(GroupAdType::Banner, unit, GroupRequestContext::Init, 2, true, 10, Channel::Banner); },
      [&] { T::TrackGroupClick(GroupAdType::Banner, unit, "fb", Channel::Banner); },
      [&] { T::TrackGroupShowFailed(GroupAdType::Banner, unit, "fb", 1, Channel::Banner); },
  };
  log.Clear();
  for (const auto& fire : bannerEvents) fire();
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(log.Contains("[tracking]")) << "a refused event writes no line";
  // Equal counts show that the gate was asked for the refused events too, without repeated
  // questions.
  EXPECT_EQ(asked.size(), bannerEvents.size());

  // Drops the banner questions so that the comparison below sees only the two clicks.
  asked.clear();
  T::TrackGroupClick(GroupAdType::Rewarded, unit, "Main", Channel::Rewarded);
  T::TrackGroupClick(GroupAdType::Rewarded, unit, "Main");
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_EQ(heard, sent);
  // The second click has a Rewarded type but no channel, and the gate is handed nullopt. The
  // channel is not worked out from the type, so a gate has to decide what nullopt means.
  EXPECT_EQ(asked, (std::vector<std::optional<Channel>>{Channel::Rewarded, std::nullopt}))
      << "the gate decides for events without a channel too";
}

TEST_F(NetTrackingSystemTest, APassingEventIsHeardThenLoggedThenSent) {
  // Each callback looks in the log for the name at the moment it runs, which turns the position of
  // the log line into text that can be compared.
  std::vector<std::string> order;
  engine::Subscription listening = T::OnTrackedRawEvent().Subscribe([&](const std::string& name) {
    order.push_back("heard " + name + (log.Contains(name) ? " after the line" : " before the line"));
  });
  T::set_Emit([&](std::string_view name) {
    order.push_back("sent " + std::string(name) + (log.Contains(name) ? " after the line" : " before the line"));
  });
  // Must be the first time this name is fired in the test. An earlier line with the same name
  // would make the listener report "after the line".
  T::RequestSystemEntry(Channel::ForceAd, "breakAd");
  EXPECT_EQ(order, (std::vector<std::string>{"heard ad_sy_fa_rq_breakAd before the line",
                                             "sent ad_sy_fa_rq_breakAd after the line"}));
  // The tag after "[tracking]" follows the family of the operation: channel system, ad core or
  // group. A callback event such as a click counts as group.
  const std::vector<std::pair<std::function<void()>, std::string>> lines = {
      {[] { T::RequestSystemEntry(Channel::ForceAd, "breakAd"); },
       "[tracking][track_system] Event ad_sy_fa_rq_breakAd"},
      {[] { T::ShowAdCoreResolveFail(Channel::Rewarded, TrackingReason::GroupMissing); },
       "[tracking][track_adcore] Event ad_ac_rw_sh_n_group"},
      {[] { T::TrackGroupClick(GroupAdType::Rewarded, "unit12345", "Main"); },
       "[tracking][track_group] Event ad_evt_clk_sh_rw345pe_main"},
  };
  for (const auto& [fire, line] : lines) {
    log.Clear();
    fire();
    // Compares the whole log, so an extra line from the same event would fail as well.
    EXPECT_EQ(log.Messages(), std::vector<std::string>{line});
  }
}

TEST_F(NetTrackingSystemTest, WithoutEmitEventsAreLoggedAndHeardButNotSent) {
  // Assigning nullptr leaves the function empty. The sender has to test for that, since calling an
  // empty std::function throws.
  T::set_Emit(nullptr);
  int heard = 0;
  engine::Subscription listening = T::OnTrackedRawEvent().Subscribe([&](const std::string&) { ++heard; });
  log.Clear();
  T::RequestSystemEntry(Channel::Rewarded);
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(log.Contains("Event ad_sy_rw_rq"));
  EXPECT_TRUE(sent.empty());
}

TEST_F(NetTrackingSystemTest, FailingListenersSinksAndGatesDoNotReachTheCaller) {
  // This listener stays subscribed to the end of the test, so it can throw in the later steps too.
  // Each step therefore looks for its own message text.
  engine::Subscription listening =
      T::OnTrackedRawEvent().Subscribe([](const std::string&) { throw std::runtime_error("console broke"); });
  EXPECT_NO_THROW(T::RequestSystemEntry(Channel::Rewarded));
  EXPECT_EQ(sent, std::vector<std::string>{"ad_sy_rw_rq"}) << "the name is still sent";
  EXPECT_TRUE(log.Contains("console broke"));

  // The sink is the last stage, so by now the event has already been heard and logged; its
  // exception is caught and written to the log.
  T::set_Emit([](std::string_view) { throw std::runtime_error("analytics broke"); });
  EXPECT_NO_THROW(T::RequestSystemEntry(Channel::Rewarded));
  EXPECT_TRUE(log.Contains("analytics broke"));

  // Only the absence of an exception and the log entry are checked. Whether an event passes or is
  // refused when the gate throws is left open here.
  T::set_ChannelGate([](std::optional<Channel>) -> bool { throw std::runtime_error("hub broke"); });
  EXPECT_NO_THROW(T::RequestSystemEntry(Channel::Rewarded));
  EXPECT_TRUE(log.Contains("hub broke"));
}

TEST_F(NetTrackingSystemTest, AResetUnplugsTheSinksAndTheGate) {
  // A gate that refuses everything makes the last check meaningful: the log line can only appear
  // if the reset removed it.
  T::set_ChannelGate([](std::optional<Channel>) { return false; });
  T::set_EmitWithParams([](std::string_view, const std::vector<platform::Parameter>&) {});
  int heard = 0;
  // Added without keeping a Subscription, so no local object ends the listening. A count of 0
  // afterwards is therefore the work of the reset.
  T::OnTrackedRawEvent().Add([&](const std::string&) { ++heard; });
  engine::Statics::ResetAll();
  EXPECT_FALSE(T::Emit());
  EXPECT_FALSE(T::EmitWithParams());
  T::RequestSystemEntry(Channel::Rewarded);
  EXPECT_EQ(heard, 0);
  // The sink from SetUp is gone as well. A test that resets the statics and still wants names has
  // to plug in a new one.
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(log.Contains("Event ad_sy_rw_rq")) << "no gate: every channel passes";
}

}  // namespace
}  // namespace tarn
