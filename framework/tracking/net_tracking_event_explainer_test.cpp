/*
 * Checks that tracking event names are read back with the right text, kind, channel, action and
 * scope. Hand-written names with their full explanation go through ExpectExplained, which compares
 * the whole result of Explain. The grammar test instead calls the sending methods of
 * NetTrackingSystem, catches the raw name each one raises and explains that, so builder and reader
 * are held to the same tokens. It runs on the engine fixture, as the sending side keeps static
 * state. The last tests pin the legend and the way Build treats missing texts.
 */
#include "framework/tracking/net_tracking_event_explainer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/text/strings.h"
#include "framework/tracking/net_tracking_system.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using E = NetTrackingEventExplainer;
using A = TrackingHistoryAction;
using S = TrackingHistoryScope;
using K = NetTrackingEventKind;

// One name with everything its explanation must say.
struct Expected {
  // Serves as input, as expected EventName and as trace label, so a blank name such as " \t " must
  // come back unchanged.
  std::string name;
  // The whole text, compared exactly, with the parts joined by " | ".
  std::string explanation;
  K kind;
  // Empty when neither a channel slot nor the prefix of an id names one, as in "ad_sy_rq_zz123".
  std::optional<Channel> channel;
  A action;
  S scope;
};

// The label expected for a kind, written out here so that the explainer is compared with something
// other than itself. Command has a Vietnamese label; a kind without a case here is expected to
// read "Unknown".
std::string LabelOf(K kind) {
  switch (kind) {
    case K::Command: return "Lệnh";
    case K::Callback: return "Callback";
    case K::Revenue: return "Revenue";
    default: return "Unknown";
  }
}

// Compares all seven fields. The checks are EXPECT, so one wrong field does not hide the next, and
// the trace says which row of the table failed.
void ExpectExplained(const Expected& x) {
  SCOPED_TRACE(x.name);
  const NetTrackingEventExplanation e = E::Explain(x.name);
  EXPECT_EQ(e.EventName, x.name);
  EXPECT_EQ(e.Explanation, x.explanation);
  EXPECT_EQ(e.Kind, x.kind);
  EXPECT_EQ(e.KindLabel, LabelOf(x.kind));
  EXPECT_EQ(e.Channel, x.channel);
  EXPECT_EQ(e.Action, x.action);
  EXPECT_EQ(e.Scope, x.scope);
}

// The explanation has its own fixed order, whatever the order in the name: in the first row
// "n_nready" stands before "main", yet the reason is read out after the target. In the row with
// "bnFb" the id is recognised without any digits.
TEST(NetTrackingEventExplainerTest, CommandNamesReadBackSlotBySlot) {
  // The scope follows the layer: "gr" expects Group, "ac" expects AdCore, and both "sy" and "atsy"
  // expect System.
  const std::vector<Expected> cases = {
      {"ad_gr_fa_rq_fa345pe_rt1_n_nready_main",
       "layer group request | channel ForceAd | id fa345pe | context retry 1 | target main | bị chặn bởi not ready",
       K::Command, Channel::ForceAd, A::Request, S::Group},
      {"ad_sy_fa_rq_garagExi_n_cfg",
       "layer system request | channel ForceAd | target garagExi | bị chặn bởi config disabled", K::Command,
       Channel::ForceAd, A::Request, S::System},
      {"ad_ac_fa_sh_fa0Ms_n_group", "layer adcore show | channel ForceAd | id fa0Ms | bị chặn bởi missing group",
       K::Command, Channel::ForceAd, A::Show, S::AdCore},
      // No channel slot: the channel comes from the id; "api" marks the SDK reached.
      {"ad_gr_rq_rw345pe_ini_api", "layer group request | channel Rewarded | id rw345pe | context init | đã chạm API",
       K::Command, Channel::Rewarded, A::Request, S::Group},
      {"ad_gr_sh_pu12ab_main_api", "layer group show | channel Popup | id pu12ab | target main | đã chạm API",
       K::Command, Channel::Popup, A::Show, S::Group},
      {"ad_atsy_bn_act_bnFb", "layer auto-show system activate | channel Banner | id bnFb", K::Command,
       Channel::Banner, A::Activate, S::System},
      {"ad_sy_mr_hid_mrDef", "layer system hide | channel Mrec | id mrDef", K::Command, Channel::Mrec, A::Hide,
       S::System},
      {"ad_sy_ao_rq_n_dis", "layer system request | channel AppLaunch | bị chặn bởi disabled", K::Command,
       Channel::AppLaunch, A::Request, S::System},
      // Unknown actions, unlisted reasons and error codes pass through as they are.
      {"ad_sy_cl_zz_n_pos", "layer system khác | channel Collap | bị chặn bởi pos", K::Command, Channel::Collap,
       A::Other, S::System},
      {"ad_gr_ar_rq_ar1x2y_hdr_n_ec42", "layer group request | channel AppResume | id ar1x2y | context hide reload | bị chặn bởi ec42",
       K::Command, Channel::AppResume, A::Request, S::Group},
      // "rt0" is not a retry context, so it is the target; "n" without a reason after it adds nothing.
      {"ad_gr_fa_rq_fa345pe_rt0_n", "layer group request | channel ForceAd | id fa345pe | target rt0", K::Command,
       Channel::ForceAd, A::Request, S::Group},
      // An id needs three characters and a channel prefix; otherwise the part is a target.
      {"ad_sy_rq_zz123", "layer system request | target zz123", K::Command, std::nullopt, A::Request, S::System},
      {"ad_sy_rq_fa_n", "layer system request | target fa", K::Command, std::nullopt, A::Request, S::System},
  };
  for (const Expected& x : cases) ExpectExplained(x);
}

// The word after the callback name decides how later parts are read: "ini" is a context after "rq"
// but a target after "sh". A closing "n" is the speed normal here, not the marker that stops a
// command. "ls" and "lf" expect the action Load, the other callbacks Event, even an unknown one
// such as "zzz". With no channel slot, the channel comes from the id, so "ot1234" gives none.
TEST(NetTrackingEventExplainerTest, CallbackNamesReadBackSlotBySlot) {
  const std::vector<Expected> cases = {
      {"ad_evt_ls_rq_rw345pe_ini_n", "callback load success | sau request | id rw345pe | context init | tốc độ normal",
       K::Callback, Channel::Rewarded, A::Load, S::Group},
      {"ad_evt_shf_sh_rw345pe_main_ec3_net1",
       "callback show failed | sau show | id rw345pe | target main | reason ec3 | mạng online", K::Callback,
       Channel::Rewarded, A::Event, S::Group},
      {"ad_evt_lf_rq_fa345pe_rt2_main_nready_net0_x",
       "callback load fail | sau request | id fa345pe | context retry 2 | target main | reason not ready | mạng offline | "
       "tốc độ extra slow",
       K::Callback, Channel::ForceAd, A::Load, S::Group},
      {"ad_evt_ls_rq_bn1234_sfr_rl", "callback load success | sau request | id bn1234 | context show-fail reload | tốc độ refresh reload",
       K::Callback, Channel::Banner, A::Load, S::Group},
      // After a show there is no context: the part is the target.
      {"ad_evt_dsp_sh_mr1234_ini", "callback displayed | sau show | id mr1234 | target ini", K::Callback,
       Channel::Mrec, A::Event, S::Group},
      {"ad_evt_clk_sh_cl99_main", "callback clicked | sau show | id cl99 | target main", K::Callback, Channel::Collap,
       A::Event, S::Group},
      {"ad_evt_zzz_sh_ot1234", "callback zzz | sau show | id ot1234", K::Callback, std::nullopt, A::Event, S::Group},
  };
  for (const Expected& x : cases) ExpectExplained(x);
}

// The revenue names do not follow the slot grammar, although "ad_impression" also starts with
// "ad". Empty and blank names share one fixed text, while EventName still holds the blanks.
TEST(NetTrackingEventExplainerTest, RevenueEmptyAndUnparsableNames) {
  const std::vector<Expected> cases = {
      {"ad_impression", "Revenue impression từ paid callback.", K::Revenue, std::nullopt, A::Revenue, S::Revenue},
      {"tarn_ad_impression", "Tarn revenue impression from paid callback.", K::Revenue, std::nullopt, A::Revenue,
       S::Revenue},
      {"", "(event rỗng)", K::Unknown, std::nullopt, A::Other, S::System},
      {" \t ", "(event rỗng)", K::Unknown, std::nullopt, A::Other, S::System},
  };
  for (const Expected& x : cases) ExpectExplained(x);

  // Anything else that is not "ad" and two more parts with "evt" or a layer second is its own text.
  for (const std::string name : {"ad", "ad_x", "ad_sy", "ad_sy_fa", "ad_zz_fa_rq_main", "ad_evt_ls_rq",
                                 "ad_evt_ls_xx_rw345pe", "garage_open", "AD_sy_fa_rq_main", "ad__sy_fa_rq"}) {
    // An explanation equal to the name marks a name that was not parsed; the grammar test below
    // relies on this. The list has names cut short ("ad_sy_fa" lacks an action, "ad_evt_ls_rq" an
    // id), a wrong action word ("xx"), upper case ("AD") and an empty part ("ad__sy").
    ExpectExplained({name, name, K::Unknown, std::nullopt, A::Other, S::System});
  }
}

// Every name the tracking grammar builds parses back as the kind of step that built it.
class NetTrackingEventExplainerGrammarTest : public testsupport::EngineTest {};

// Each row fires one sending method and states what its name must be explained as. The text itself
// is not compared, since the unit ids end in hashed letters and the tables above already pin the
// wording. A new sending method needs a row here to be covered.
TEST_F(NetTrackingEventExplainerGrammarTest, EveryNameTheGrammarMakesIsExplained) {
  using T = NetTrackingSystem;
  using G = GroupAdType;
  using R = TrackingReason;
  using C = GroupRequestContext;
  struct Row {
    // Must raise exactly one tracking event when called.
    std::function<void()> fire;
    K kind;
    // Group shows, activations, hides and all callbacks put no channel slot in the name, so there
    // this value has to be recovered from the prefix of the id. For the AppOpen group the prefix
    // "ao" reads as AppLaunch.
    std::optional<Channel> channel;
    A action;
    S scope;
  };
  // A group name and a unit id joined by "|". The id token is made from the second half; the name
  // can become the target of a request or load event when no hint is passed. The two sources below
  // have no name.
  const std::string fa = "fa_main|ca-app-pub-3940256099942544/1033173712";
  const std::string rw = "ca-app-pub-3940256099942544/5224354917";
  // Also serves the Mrec, Collap and Popup rows: the prefix of the id comes from the group type
  // passed along, not from this text.
  const std::string bn = "ca-app-pub-3940256099942544/6300978111";
  // The group rows capture the strings above by reference, so they must be fired while those are
  // in scope. The show-failed row asks for the network state, but either answer passes, as the
  // text is not compared.
  const std::vector<Row> rows = {
      {[] { T::RequestSystemEntry(Channel::Banner, "bnFb"); }, K::Command, Channel::Banner, A::Request, S::System},
      {[] { T::RequestSystemFail(Channel::AppLaunch, R::ConfigDisabled); }, K::Command, Channel::AppLaunch,
       A::Request, S::System},
      {[] { T::ShowSystemEntry(Channel::ForceAd, "fa0Ms"); }, K::Command, Channel::ForceAd, A::Show, S::System},
      {[] { T::ShowSystemFail(Channel::Rewarded, R::NotReady, "shop"); }, K::Command, Channel::Rewarded, A::Show,
       S::System},
      {[] { T::ActivateSystemEntry(Channel::Mrec); }, K::Command, Channel::Mrec, A::Activate, S::System},
      {[] { T::ActivateSystemFail(Channel::Popup, R::UpdatePositionRequired, "puSplash"); }, K::Command,
       Channel::Popup, A::Activate, S::System},
      {[] { T::HideSystemEntry(Channel::Collap); }, K::Command, Channel::Collap, A::Hide, S::System},
      {[] { T::AutoShowSystemEntry(Channel::Banner, "bnFb"); }, K::Command, Channel::Banner, A::Show, S::System},
      {[] { T::AutoShowSystemFail(Channel::AppResume, R::RemoteConfigPending); }, K::Command, Channel::AppResume,
       A::Show, S::System},
      {[] { T::RequestAdCoreResolveFail(Channel::Popup, R::GroupMissing, "puSplash"); }, K::Command, Channel::Popup,
       A::Request, S::AdCore},
      {[] { T::ShowAdCoreResolveFail(Channel::ForceAd, R::GroupMissing, "fa0Ms"); }, K::Command, Channel::ForceAd,
       A::Show, S::AdCore},
      {[] { T::ActivateAdCoreResolveFail(Channel::Banner, R::GroupMissing); }, K::Command, Channel::Banner,
       A::Activate, S::AdCore},
      {[] { T::HideAdCoreResolveFail(Channel::Mrec, R::GroupMissing); }, K::Command, Channel::Mrec, A::Hide,
       S::AdCore},
      {[&] { T::RequestGroupFail(G::ForceAd, fa, C::Retry, R::NotReady, Channel::ForceAd, "main", 1); }, K::Command,
       Channel::ForceAd, A::Request, S::Group},
      {[&] { T::RequestGroupReachedApi(G::Rewarded, rw, C::Init, Channel::Rewarded); }, K::Command,
       Channel::Rewarded, A::Request, S::Group},
      {[&] { T::ShowGroupFail(G::Rewarded, rw, "shop", R::NotReady, Channel::Rewarded); }, K::Command,
       Channel::Rewarded, A::Show, S::Group},
      {[&] { T::ShowGroupApi(G::ForceAd, fa, "fa0_ms", Channel::ForceAd); }, K::Command, Channel::ForceAd, A::Show,
       S::Group},
      {[&] { T::ActivateGroupFail(G::Banner, bn, "", R::NotReady, Channel::Banner); }, K::Command, Channel::Banner,
       A::Activate, S::Group},
      {[&] { T::ActivateGroupApi(G::Mrec, bn, "", Channel::Mrec); }, K::Command, Channel::Mrec, A::Activate,
       S::Group},
      {[&] { T::HideGroupFail(G::Collap, bn, "", R::NotShowing, Channel::Collap); }, K::Command, Channel::Collap,
       A::Hide, S::Group},
      {[&] { T::HideGroupApi(G::Popup, "pu_splash|" + bn, "pu_splash", Channel::Popup); }, K::Command,
       Channel::Popup, A::Hide, S::Group},
      {[&] { T::LoadGroupSuccess(G::AppOpen, rw, C::Init, 1200, Channel::AppLaunch); }, K::Callback,
       Channel::AppLaunch, A::Load, S::Group},
      {[&] { T::LoadGroupRefreshSuccess(G::Banner, bn, C::Idle, Channel::Banner); }, K::Callback, Channel::Banner,
       A::Load, S::Group},
      {[&] { T::LoadGroupFail(G::ForceAd, fa, C::Retry, 3, true, 9000, Channel::ForceAd, "main", 2); }, K::Callback,
       Channel::ForceAd, A::Load, S::Group},
      {[&] { T::LoadGroupFailNoSpeed(G::Mrec, bn, C::HideReload, 2, false, Channel::Mrec); }, K::Callback,
       Channel::Mrec, A::Load, S::Group},
      {[&] { T::TrackGroupImpression(G::Rewarded, rw, "shop", Channel::Rewarded); }, K::Callback, Channel::Rewarded,
       A::Event, S::Group},
      {[&] { T::TrackGroupDisplayed(G::ForceAd, fa, "fa0_ms", Channel::ForceAd); }, K::Callback, Channel::ForceAd,
       A::Event, S::Group},
      {[&] { T::TrackGroupClick(G::Banner, bn, "", Channel::Banner); }, K::Callback, Channel::Banner, A::Event,
       S::Group},
      {[&] { T::TrackGroupClosed(G::ForceAd, fa, "fa0_ms", Channel::ForceAd); }, K::Callback, Channel::ForceAd,
       A::Event, S::Group},
      {[&] { T::TrackGroupRewarded(G::Rewarded, rw, "shop", Channel::Rewarded); }, K::Callback, Channel::Rewarded,
       A::Event, S::Group},
      {[&] { T::TrackGroupShowFailed(G::Popup, "pu_splash|" + bn, "pu_splash", 7, Channel::Popup); }, K::Callback,
       Channel::Popup, A::Event, S::Group},
  };

  // Declared before the subscription and so destroyed after it, which keeps the reference captured
  // by the listener valid for as long as the subscription exists.
  std::vector<std::string> names;
  engine::Subscription heard =
      NetTrackingSystem::OnTrackedRawEvent().Subscribe([&](const std::string& name) { names.push_back(name); });
  for (const Row& row : rows) {
    // Without this the names of earlier rows would add up and the count below would fail from the
    // second row on.
    names.clear();
    row.fire();
    // ASSERT rather than EXPECT, because names[0] is read next. A channel gate that refused the
    // row would also end here, with a count of 0, since Fire returns before raising the event.
    ASSERT_EQ(names.size(), 1u);
    const NetTrackingEventExplanation e = E::Explain(names[0]);
    // Set only now, when both the name and its explanation are known, so a failing check below
    // shows the two together.
    SCOPED_TRACE(names[0] + " -> " + e.Explanation);
    EXPECT_EQ(e.Kind, row.kind);
    EXPECT_EQ(e.Channel, row.channel);
    EXPECT_EQ(e.Action, row.action);
    EXPECT_EQ(e.Scope, row.scope);
    // An unparsed name is explained by itself, so a differing text means that the name was
    // understood.
    EXPECT_NE(e.Explanation, names[0]);
  }
}

TEST(NetTrackingEventExplainerTest, TheLegendListsTheGrammarLineByLine) {
  const std::vector<std::string> lines = engine::text::Split(E::GetLegendText(), U'\n');
  // The count includes the blank line at index 3, which parts the two patterns from the list of
  // slots.
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "Grammar mới");
  EXPECT_EQ(lines[1], "command: ad_{layer}_{channel?}_{action}_{id?}_{context?}_{target?}_n_{reason?}_api");
  EXPECT_EQ(lines[2], "callback: ad_evt_{evtName}_{action}_{id}_{context?}_{target?}_{reason?}_{net?}_{speed?}");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[9], "target: pos hoặc groupName");
  EXPECT_EQ(lines[10], "n: marker báo flow bị ngắt");
  EXPECT_EQ(lines[12], "api: flow đã chạm API");
  // "rl" stands beside the four speeds because a refresh reload writes it into the same slot, in
  // place of a measured time.
  EXPECT_EQ(lines[14], "speed: f / n / s / x / rl");
}

// Missing and empty are different things for the label: a missing one becomes "Unknown", while an
// empty one stays empty, as the last check shows.
TEST(NetTrackingEventExplainerTest, MissingTextsReadEmptyAndAMissingLabelReadsUnknown) {
  EXPECT_EQ(E::NormalizeDisplayText(std::nullopt), "");
  EXPECT_EQ(E::NormalizeDisplayText("x"), "x");
  // The kind is Command, yet the label is expected to be "Unknown": Build does not derive one from
  // the other.
  const NetTrackingEventExplanation e =
      E::Build(std::nullopt, std::nullopt, K::Command, std::nullopt, Channel::Banner, A::Show, S::AdCore);
  EXPECT_EQ(e.EventName, "");
  EXPECT_EQ(e.Explanation, "");
  EXPECT_EQ(e.KindLabel, "Unknown");
  EXPECT_EQ(e.Kind, K::Command);
  EXPECT_EQ(e.Channel, Channel::Banner);
  EXPECT_EQ(E::Build("n", "x", K::Callback, "", std::nullopt, A::Load, S::Group).KindLabel, "");
}

}  // namespace
}  // namespace tarn
