/*
 * Checks that the simulated clipboard returns the last text written and logs lengths without
 * content, and that a fake receives the calls while its subscription lives.
 */
#include "platform/device/clipboard.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/sdk/sdk_calls.h"
#include "testsupport/engine_fixture.h"

namespace platform {
namespace {

class ClipboardTest : public testsupport::EngineTest {};

TEST_F(ClipboardTest, TheClipboardKeepsTheLastTextAndRecordsOnlyItsLength) {
  Clipboard::Current().SetText("ad_one\nad_two");
  Clipboard::Current().SetText("ad_three");
  EXPECT_EQ(Clipboard::Current().GetText(), "ad_three");
  const auto calls = SdkCalls::Of(SimClipboard::kSdk, "SetText");
  ASSERT_EQ(calls.size(), 2u);
  // Six characters, a newline and six more make 13.
  EXPECT_EQ(calls[0].args, (nlohmann::json{{"length", 13}}));
  // Searches the whole dumped entry, so the text may not appear under any key.
  EXPECT_EQ(calls[1].args.dump().find("ad_three"), std::string::npos);
}

// A fake in the simulation's place, until its subscription ends.
struct FixedClipboard final : IClipboard {
  void SetText(std::string t) override { text = std::move(t); }
  std::string GetText() override { return text; }
  std::string text = "fixed";
};

TEST_F(ClipboardTest, AFakeClipboardStandsInUntilItsSubscriptionEnds) {
  FixedClipboard fake;
  {
    auto use = Clipboard::Use(fake);
    Clipboard::Current().SetText("copied");
    EXPECT_EQ(fake.text, "copied");
  }
  // The simulation never saw "copied", so it is still empty and has no write logged.
  EXPECT_EQ(Clipboard::Current().GetText(), "");
  EXPECT_EQ(SdkCalls::Count(SimClipboard::kSdk, "SetText"), 0u);
}

}  // namespace
}  // namespace platform
