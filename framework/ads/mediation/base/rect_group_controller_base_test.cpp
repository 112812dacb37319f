/*
 * Drives the view group controller through a fake back-end and checks what each call does, in what
 * order, and what it logs and tracks. The fake's SDK calls and the view events raised on
 * NetEventSystem go into one shared journal, so a single ElementsAre can assert the order between
 * the two sides. Ad results come only from a test calling the On...Event handlers itself. Most
 * tests bring a group into a state, call Clear() to drop the records of that set-up, perform one
 * action, then compare the journal, log lines, tracked names and state flags.
 */
#include "framework/ads/mediation/base/rect_group_controller_base.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/format.h"
#include "engine/text/numbers.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/tracking/net_tracking_system.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using NTS = NetTrackingSystem;

// "_n_<reason token>", the refusal part of a tracked event name.
std::string Refused(TrackingReason reason) { return "_n_" + std::string(NTS::ReasonToken(reason)); }

// Counts lines, not occurrences: a line holding the fragment twice adds one. The fragment is
// matched as a plain substring, so a longer line that starts the same way is counted too.
int CountContaining(const std::vector<std::string>& lines, std::string_view fragment) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find(fragment) != std::string::npos;
  }));
}

// A back-end whose SDK half writes each call into the shared journal ("api:Show", ...).
class FakeRectBackend final : public Rect_GroupControllerBase<InfoBase> {
 public:
  // The journal is held by reference and must outlive every SDK call made on this object. The
  // group name and id are moved into the base, while the mediation tag is fixed to "fake_sdk",
  // which the debug text prints.
  FakeRectBackend(std::vector<std::string>& journal, std::string id, std::string adtype, std::string group)
      : Rect_GroupControllerBase<InfoBase>(InfoBase(std::move(id)), std::move(adtype), std::move(group), "fake_sdk"),
        journal_(journal) {}

  // Script.
  bool throwOnDestroy = false;
  // Read at each check, so a test can show the view first and turn refusals on afterwards.
  bool refuseShow = false;

  const RectMetric& MetricRecord() const { return metric; }

 protected:
  void MediationSetup() override { journal_.push_back("api:Setup"); }
  // Only records the request. No load or failure follows by itself; a test delivers one through
  // OnAdLoadedEvent or OnAdLoadFailedEvent.
  void API_RequestAd() override { journal_.push_back("api:RequestAd"); }
  void API_Show() override { journal_.push_back("api:Show"); }
  void API_Hide() override { journal_.push_back("api:Hide"); }
  // The entry is written before the throw, so a failed destroy still appears in the journal as an
  // attempt.
  void API_DestroyAd() override {
    journal_.push_back("api:Destroy");
    if (throwOnDestroy) throw std::runtime_error("view already released");
  }
  // On a pass the out-parameters stay as the caller handed them in. On a refusal the detail
  // surfaces twice: "Show skipped. position not set" in the message and "detail=position not set"
  // in the guard line.
  bool TryValidateShowBeforeApi(std::string_view, bool, TrackingReason& reason, std::string& detail) override {
    if (!refuseShow) return true;
    reason = TrackingReason::UpdatePositionRequired;
    detail = "position not set";
    return false;
  }

 private:
  std::vector<std::string>& journal_;
};

// One view group over the fake back-end; the journal holds its SDK calls and view events in order.
class RectGroupTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    subs.push_back(NTS::OnTrackedRawEvent().Subscribe([this](const std::string& name) { tracked.push_back(name); }));
    // Builds a handler for events that carry just an AdInfo. The name is captured by value because
    // the parameter is gone by the time an event fires.
    const auto note = [this](std::string what) {
      return [this, what](const AdInfo& info) {
        journal.push_back(what);
        infos.push_back(info);
      };
    };
    subs.push_back(NetEventSystem::OnRectRequest().Subscribe(note("request")));
    subs.push_back(NetEventSystem::OnRectLoaded().Subscribe(note("loaded")));
    // The code and message become part of the entry, for example "loadFailed:3:No fill". The
    // AdInfo is not kept, so infos has no record for a failure.
    subs.push_back(NetEventSystem::OnRectLoadFailed().Subscribe(
        [this](const AdInfo&, std::int32_t code, const std::string& message) {
          journal.push_back("loadFailed:" + std::to_string(code) + ":" + message);
        }));
    // The flag is folded into the entry's name, so a journal check also tells an empty activation
    // from a filled one.
    subs.push_back(NetEventSystem::OnRectViewActivated().Subscribe([this](const AdInfo& info, bool hasAd) {
      journal.push_back(hasAd ? "activated:hasAd" : "activated:empty");
      infos.push_back(info);
    }));
    subs.push_back(NetEventSystem::OnRectDisplayed().Subscribe(note("displayed")));
    subs.push_back(NetEventSystem::OnRectHidden().Subscribe(note("hidden")));
  }

  // Replaces the fixture's group: the new one is built first, then the old one is destroyed, so a
  // reference from an earlier Make() must not be used afterwards. The group name stays "mrec_main"
  // for every ad type, which is why Banner tests also look for it in the log.
  FakeRectBackend& Make(std::string adtype = "Mrec", std::string id = "unit-mrec-1") {
    group = std::make_unique<FakeRectBackend>(journal, std::move(id), std::move(adtype), "mrec_main");
    return *group;
  }
  // Initialised (its one request made), with the records emptied.
  FakeRectBackend& MakeInitialized(std::string adtype = "Mrec") {
    Make(std::move(adtype)).Initialize();
    Clear();
    return *group;
  }
  // Empties the records only. The group keeps its state and metric, and the subscriptions keep
  // recording.
  void Clear() {
    journal.clear();
    infos.clear();
    tracked.clear();
    log.Clear();
  }
  int CountTracked(std::string_view fragment) const { return CountContaining(tracked, fragment); }
  int CountLines(std::string_view fragment) const { return CountContaining(log.Messages(), fragment); }

  std::unique_ptr<FakeRectBackend> group;
  std::vector<std::string> journal;
  std::vector<AdInfo> infos;
  std::vector<std::string> tracked;
  // Declared last, so destroyed first: the handlers capture this fixture and write to the vectors
  // above.
  std::vector<engine::Subscription> subs;
};

// ---- Activating before the first ad ----

TEST_F(RectGroupTest, AViewActivatedBeforeItsAdIsShownEmptyAndItsFirstLoadOnlyReportsTheLoad) {
  FakeRectBackend& g = MakeInitialized();
  // An empty position resolves to the default of the ad type, "mrDef" for "Mrec", and that
  // resolved value is what gets stored.
  EXPECT_TRUE(g.ActivateView(""));
  EXPECT_THAT(journal, ElementsAre("api:Show", "activated:empty")) << "no displayed event without an ad";
  EXPECT_TRUE(g.IsShowing());
  EXPECT_FALSE(g.IsLoaded());
  EXPECT_EQ(g.LastTrackingPos(), "mrDef");
  EXPECT_EQ(CountLines("Call mrec_main API_Show() activate hasAd=False"), 1);

  // Showing asks for a loaded ad, even while the empty view is up.
  Clear();
  // The group is both unloaded and showing here. The expected reason is NotReady, which fixes the
  // order of the checks: loaded is tested before already showing.
  g.Show("");
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_EQ(CountLines("Show fail. Never loaded success"), 1);
  EXPECT_EQ(CountLines("Guard mrec_main loaded=false"), 1);
  EXPECT_EQ(CountTracked(Refused(TrackingReason::NotReady)), 1) << ::testing::PrintToString(tracked);

  Clear();
  g.OnAdLoadedEvent("response", "meta");
  // The view is already up, yet the arriving ad raises no displayed event and makes no second
  // API_Show call.
  EXPECT_THAT(journal, ElementsAre("loaded"));
  EXPECT_TRUE(g.IsShowing());
  EXPECT_TRUE(g.IsLoaded());

  // Hiding names the stored position and raises the event before the SDK is told.
  Clear();
  g.Hide();
  EXPECT_THAT(journal, ElementsAre("hidden", "api:Hide"));
  EXPECT_EQ(CountTracked("mrDef"), 1) << ::testing::PrintToString(tracked);
  // Only the hidden event's record is left, since Clear() ran just before. The journal check above
  // guarantees the list is not empty, without which this loop would pass without testing anything.
  for (const AdInfo& info : infos) EXPECT_EQ(info.pos, "") << "positions appear only in tracking";
}

TEST_F(RectGroupTest, ActivatingAGroupThatWasNeverInitialisedIsRefused) {
  FakeRectBackend& g = Make("Banner");
  EXPECT_FALSE(g.ActivateView(""));
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_FALSE(g.IsShowing());
  EXPECT_EQ(CountLines("Activate skipped. Group is not initialized yet"), 1);
  EXPECT_EQ(CountLines("Guard mrec_main isInit=false"), 1);
  EXPECT_EQ(CountTracked(Refused(TrackingReason::NotReady)), 1);
  // The position is stored even though the activation was refused; "bnDef" is the default for
  // "Banner".
  EXPECT_EQ(g.LastTrackingPos(), "bnDef");

  // An empty unit id leaves the group uninitialised for good.
  FakeRectBackend& empty = Make("Mrec", "");
  empty.Initialize();
  EXPECT_THAT(journal, IsEmpty()) << "neither set-up nor request";
  EXPECT_FALSE(empty.ActivateView("mr_home"));
  // Both calls are refused but just one names the missing id. Initialize reports it, while
  // ActivateView fails because the group is not initialised.
  EXPECT_EQ(CountTracked(Refused(TrackingReason::MissingAdUnitId)), 1);
}

// ---- Refused shows ----

struct RefusalCase {
  // Also becomes the suffix of the generated test's name, so it must be unique and hold only
  // letters, digits or underscores.
  const char* name;
  bool activateFlow;  // ActivateView, else Show
  bool loadedFirst;
  // Reached through Show(), which needs an ad, so a case setting this must set loadedFirst as
  // well.
  bool showingFirst;
  bool validationRefuses;
  const char* message;
  const char* guard;
  TrackingReason reason;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on failure instead
// of the struct's raw bytes. It has to stay in the namespace of RefusalCase.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RectGroupRefusalTest : public RectGroupTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RectGroupRefusalTest, ARefusedShowLeavesTheViewAloneAndSaysWhy) {
  const RefusalCase& c = GetParam();
  FakeRectBackend& g = MakeInitialized();
  if (c.loadedFirst) g.OnAdLoadedEvent("response", "meta");
  if (c.showingFirst) g.Show("mr_home");
  // Set after the preparing Show(), so the refusal can hit only the call under test.
  g.refuseShow = c.validationRefuses;
  // Some cases start with the view up, so the flag is compared with its earlier value rather than
  // with false.
  const bool wasShowing = g.IsShowing();
  Clear();
  bool result = true;
  if (c.activateFlow) {
    result = g.ActivateView("mr_result");
  } else {
    g.Show("mr_result");
  }
  // Show() returns nothing, so result stays true in that flow and the activateFlow term makes the
  // check pass. It has force only for ActivateView, which must return false.
  EXPECT_FALSE(result && c.activateFlow);
  EXPECT_THAT(journal, IsEmpty()) << "no SDK call and no event";
  EXPECT_EQ(g.IsShowing(), wasShowing);
  EXPECT_EQ(CountLines(std::string("Message mrec_main ") + c.message), 1) << ::testing::PrintToString(log.Messages());
  EXPECT_EQ(CountLines(std::string("Guard mrec_main ") + c.guard), 1) << ::testing::PrintToString(log.Messages());
  EXPECT_EQ(CountTracked(Refused(c.reason)), 1) << ::testing::PrintToString(tracked);
  // The tracked name carries the flow: "_act_" for an activation, "_sh_" for a plain show.
  EXPECT_EQ(CountTracked(c.activateFlow ? "_act_" : "_sh_"), 1) << ::testing::PrintToString(tracked);
}

// The case where Show fails the back-end's check loads an ad first, because an unloaded Show has
// its own refusal. The matching activation case needs none, as a view may be activated empty.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RectGroupRefusalTest,
    ::testing::Values(
        RefusalCase{"ShowNeverLoaded", false, false, false, false, "Show fail. Never loaded success", "loaded=false",
                    TrackingReason::NotReady},
        RefusalCase{"ShowWhileShowing", false, true, true, false, "Show skipped. Already showing",
                    "already_showing=true", TrackingReason::AlreadyShowing},
        RefusalCase{"ActivateWhileShowing", true, true, true, false, "Activate skipped. Already showing",
                    "already_showing=true", TrackingReason::AlreadyShowing},
        RefusalCase{"ShowFailsTheBackEndsCheck", false, true, false, true, "Show skipped. position not set",
                    "show_validation_fail=true reason=UpdatePositionRequired detail=position not set",
                    TrackingReason::UpdatePositionRequired},
        RefusalCase{"ActivateFailsTheBackEndsCheck", true, false, false, true, "Activate skipped. position not set",
                    "show_validation_fail=true reason=UpdatePositionRequired detail=position not set",
                    TrackingReason::UpdatePositionRequired}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(RectGroupTest, ShowingALoadedViewRaisesDisplayedButNotActivated) {
  FakeRectBackend& g = MakeInitialized();
  g.OnAdLoadedEvent("response", "meta");
  Clear();
  g.Show("mr_home");
  EXPECT_THAT(journal, ElementsAre("api:Show", "displayed"));
  EXPECT_EQ(CountLines("Call mrec_main API_Show()"), 1);
  Clear();
  g.Hide();
  EXPECT_THAT(journal, ElementsAre("hidden", "api:Hide"));
  Clear();
  // No new load happened since the hide, yet the activation reports hasAd: hiding keeps the loaded
  // state. With an ad present, activated is raised first and displayed second.
  EXPECT_TRUE(g.ActivateView("mr_home"));
  EXPECT_THAT(journal, ElementsAre("api:Show", "activated:hasAd", "displayed"));
}

// ---- Hiding ----

TEST_F(RectGroupTest, HidingAViewThatIsNotShowingNeverReachesTheSdk) {
  FakeRectBackend& g = MakeInitialized("Banner");
  // With an ad loaded, the refusal below can come only from the view not showing.
  g.OnAdLoadedEvent("response", "meta");
  Clear();
  g.Hide();
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_EQ(CountLines("Message mrec_main Hide skipped. Ad is not showing"), 1);
  EXPECT_EQ(CountLines("Guard mrec_main showing=false"), 1);
  EXPECT_EQ(CountTracked(Refused(TrackingReason::NotShowing)), 1) << ::testing::PrintToString(tracked);
  // Nothing was shown or activated yet, so no position is stored and the tracking falls back to
  // the default.
  EXPECT_EQ(CountTracked("bnDef"), 1) << "the kind's default position: " << ::testing::PrintToString(tracked);

  // A second hide after a real one is refused the same way.
  g.Show("bn_home");
  g.Hide();
  Clear();
  g.Hide();
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_EQ(CountTracked(Refused(TrackingReason::NotShowing)), 1);
}

// ---- Rebuilding ----

TEST_F(RectGroupTest, RebuildIsRefusedWhileShowingAndOtherwiseStartsAfresh) {
  FakeRectBackend& g = MakeInitialized();
  g.OnAdLoadedEvent("response", "meta");
  // A failure after a successful load counts as a refresh failure and leaves the group loaded, so
  // the Show() that follows still succeeds.
  g.OnAdLoadFailedEvent(3, "No fill");
  g.Show("mr_home");
  Clear();
  EXPECT_FALSE(g.Rebuild());
  EXPECT_THAT(journal, IsEmpty()) << "the shown view is not destroyed";
  EXPECT_EQ(CountLines("Message mrec_main Rebuild skipped. Ad is currently showing"), 1);
  EXPECT_EQ(CountLines("Guard mrec_main rebuild_blocked=showing"), 1);
  EXPECT_TRUE(g.IsShowing());
  EXPECT_TRUE(g.IsLoaded());
  EXPECT_EQ(g.MetricRecord().loadedCountTotal, 1);
  EXPECT_EQ(g.MetricRecord().refreshFailCount, 1);

  // An activated view without its ad counts as showing too.
  FakeRectBackend empty(journal, "unit-mrec-2", "Mrec", "mrec_other");
  // This second group writes to the same journal; its name "mrec_other" is what separates its log
  // lines from those of g.
  empty.Initialize();
  ASSERT_TRUE(empty.ActivateView(""));
  Clear();
  EXPECT_FALSE(empty.Rebuild());
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_EQ(CountLines("Guard mrec_other rebuild_blocked=showing"), 1);

  g.Hide();
  Clear();
  EXPECT_TRUE(g.Rebuild());
  // The old view is destroyed before set-up runs again, and the request event is raised only after
  // the SDK has been asked.
  EXPECT_THAT(journal, ElementsAre("api:Destroy", "api:Setup", "api:RequestAd", "request"));
  EXPECT_TRUE(g.IsInit());
  EXPECT_FALSE(g.IsLoaded());
  EXPECT_FALSE(g.IsShowing());
  EXPECT_EQ(g.LastTrackingPos(), "");
  // One and not two: the metric is cleared before the new request is counted.
  EXPECT_EQ(g.MetricRecord().requestCount, 1);
  EXPECT_EQ(g.MetricRecord().loadedCountTotal, 0);
  EXPECT_EQ(g.MetricRecord().refreshFailCount, 0);
}

TEST_F(RectGroupTest, ADestroyTheSdkRefusesKeepsTheGroupAsItWas) {
  FakeRectBackend& g = MakeInitialized();
  g.OnAdLoadedEvent("response", "meta");
  g.throwOnDestroy = true;
  Clear();
  EXPECT_FALSE(g.Rebuild());
  // The exception ends the rebuild before set-up or a request, and Rebuild() turns it into false.
  // State and metric are cleared only after a successful destroy, so the checks below still find
  // the group loaded.
  EXPECT_THAT(journal, ElementsAre("api:Destroy"));
  EXPECT_EQ(CountLines("Message mrec_main Rebuild destroy failed. view already released"), 1);
  EXPECT_EQ(CountLines("Guard mrec_main rebuild_destroy_fail=view already released"), 1);
  EXPECT_TRUE(g.IsInit());
  EXPECT_TRUE(g.IsLoaded());
  EXPECT_EQ(g.MetricRecord().loadedCountTotal, 1);
}

// ---- Debug text ----

TEST_F(RectGroupTest, TheDebugTextListsIdentityStateMetricTimingRevenueAndTheLastSnapshot) {
  FakeRectBackend& fresh = Make("Mrec", "");
  // Compares the whole text, so a changed label, order or line break fails here. Before a request
  // the first load times read -1, while the two other durations read 0. The last line has no line
  // break, which lets a back-end append its own.
  EXPECT_EQ(fresh.GetDebugInfo(),
            "=== Rect Group Debug ===\n"
            "-- Identity --\n"
            "GroupName: mrec_main\n"
            "Format: Mrec\n"
            "Mediation: fake_sdk\n"
            "AdUnitId: (empty)\n"
            "\n"
            "-- State --\n"
            "IsInit: False | IsLoaded: False | IsShowing: False | DisablePostInitReload: False\n"
            "\n"
            "-- Metric --\n"
            "requestCount: 0 | loadedCountTotal: 0 | loadFailedCountTotal: 0\n"
            "initialFailCount: 0 | refreshLoadedCount: 0 | refreshFailCount: 0\n"
            "clickCount: 0\n"
            "\n"
            "-- Timing --\n"
            "firstRequestTime: (none)\n"
            "firstResultLoadTimeMs: -1\n"
            "firstSuccessLoadTimeMs: -1\n"
            "lastResultDeltaMs: 0\n"
            "currentResultLoadTimeMs: 0\n"
            "\n"
            "-- Revenue --\n"
            "impressionCount: 0 | totalRevenue: 0\n"
            "lastRevenue: 0 | lastCurrencyCode: \n"
            "\n"
            "-- Last Snapshot --\n"
            "lastResultIsSuccess: False\n"
            "lastAdSource: \n"
            "lastLoadedInfo: \n"
            "lastLoadedError: ");

  // Moves the clock on before the request, so firstRequestTime is above zero and prints as a
  // number rather than "(none)".
  RunFor(1.25);
  FakeRectBackend& g = MakeInitialized();
  RunFor(0.5);
  // The first result is a failure and counts as initialFailCount. The load after it raises
  // loadedCountTotal but not refreshLoadedCount, since it is the first success.
  g.OnAdLoadFailedEvent(3, "No fill");
  RunFor(0.25);
  g.OnAdLoadedEvent("resp-1", "meta");
  g.Show("mr_home");
  g.OnAdClickedEvent("");
  g.OnAdRevenuePaidEvent(0.00125, "EUR", "meta");
  // The total becomes 0.00125 + 0.5 = 0.50125 over two impressions. The empty source leaves
  // lastAdSource at "meta".
  g.OnAdRevenuePaidEvent(0.5, "EUR", "");
  const RectMetric& m = g.MetricRecord();
  ASSERT_GT(m.firstRequestTime, 0.f);
  ASSERT_GT(m.firstSuccessLoadTimeMs, m.firstResultLoadTimeMs);
  // Times are formatted from the metric itself because the simulated run does not land on exact
  // milliseconds; their size is checked separately below. lastLoadedError is empty again although
  // "No fill" came earlier, as the later success cleared it.
  EXPECT_EQ(g.GetDebugInfo(),
            "=== Rect Group Debug ===\n"
            "-- Identity --\n"
            "GroupName: mrec_main\n"
            "Format: Mrec\n"
            "Mediation: fake_sdk\n"
            "AdUnitId: unit-mrec-1\n"
            "\n"
            "-- State --\n"
            "IsInit: True | IsLoaded: True | IsShowing: True | DisablePostInitReload: False\n"
            "\n"
            "-- Metric --\n"
            "requestCount: 1 | loadedCountTotal: 1 | loadFailedCountTotal: 1\n"
            "initialFailCount: 1 | refreshLoadedCount: 0 | refreshFailCount: 0\n"
            "clickCount: 1\n"
            "\n"
            "-- Timing --\n"
            "firstRequestTime: " +
                engine::text::ToString(m.firstRequestTime, "0.000") + "\n" +
                engine::text::Format("firstResultLoadTimeMs: {0}\n", m.firstResultLoadTimeMs) +
                engine::text::Format("firstSuccessLoadTimeMs: {0}\n", m.firstSuccessLoadTimeMs) +
                engine::text::Format("lastResultDeltaMs: {0}\n", m.lastResultDeltaMs) +
                engine::text::Format("currentResultLoadTimeMs: {0}\n", m.lastResultDeltaMs) +
                "\n"
                "-- Revenue --\n"
                "impressionCount: 2 | totalRevenue: 0.50125\n"
                "lastRevenue: 0.5 | lastCurrencyCode: EUR\n"
                "\n"
                "-- Last Snapshot --\n"
                "lastResultIsSuccess: True\n"
                "lastAdSource: meta\n"
                "lastLoadedInfo: resp-1\n"
                "lastLoadedError: ");
  EXPECT_NEAR(m.firstResultLoadTimeMs, 500, 40);
  // Measured from the request, not from the failure before it: 500 ms + 250 ms = 750 ms. The 40 ms
  // margin absorbs the stepping of the clock.
  EXPECT_NEAR(m.firstSuccessLoadTimeMs, 750, 40);
  EXPECT_NEAR(m.firstRequestTime, 1.25, 0.05);
}

}  // namespace
}  // namespace tarn
