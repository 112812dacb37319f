// The drive's pause menu: its counters and mission rows, the freeze and the resume that gives back the
// time scale there was, and the settings panel kept in UserSetting.
#include "game/garage/game_pause.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/drive/drive_test_support.h"
#include "game/drive/vehicle_camera.h"
#include "game/save/user_mission.h"
#include "game/save/user_setting.h"
#include "game/ui/widgets/button_animtion.h"

namespace game {
namespace {

using engine::PlayerPrefs;

// Loads nothing by itself: each test calls Start when its saved data is ready, so preferences and
// mileage are in place before the drive scene wakes.
class GamePauseTest : public testing::DriveTest {
 protected:
  // Writes the mileage before LoadDrive, so whatever the scene reads while it loads already sees
  // this distance, and picks up the menu only after the load, because Ins() has no menu to give
  // before then.
  void Start(float kilometer = 0.f) {
    UserMission::GetMissionData().Mileage.Kilometer = kilometer;
    // The rows are about the listed missions, not about the chain's progress.
    UserMission::GetMissionData().Mileage.MissionId = 4;
    LoadDrive();
    pause = GamePause::Ins();
    ASSERT_NE(pause, nullptr);
  }
  // The path has to name an existing object that carries a Text, since both lookups are
  // dereferenced directly.
  static std::string TextAt(const std::string& path) { return At(path)->GetComponent<engine::Text>()->text(); }
  // Each row's kind and title, in order.
  static std::vector<std::string> Rows() {
    // Walks the list's children in order and puts the row's kind before its title, so a claim and
    // a plain row of the same mission compare as different. A child with neither component adds
    // nothing.
    std::vector<std::string> out;
    engine::Transform* list = At("GamePause/Panel/Missions")->transform();
    for (int i = 0; i < list->childCount(); ++i) {
      engine::GameObject* row = list->GetChild(i)->gameObject();
      if (auto* claim = row->GetComponent<MissionClaimElement>()) out.push_back("claim " + claim->_titleText->text());
      if (auto* element = row->GetComponent<MissionElement>()) out.push_back("row " + element->_titleText->text());
    }
    return out;
  }
  GamePause* pause = nullptr;
};

// One saved distance with the rows expected for it; carOwned says whether Car05, the reward of a
// mission in the list, already belongs to the player.
struct RowsCase {
  const char* name;
  float kilometer;
  bool carOwned;
  std::vector<std::string> rows;
};

class GamePauseRowsTest : public GamePauseTest, public ::testing::WithParamInterface<RowsCase> {};

// Compares the whole list, so a missing, extra or misplaced row fails the case.
TEST_P(GamePauseRowsTest, TheListShowsAClaimAndTheNextOrUpToFourMissionsAhead) {
  const RowsCase& c = GetParam();
  // The value 1 marks the car as owned. It is stored before Start, so the scene loads with the
  // ownership already settled.
  if (c.carOwned) PlayerPrefs::SetInt("Car05", 1);
  Start(c.kilometer);
  pause->ReloadContent();
  Step();
  EXPECT_EQ(Rows(), c.rows);
  // A reload has to replace the rows and not append to them: rows left from the first call would
  // appear in Rows() ahead of the new ones.
  pause->ReloadContent();  // the menu opened again: the old rows go
  Step();
  EXPECT_EQ(Rows(), c.rows);
}

// At 0 km the list holds four missions ahead. At 16 km the 15 km car mission is reached: without
// the car it turns into a claim followed by one mission, and with the car it leaves the list and
// two missions show.
INSTANTIATE_TEST_SUITE_P(
    Distances, GamePauseRowsTest,
    ::testing::Values(RowsCase{"NoneReached", 0.f, false,
                               {"row First Miles", "row Muscle Reward", "row Road Veteran", "row GT Reward"}},
                      RowsCase{"CarReachedNotOwned", 16.f, false, {"claim Muscle Reward", "row Road Veteran"}},
                      RowsCase{"CarReachedOwned", 16.f, true, {"row Road Veteran", "row GT Reward"}}),
    [](const ::testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

// Opening with OpenPauseNoAds requests no interstitial, so the single "fa8_gs" recorded at the end
// comes from the claim itself.
TEST_F(GamePauseTest, AClaimRowTakesThePlayerToTheCarInTheGarage) {
  Start(16.f);
  pause->OpenPauseNoAds();
  Step();
  engine::GameObject* row = At("GamePause/Panel/Missions")->transform()->GetChild(0)->gameObject();
  ASSERT_NE(row->GetComponent<MissionClaimElement>(), nullptr);
  // Clicks through the event system and not by calling OnClickClaim, which also covers the wiring
  // of the button; a result of 0 would mean that nothing handled the click.
  ASSERT_GT(engine::ExecuteEvents::PointerClick(row->transform()->Find("Claim")->gameObject(), {}), 0);
  EXPECT_EQ(interstitials, (std::vector<std::string>{"fa8_gs"}));
  EXPECT_EQ(PlayerPrefs::GetString("Showing Car"), "Car05");
}

// Takes 12.34 km because rounding shows there: the texts read 12.3, while the bar is filled from
// the unrounded distance.
TEST_F(GamePauseTest, TheCountersAndARowShowTheDistanceWithOneDecimal) {
  Start(12.34f);
  pause->ReloadContent();
  Step();
  EXPECT_EQ(TextAt("GamePause/Panel/Distance"), "12.3 KM");
  EXPECT_EQ(TextAt("GamePause/Panel/ChallengeCount"), "0/3");
  // Only the collected amount is checked; the total after the slash is left open.
  EXPECT_EQ(TextAt("GamePause/Panel/CashCount").substr(0, 2), "0/");
  engine::GameObject* row = At("GamePause/Panel/Missions")->transform()->GetChild(0)->gameObject();
  auto* element = row->GetComponent<MissionElement>();
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->_distanceText->text(), "12.3<color=white>/15KM");
  // 12.34 / 15 is about 0.8227. A bar filled from the rounded 12.3 would stand at 0.82, well
  // outside the tolerance of 0.0001.
  EXPECT_NEAR(element->_fillImage->fillAmount(), 12.34f / 15.f, 1e-4f);
  EXPECT_FALSE(element->_cashIcon->activeSelf()) << "a car mission shows its car";
}

// Runs at normal speed and again at 0.05, since a resume that simply set the scale to 1 would pass
// the first round alone.
TEST_F(GamePauseTest, ResumeGivesBackTheTimeScaleThereWasBeforeThePause) {
  Start();
  for (float before : {1.f, 0.05f}) {
    SCOPED_TRACE(before);
    engine::Time::set_timeScale(before);
    pause->OpenGamePause();  // the stand-in ad facade refuses the interstitial, which runs the action at once
    EXPECT_EQ(interstitials.back(), "fa8_gs");
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(At("GamePause/Panel")->activeSelf());
    EXPECT_TRUE(At("GamePause/Panel/Freeroam")->activeSelf());
    EXPECT_FALSE(car()->enabled());
    EXPECT_FLOAT_EQ(At("Canvas/HUD")->GetComponent<engine::CanvasGroup>()->alpha(), 0.f);
    // Time already stands at 0 here. Were the scale saved again, the resume below would give back
    // 0 and the drive would stay frozen.
    pause->OpenPauseNoAds();  // a second freeze keeps the first one's time scale
    pause->CloseGamePause();
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), before);
    EXPECT_FALSE(At("GamePause/Panel")->activeSelf());
    EXPECT_TRUE(car()->enabled());
    EXPECT_TRUE(TheManager::vehicle_camera()->enabled());
    EXPECT_FLOAT_EQ(At("Canvas/HUD")->GetComponent<engine::CanvasGroup>()->alpha(), 1.f);
  }
  // The last round saved 0.05, so a close that restored without checking for an open menu would
  // turn 0.3 into 0.05.
  engine::Time::set_timeScale(0.3f);
  pause->CloseGamePauseNoInterAds();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.3f) << "closing a menu that is not open leaves time alone";
}

// With the delegates cleared nothing answers the interstitial request, so the action tied to it
// never runs. OpenGamePause and CloseGamePause depend on that answer; the two NoAds methods act
// directly.
TEST_F(GamePauseTest, WithoutTheAdServiceTheMenuStaysShutButTheDirectPauseWorks) {
  Start();
  tarn::NetHubLocator::Hub()->ClearAllDelegates();
  pause->OpenGamePause();
  EXPECT_FALSE(pause->IsPaused());
  pause->OpenPauseNoAds();
  EXPECT_TRUE(pause->IsPaused());
  pause->CloseGamePause();
  EXPECT_TRUE(pause->IsPaused()) << "the resume button waits for the interstitial step";
  pause->CloseGamePauseNoInterAds();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
}

// Follows the settings panel from opening to closing and reads each choice back from UserSetting,
// not just from the buttons.
TEST_F(GamePauseTest, TheSettingsStoreTheControlTypeGraphicsAndVolumes) {
  Start();
  Step();
  pause->OpenPauseNoAds();
  pause->OpenSetting();
  EXPECT_FALSE(At("GamePause/Panel")->activeSelf());
  EXPECT_TRUE(At("GamePause/Settings")->activeSelf());
  auto* steering = At("GamePause/Settings/Controls/Steering")->GetComponent<ButtonAnimtion>();
  auto* buttons = At("GamePause/Settings/Controls/Buttons")->GetComponent<ButtonAnimtion>();
  EXPECT_TRUE(buttons->IsActivate()) << "the stored control type shows when the panel first runs";
  ASSERT_GT(engine::ExecuteEvents::PointerClick(At("GamePause/Settings/Controls/Steering"), {}), 0);
  EXPECT_EQ(UserSetting::GetControlType(), EControlType::Steering);
  EXPECT_TRUE(steering->IsActivate());
  EXPECT_FALSE(buttons->IsActivate());
  int graphicChanges = 0;
  // The count rises only while this subscription object lives, so it is held to the end of the
  // test.
  engine::Subscription watch = UserSetting::OnGraphicChange().Subscribe([&] { ++graphicChanges; });
  GameSettings* settings = pause->_gameSettings.get();
  settings->CallBack_ClickChangeGraphic(UserSetting::GetGraphic(), false);
  EXPECT_EQ(graphicChanges, 1) << "the level already active is stored and applied again";
  settings->CallBack_ClickChangeGraphic(EGrapgicType::High, true);
  EXPECT_EQ(UserSetting::GetGraphic(), EGrapgicType::High);
  EXPECT_TRUE(At("GamePause/Settings/Graphics/High")->GetComponent<ButtonAnimtion>()->IsActivate());
  EXPECT_FALSE(At("GamePause/Settings/Graphics/Medium")->GetComponent<ButtonAnimtion>()->IsActivate());
  // set_value raises the slider's change event, and it is through that event that the panel stores
  // the volume.
  At("GamePause/Settings/Sound/Music")->GetComponent<engine::Slider>()->set_value(0.4f);
  At("GamePause/Settings/Sound/Effects")->GetComponent<engine::Slider>()->set_value(0.2f);
  EXPECT_FLOAT_EQ(UserSetting::GetMusicVolume(), 0.4f);
  EXPECT_FLOAT_EQ(UserSetting::GetSoundVolume(), 0.2f);
  // Leaving the settings uses its own placement, "fa0_ms", and not the menu's "fa8_gs".
  pause->BackToPause();
  EXPECT_TRUE(At("GamePause/Panel")->activeSelf());
  EXPECT_FALSE(At("GamePause/Settings")->activeSelf());
  EXPECT_EQ(interstitials.back(), "fa0_ms");
}

}  // namespace
}  // namespace game
