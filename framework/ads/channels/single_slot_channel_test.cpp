/*
 * Runs the same tests over both one-slot view channels, MREC and collapsible banner, with a
 * SlotRow supplying the names, tokens and core calls that each expectation is built from. A test
 * builds the root, feeds it a document and starts mediation, then compares the flow log, the
 * tracked events and what the scripted group recorded. SlotTest covers the automatic and manual
 * start and the guards around a missing core; SlotOffTest crosses both formats with the documents
 * that leave a channel off. Steps only MREC has are chosen by type inside generic lambdas.
 */
#include "framework/ads/channels/single_slot_channel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "framework/ads/channels/single_slot_test_fixture.h"

namespace tarn::testing {
namespace {

using ::testing::Combine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Values;

// The format alone.
class SlotTest : public SingleSlotChannelTest, public ::testing::WithParamInterface<const SlotRow*> {
 protected:
  // The base keeps a reference to the row, which is sound because the parameters point to rows at
  // namespace scope that outlive every test.
  SlotTest() : SingleSlotChannelTest(*GetParam()) {}
};

// Supplies the last part of the test name, as in Formats/SlotTest.X/Mrec. gtest needs these
// suffixes to be unique and made of letters, digits and underscores.
std::string SlotName(const ::testing::TestParamInfo<const SlotRow*>& info) { return info.param->name; }

INSTANTIATE_TEST_SUITE_P(Formats, SlotTest, Values(&kMrecSlot, &kCollapSlot), SlotName);

TEST_P(SlotTest, TheReadinessEventStartsTheGroupAndManualInitIsThenRejected) {
  StartKeepingTrace(Doc(R"("isEnabled": true)"));
  EXPECT_TRUE(log.Contains(Line("Setup core=True enable=True")));
  EXPECT_TRUE(log.Contains(Line(std::string("Init Auto CallCore ") + row_.initCall)));
  EXPECT_EQ(group.initializeCalls, 1);
  // ElementsAre matches the whole list, so a second request event would fail here. For MREC the
  // one name is "ad_sy_mr_rq".
  EXPECT_THAT(TrackedOf(row_.token), ElementsAre(std::string("ad_sy_") + row_.token + "_rq"));

  // Dropping the events of the automatic start lets the IsEmpty below speak for the manual call
  // alone.
  tracked.clear();
  OnChannel([](auto& channel) { channel.InitManually(); });
  EXPECT_TRUE(log.Contains(Line("InitManually Rejected AutoInit=true")));
  EXPECT_THAT(tracked, IsEmpty());
  EXPECT_EQ(group.initializeCalls, 1);
}

TEST_P(SlotTest, WithoutAutoInitTheEventSkipsAndManualInitStartsTheGroup) {
  StartKeepingTrace(Doc(R"("isEnabled": true, "autoInit": false)"));
  EXPECT_TRUE(log.Contains(Line("Init Auto Skip AutoInit=false")));
  // The root also holds the other view channels, so the names are filtered by this format's token.
  EXPECT_THAT(TrackedOf(row_.token), IsEmpty());
  EXPECT_EQ(group.initializeCalls, 0);

  tracked.clear();
  OnChannel([](auto& channel) { channel.InitManually(); });
  EXPECT_TRUE(log.Contains(Line(std::string("InitManually CallCore ") + row_.initCall)));
  EXPECT_THAT(tracked, ElementsAre(std::string("ad_sy_") + row_.token + "_rq"));
  EXPECT_EQ(group.initializeCalls, 1);
}

TEST_P(SlotTest, BeforeSetupAndAfterTheCoreIsGoneEveryOperationIsGuarded) {
  CreateViewRoot();
  // With no Setup yet, the refusal is logged as a disabled channel, not as a missing core.
  EXPECT_FALSE(ShowStep());
  EXPECT_TRUE(log.Contains(Line(std::string(row_.showTitle) + " Blocked IsDisable=true")));
  OnChannel([&](auto& channel) {
    EXPECT_FALSE(channel.AbleToShow());
    EXPECT_EQ(channel.GetDebugGroup(), row_.noCoreDebug);
  });

  // With autoInit off the group is not started here, so the zero count at the end shows that
  // InitManually was blocked too.
  StartMediation(Doc(R"("isEnabled": true, "autoInit": false)"));
  core.reset();
  // Cleared after the core is destroyed, so the lines found below come from calls made without it.
  log.Clear();
  const std::string coreMissing = "core=null (channel not set up, or the ad core is gone)";
  OnChannel([](auto& channel) { channel.InitManually(); });
  EXPECT_FALSE(ShowStep());
  OnChannel([&](auto& channel) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(channel)>, MrecSystem>) {
      channel.UpdatePos(3);
      EXPECT_TRUE(log.Contains(Line("UpdatePos Blocked " + coreMissing)));
      EXPECT_EQ(channel.GetSize(), engine::Vector2());
    }
    channel.Hide();
    EXPECT_FALSE(channel.AbleToShow());
  });
  for (const std::string& title : {std::string("InitManually"), std::string(row_.showTitle), std::string("Hide"),
                                  std::string("AbleToShow")})
    EXPECT_TRUE(log.Contains(Line(title + " Blocked " + coreMissing))) << title;
  EXPECT_EQ(group.initializeCalls + group.hideCalls, 0);
  EXPECT_THAT(group.mrecPositions, IsEmpty());
  EXPECT_THAT(group.shownPositions, IsEmpty());
  EXPECT_THAT(group.activatedPositions, IsEmpty());
}

// A document that leaves the channel off, and the line the readiness event writes for it.
struct OffRow {
  const char* name;
  const char* fields;  // nullptr: no document
  const char* initLine;
};

// The second row is both off and without auto start, and expects the Skip line: the autoInit test
// comes before the disabled test.
const OffRow kOffRows[] = {
    {"SwitchedOff", R"("isEnabled": false)", "Init Auto Blocked IsDisable=true"},
    {"SwitchedOffWithoutAutoInit", R"("isEnabled": false, "autoInit": false)", "Init Auto Skip AutoInit=false"},
    {"NoDocument", nullptr, "Init Auto Blocked IsDisable=true"},
};
// gtest finds this by argument-dependent lookup and prints the row's name when a test fails.
void PrintTo(const OffRow& row, std::ostream* os) { *os << row.name; }

// Every format with every document that leaves it off.
class SlotOffTest : public SingleSlotChannelTest,
                    public ::testing::WithParamInterface<std::tuple<const SlotRow*, OffRow>> {
 protected:
  SlotOffTest() : SingleSlotChannelTest(*std::get<0>(GetParam())) {}
};

TEST_P(SlotOffTest, ADisabledChannelRefusesEverythingButHide) {
  const OffRow& off = std::get<1>(GetParam());
  StartKeepingTrace(Doc(off.fields));
  EXPECT_TRUE(log.Contains(Line(off.initLine)));
  EXPECT_EQ(group.initializeCalls, 0);

  // From here the list should hold just three events: the show attempt, its "_n_cfg" refusal and
  // the hide.
  tracked.clear();
  EXPECT_FALSE(ShowStep());
  EXPECT_TRUE(log.Contains(Line(std::string(row_.showTitle) + " Blocked IsDisable=true")));
  OnChannel([&](auto& channel) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(channel)>, MrecSystem>) {
      channel.UpdatePos(6);
      // Both UpdatePos overloads are called, since each has to refuse by itself.
      channel.UpdatePos(root, nullptr);
      EXPECT_TRUE(log.Contains(Line("UpdatePos Blocked IsDisable=true")));
    }
    EXPECT_FALSE(channel.AbleToShow()) << "loaded, but the channel is off";
    channel.Hide();
  });
  EXPECT_THAT(group.shownPositions, IsEmpty());
  EXPECT_THAT(group.activatedPositions, IsEmpty());
  EXPECT_THAT(group.mrecPositions, IsEmpty());
  EXPECT_EQ(group.hideCalls, 1);
  EXPECT_TRUE(log.Contains(Line(std::string("Hide CallCore ") + row_.hideCall)));
  // The position calls send nothing.
  EXPECT_THAT(tracked, ElementsAre(row_.showEvent, std::string(row_.showEvent) + "_n_cfg", row_.hideEvent));
}

// Two formats times three documents give six runs per test, named like Mrec_SwitchedOff.
INSTANTIATE_TEST_SUITE_P(Documents, SlotOffTest,
                         Combine(Values(&kMrecSlot, &kCollapSlot), ::testing::ValuesIn(kOffRows)),
                         [](const ::testing::TestParamInfo<SlotOffTest::ParamType>& info) {
                           return std::string(std::get<0>(info.param)->name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace tarn::testing
