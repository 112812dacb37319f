// The rating prompt at the drive's start: it stops the game until answered, gives back the time scale
// there was, and four or five stars run the store review through the simulated review service.
#include "game/garage/iar_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/event_systems.h"
#include "engine/ui/selectable.h"
#include "framework/common/tarn_setup.h"
#include "game/drive/drive_test_support.h"
#include "platform/review/in_app_review.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdks.h"

namespace game {
namespace {

class IARPopupTest : public testing::DriveTest {
 protected:
  // Only sets flags; the drive is loaded later by Start(), which leaves a test room to configure
  // the simulated review service first.
  void SetUp() override {
    DriveTest::SetUp();
    platform::Sdks::SetSynchronous(true);
    keepRatePrompt = true;
  }
  // Must run before a test touches prompt, which is null until the drive has loaded. The
  // dynamic_cast also gives null when RATE holds a popup of another type, and the assert reports
  // that.
  void Start() {
    LoadDrive();
    prompt = dynamic_cast<IARPopup*>(PopupAnyWhere::Get(EPopupName::RATE));
    ASSERT_NE(prompt, nullptr) << "the drive registers its prompt as RATE";
  }
  // A click result of 0 fails the test and names the path, so a tap without effect cannot pass
  // unnoticed.
  void Tap(const std::string& path) { ASSERT_GT(engine::ExecuteEvents::PointerClick(At(path), {}), 0) << path; }
  static bool SubmitUsable() { return At("IarPopup/Prompt/Submit")->GetComponent<engine::Button>()->interactable(); }
  // Keeps the recorded order and drops the calls of other SDKs, so a test can compare the whole
  // sequence at once.
  static std::vector<std::string> ReviewCalls() {
    std::vector<std::string> out;
    for (const platform::SdkCall& call : platform::SdkCalls::Of(platform::SimInAppReview::kSdk)) out.push_back(call.call);
    return out;
  }
  IARPopup* prompt = nullptr;
};

TEST_F(IARPopupTest, TheDriveStartsWithThePromptOpenAndTheGameStopped) {
  Start();
  EXPECT_TRUE(prompt->IsOpen());
  EXPECT_TRUE(At("IarPopup/Prompt")->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);
  EXPECT_FALSE(SubmitUsable()) << "no star chosen";
  Tap("IarPopup/Prompt/Star2");
  EXPECT_TRUE(SubmitUsable());
  EXPECT_TRUE(At("IarPopup/Prompt/Star2/On")->activeSelf());
  EXPECT_FALSE(At("IarPopup/Prompt/Star3/On")->activeSelf());
  // Zero is passed in directly to take back the two stars tapped above.
  prompt->StarClick(0);
  EXPECT_FALSE(SubmitUsable()) << "choosing no star disables submit";
  Tap("IarPopup/Prompt/Close");
  EXPECT_FALSE(prompt->IsOpen());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
  // Closing without a submitted rating must not even create the review manager.
  EXPECT_TRUE(ReviewCalls().empty());
}

// One row of the rating test: the stars tapped, how the simulated store behaves, and what must be
// recorded and logged.
struct RatingCase {
  const char* name;
  int stars;
  const char* review;  // the "review" section of the scenario
  std::vector<std::string> calls;
  const char* logged;  // nullptr: nothing
};

class IARPopupRatingTest : public IARPopupTest, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(IARPopupRatingTest, HighRatingsAskForTheStoreReviewAndThePromptCloses) {
  const RatingCase& c = GetParam();
  // Configured before the drive starts, so the outcome is settled by the time Submit launches the
  // flow.
  platform::InAppReview::Simulated().Configure(nlohmann::json::parse(c.review));
  Start();
  Tap("IarPopup/Prompt/Star" + std::to_string(c.stars));
  Tap("IarPopup/Prompt/Submit");
  EXPECT_FALSE(prompt->IsOpen());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f) << "time runs again before the review answers";
  // The review is pumped to its end only after the checks above, which show that closing the
  // prompt does not wait for it.
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(10));
  Step(2);
  EXPECT_EQ(ReviewCalls(), c.calls);
  if (c.logged) {
    EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
  }
  // Depends on the stars alone: three gives false, and the two five-star rows whose review fails
  // still expect true.
  EXPECT_EQ(tarn::TARN_SETUP::OpenAdAction() == tarn::EOAAction::RATE, c.stars > 3);
  EXPECT_FALSE(AppReviewAndroid::_playReviewInfo) << "the kept info is cleared when the flow ends";
}

// The row whose launch fails expects this list too, because its error arrives with the last
// callback; a failed request stops after the third entry.
const std::vector<std::string> kFullFlow = {"CreateReviewManager", "RequestReviewFlow", "callback:RequestReviewFlow",
                                            "LaunchReviewFlow", "callback:LaunchReviewFlow"};

INSTANTIATE_TEST_SUITE_P(
    Stars, IARPopupRatingTest,
    ::testing::Values(RatingCase{"ThreeStars", 3, "{}", {}, nullptr},
                      RatingCase{"FourStars", 4, "{}", kFullFlow, "Complete review!"},
                      RatingCase{"FiveStarsNoStore", 5, R"({"request": "PlayStoreNotFound"})",
                                 {"CreateReviewManager", "RequestReviewFlow", "callback:RequestReviewFlow"},
                                 "PlayStoreNotFound"},
                      RatingCase{"FiveStarsLaunchFails", 5, R"({"launch": "ErrorLaunchingFlow"})", kFullFlow,
                                 "ErrorLaunchingFlow"}),
    [](const ::testing::TestParamInfo<RatingCase>& info) { return std::string(info.param.name); });

TEST_F(IARPopupTest, ClosingGivesBackTheTimeScaleThereWasWhenItOpened) {
  Start();
  prompt->Hide();
  engine::Time::set_timeScale(0.05f);  // slow motion of an event offer
  prompt->Show();
  // The second Show must not record the stopped scale. If it did, the Hide below would give back 0
  // instead of 0.05.
  prompt->Show();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);
  prompt->Hide();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.05f);
  engine::Time::set_timeScale(0.7f);
  // A Hide that restored again would turn 0.7 back into 0.05.
  prompt->Hide();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.7f) << "a closed prompt leaves time alone";
}

}  // namespace
}  // namespace game
