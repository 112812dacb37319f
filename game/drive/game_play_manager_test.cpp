// The drive scene's start: the first-play event is sent once per install.

#include "game/drive/game_play_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/core/scene.h"
#include "framework/ads/api/net_events_hub.h"
#include "game/drive/drive_test_support.h"
#include "game/save/user_tracking.h"

namespace game {
namespace {

// Runs the real drive scene with the hub's event logger replaced by one that records first-play
// events as text lines.
class DriveStartTest : public testing::DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    // Set after the base SetUp, which fetches and binds the hub. Only string parameters are added
    // to the line, giving "gamestep_firstplay value=0" for the event the drive sends.
    tarn::NetHubLocator::Hub()->LogEvent_Params = [this](std::string_view name, const tarn::AnalyticsParameters& params) {
      if (name != "gamestep_firstplay") return;
      std::string line(name);
      for (const auto& p : params)
        if (const auto* text = std::get_if<std::string>(&p.value)) line += " " + p.name + "=" + *text;
      events.push_back(line);
    };
  }
  std::vector<std::string> events;  // the first-play events sent, with their parameters
};

TEST_F(DriveStartTest, TheFirstDriveAfterInstallSendsFirstPlayOnceAndLaterDrivesNothing) {
  // The test depends on starting from a save without the flag.
  ASSERT_FALSE(UserTracking::GetTrackFirstOpenGamePlay());
  LoadDrive();
  EXPECT_EQ(events, std::vector<std::string>{"gamestep_firstplay value=0"});
  EXPECT_TRUE(UserTracking::GetTrackFirstOpenGamePlay());
  // Loading the scene again within the same test keeps the saved flag, as a later drive would. The
  // extra frames let the new manager's Start run.
  engine::SceneManager::LoadScene(kDriveScene);
  Step(3);
  EXPECT_EQ(events.size(), 1u) << "a later drive sends nothing";
}

}  // namespace
}  // namespace game
