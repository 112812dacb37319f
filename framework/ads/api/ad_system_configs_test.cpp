/*
 * Checks how the ad configuration document is read from JSON text and written back. The cases keep
 * three kinds of input apart. An object fills missing keys with defaults and always yields its
 * lists and break record, a missing or empty text leaves those null, and text whose root is not an
 * object raises. One case also compares the written text character by character, so key order and
 * number format are fixed by it too.
 */
#include "framework/ads/api/ad_system_configs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/json/json_utility.h"

namespace tarn {
namespace {

TEST(AdSystemConfigsTest, AnEmptyObjectGivesEveryDefaultWithEmptyListsPresent) {
  const AdSystemConfigs doc = AdSystemConfigs::Parse("{}");
  EXPECT_EQ(doc.SelectedAdCoreName(), "");
  EXPECT_FALSE(doc.AlwaysTrackRevenue());
  EXPECT_FALSE(doc.TrackTarnAdImpression());
  // The channels have differing types, so their addresses are gathered as base pointers to check
  // the shared flags in one loop. The pointers stay valid because doc outlives the vector.
  const std::vector<const BaseChannelConfig*> channels = {
      &doc.AppLaunchChannel(), &doc.AppResumeChannel(), &doc.ForceAdChannel(), &doc.RewardedChannel(),
      &doc.BannerChannel(),    &doc.MrecChannel(),      &doc.PopupChannel(),   &doc.CollapChannel()};
  for (const BaseChannelConfig* channel : channels) {
    EXPECT_FALSE(channel->IsEnabled());
    // The two shared flags have opposite defaults, so a reader that merely zero-filled missing
    // keys would fail here.
    EXPECT_TRUE(channel->TrackChannel());
  }
  EXPECT_TRUE(doc.AppLaunchChannel().AutoInit());
  EXPECT_TRUE(doc.AppResumeChannel().AutoInit());
  EXPECT_TRUE(doc.RewardedChannel().AutoInit());
  EXPECT_TRUE(doc.MrecChannel().AutoInit());
  EXPECT_TRUE(doc.CollapChannel().AutoInit());
  EXPECT_TRUE(doc.BannerChannel().FullBottom().AutoInit());
  EXPECT_FALSE(doc.BannerChannel().BottomRight().IsEnabled());
  EXPECT_FALSE(doc.BannerChannel().TopLeft().AutoShowOnLoad());
  // ASSERT stops the test on null, since the next line dereferences the pointer.
  ASSERT_NE(doc.ForceAdChannel().PositionConfigs(), nullptr);
  EXPECT_TRUE(doc.ForceAdChannel().PositionConfigs()->empty());
  ASSERT_NE(doc.ForceAdChannel().BreakAdConfig(), nullptr);
  EXPECT_FALSE(doc.ForceAdChannel().BreakAdConfig()->IsEnabled());
  EXPECT_TRUE(doc.ForceAdChannel().BreakAdConfig()->TrackChannel());
  ASSERT_NE(doc.PopupChannel().PositionConfigs(), nullptr);
  EXPECT_TRUE(doc.PopupChannel().PositionConfigs()->empty());
}

TEST(AdSystemConfigsTest, ADocumentWithoutTextLacksItsListsAndBreakRecord) {
  // Both ways of having no text must give the same result. The array behind the braced list lives
  // for the whole loop, so binding doc by reference is enough.
  for (const AdSystemConfigs& doc : {AdSystemConfigs::CreateWithoutDocument(), AdSystemConfigs::Parse("")}) {
    EXPECT_EQ(doc.ForceAdChannel().PositionConfigs(), nullptr);
    EXPECT_EQ(doc.ForceAdChannel().BreakAdConfig(), nullptr);
    EXPECT_EQ(doc.PopupChannel().PositionConfigs(), nullptr);
    EXPECT_FALSE(doc.ForceAdChannel().IsEnabled());
    // Only the lists and the break record go missing without text; plain flags still take their
    // defaults, including the true ones.
    EXPECT_TRUE(doc.RewardedChannel().AutoInit());
  }
}

TEST(AdSystemConfigsTest, LeftOutKeysKeepTheirDefaultsAndUnknownKeysAreIgnored) {
  // Naming one key of a record must not reset its siblings: autoInit and trackChannel stay true
  // although only isEnabled is given.
  const AdSystemConfigs rewardedOnly = AdSystemConfigs::Parse(R"({"rewardedChannel":{"isEnabled":true}})");
  EXPECT_TRUE(rewardedOnly.RewardedChannel().IsEnabled());
  EXPECT_TRUE(rewardedOnly.RewardedChannel().AutoInit());
  EXPECT_TRUE(rewardedOnly.RewardedChannel().TrackChannel());
  EXPECT_FALSE(rewardedOnly.ForceAdChannel().IsEnabled());

  // One document mixes an unknown key inside a channel, an unknown key at the root, a position
  // with only a name and a single banner slot, to show that none of them disturbs its neighbours.
  const AdSystemConfigs entry =
      AdSystemConfigs::Parse(R"({"forceAdChannel":{"isEnabledd":true,"positionConfigs":[{"positionName":"fa0_ms"}],)"
                             R"("breakAdConfig":{"positionName":"fa10_gea","notificationLeadTimeSeconds":5}},)"
                             R"("popupChannel":{"positionConfigs":[{"positionName":"pu_splash","isEnabled":true}]},)"
                             R"("bannerChannel":{"fullTop":{"isEnabled":true}},"misspelled":1})");
  EXPECT_FALSE(entry.ForceAdChannel().IsEnabled());  // "isEnabledd" is not a key of the record
  ASSERT_EQ(entry.ForceAdChannel().PositionConfigs()->size(), 1u);
  const ForceAdPositionConfig& fa0 = entry.ForceAdChannel().PositionConfigs()->at(0);
  EXPECT_EQ(fa0.PositionName(), "fa0_ms");
  EXPECT_FALSE(fa0.CanShow());
  // Position records start with autoInit false, unlike the channels and banner slots, where a
  // left-out autoInit reads as true.
  EXPECT_FALSE(fa0.AutoInit());
  EXPECT_EQ(fa0.CappingTime(), 0.f);
  EXPECT_EQ(entry.ForceAdChannel().BreakAdConfig()->PositionName(), "fa10_gea");
  EXPECT_EQ(entry.ForceAdChannel().BreakAdConfig()->NotificationLeadTimeSeconds(), 5);
  const PopupPositionConfig& pu = entry.PopupChannel().PositionConfigs()->at(0);
  EXPECT_TRUE(pu.IsEnabled());
  EXPECT_FALSE(pu.AutoInit());
  EXPECT_TRUE(entry.BannerChannel().FullTop().IsEnabled());
  EXPECT_TRUE(entry.BannerChannel().FullTop().AutoInit());
}

TEST(AdSystemConfigsTest, AWrittenDefaultDocumentReadsBackWithItsListsEmpty) {
  // The source document has null lists and a null break record, yet they are written as [] and as
  // a full default record.
  const std::string text = AdSystemConfigs::CreateWithoutDocument().ToJson();
  // Float fields are written as 0.0 and integer fields as 0, so changing a field's type or its
  // place in the record changes this text.
  EXPECT_EQ(text,
            R"({"selectedAdCoreName":"","alwaysTrackRevenue":false,"trackTarnAdImpression":false,)"
            R"("appLaunchChannel":{"isEnabled":false,"trackChannel":true,"autoInit":true,"minWaitSeconds":0,"timeoutSeconds":0},)"
            R"("appResumeChannel":{"isEnabled":false,"trackChannel":true,"autoInit":true},)"
            R"("forceAdChannel":{"isEnabled":false,"trackChannel":true,"launchCappingTime":0.0,"minimumCappingTime":0.0,)"
            R"("cappingDecreasePerImpression":0.0,"positionConfigs":[],"breakAdConfig":{"isEnabled":false,"trackChannel":true,)"
            R"("positionName":"","notificationLeadTimeSeconds":0}},)"
            R"("rewardedChannel":{"isEnabled":false,"trackChannel":true,"autoInit":true},)"
            R"("bannerChannel":{"isEnabled":false,"trackChannel":true,)"
            R"("fullBottom":{"isEnabled":false,"autoInit":true,"autoShowOnLoad":false},)"
            R"("fullTop":{"isEnabled":false,"autoInit":true,"autoShowOnLoad":false},)"
            R"("topLeft":{"isEnabled":false,"autoInit":true,"autoShowOnLoad":false},)"
            R"("topRight":{"isEnabled":false,"autoInit":true,"autoShowOnLoad":false},)"
            R"("bottomLeft":{"isEnabled":false,"autoInit":true,"autoShowOnLoad":false},)"
            R"("bottomRight":{"isEnabled":false,"autoInit":true,"autoShowOnLoad":false}},)"
            R"("mrecChannel":{"isEnabled":false,"trackChannel":true,"autoInit":true},)"
            R"("popupChannel":{"isEnabled":false,"trackChannel":true,"positionConfigs":[]},)"
            R"("collapChannel":{"isEnabled":false,"trackChannel":true,"autoInit":true}})");
  // Reading the text back does not restore the nulls: the lists come back present but empty, and
  // the break record present with defaults.
  const AdSystemConfigs back = AdSystemConfigs::Parse(text);
  ASSERT_NE(back.ForceAdChannel().PositionConfigs(), nullptr);
  EXPECT_TRUE(back.ForceAdChannel().PositionConfigs()->empty());
  ASSERT_NE(back.ForceAdChannel().BreakAdConfig(), nullptr);
  EXPECT_EQ(back.ForceAdChannel().BreakAdConfig()->NotificationLeadTimeSeconds(), 0);
  ASSERT_NE(back.PopupChannel().PositionConfigs(), nullptr);
  // The text is stable from the first write on, even though the null lists in memory have become
  // empty ones.
  EXPECT_EQ(back.ToJson(), text);
}

TEST(AdSystemConfigsTest, TextThatIsNotAnObjectRaises) {
  // The first text is malformed; the other two are valid JSON whose root is an array or a number,
  // and they must raise as well.
  for (const char* text : {"{not json", "[1,2]", "42"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(AdSystemConfigs::Parse(text), engine::JsonException);
  }
}

}  // namespace
}  // namespace tarn
