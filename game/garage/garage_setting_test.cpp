/*
 * Checks the settings panel and the menu's ad starter by building them from live objects and
 * reading back what they leave in UserSetting, PlayerPrefs, the quality settings and the fixture's
 * ad list. MakePanel fills in the panel, fx and music pointers that the tests and helpers share.
 * Stored choices and preset files have to be in place before it, because the panel reads them as
 * it wakes. The stepping tests are parameterised, so a new wrap case is a new row in a table and
 * not a new test body.
 */
#include "game/garage/garage_setting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/event_systems.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/garage/garage_test_support.h"
#include "game/garage/graphic_update.h"
#include "game/save/user_setting.h"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// The pointers below stay null until MakePanel has run, so shownOptions and graphicText may be
// called after it and not before.
class GarageSettingTest : public testing::GarageAssetsTest {
 protected:
  // The panel as the garage scene lays it out, woken once its fields are set.
  GarageSetting* MakePanel() {
    GameObject* root = GameObject::Create("Setting");
    // A component wakes as soon as it is added to an active object, so the root is switched off
    // first. Otherwise the panel would wake without its parent, options and sliders.
    root->SetActive(false);
    panel = root->AddComponent<GarageSetting>();
    GameObject* settings = GameObject::Create("Settings", root->transform());
    panel->settingsParent = settings;
    // The order is the numbering of EControlType: Buttons is 0, Steering 1 and Gyro 2. The tests
    // index the options with the enum's value, so a swapped name here would break them.
    for (const char* name : {"Buttons", "Steering", "Gyro"})
      panel->controlOptions.emplace_back(GameObject::Create(name, settings->transform()));
    panel->graphicValue = GameObject::Create("GraphicValue", settings->transform())->AddComponent<engine::Text>();
    fx = GameObject::Create("SoundFx", settings->transform())->AddComponent<engine::Slider>();
    music = GameObject::Create("Music", settings->transform())->AddComponent<engine::Slider>();
    panel->soundFxSlider = fx;
    panel->musicSlider = music;
    // Awake runs inside this call, so a test can check the panel's state right after MakePanel
    // without stepping a frame.
    root->SetActive(true);
    return panel;
  }

  // Reads each option's own flag and not its visibility in the scene, so the answer holds while
  // the settings parent above them is hidden.
  std::vector<bool> shownOptions() const {
    std::vector<bool> shown;
    for (const auto& option : panel->controlOptions) shown.push_back(option->activeSelf());
    return shown;
  }
  std::string graphicText() const { return panel->graphicValue->text(); }

  GarageSetting* panel = nullptr;
  engine::Slider* fx = nullptr;
  engine::Slider* music = nullptr;
};

TEST_F(GarageSettingTest, AtWakeThePanelHidesAndShowsTheStoredChoices) {
  UserSetting::SetControlType(EControlType::Steering);
  UserSetting::SetGraphic(EGrapgicType::High);
  MakePanel();
  EXPECT_FALSE(panel->settingsParent->activeSelf());
  EXPECT_EQ(shownOptions(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(graphicText(), "High");

  panel->Open();
  EXPECT_TRUE(panel->settingsParent->activeSelf());
  panel->Close();
  EXPECT_FALSE(panel->settingsParent->activeSelf());
  // Opening and closing together ask for one interstitial. The check comes after both calls, so it
  // does not tell which of them asked.
  EXPECT_EQ(ads, (std::vector<std::string>{"FA_Show fa0_ms"}));
}

// The name becomes the suffix of the generated test, so it has to be unique in the table and made
// of letters, digits and underscores.
struct ControlStep {
  std::string name;
  EControlType from;
  int step;
  EControlType to;
};

class GarageControlStepTest : public GarageSettingTest, public ::testing::WithParamInterface<ControlStep> {};

// The drive reads the control type from UserSetting, so the panel keeps it there, saved at once, and
// never under a key of its own.
TEST_P(GarageControlStepTest, TheControlTypeStepsRoundItsThreeValuesInTheUserSettings) {
  const ControlStep& c = GetParam();
  UserSetting::SetControlType(c.from);
  MakePanel();
  int changes = 0;
  // Subscribed after the starting type is set and the panel is awake, so the count holds the
  // step's own change. The subscription has to stay in a local, since it ends when the object
  // goes.
  auto subscription = UserSetting::OnControlChange().Subscribe([&] { ++changes; });

  panel->SetControl(c.step);
  EXPECT_EQ(UserSetting::GetControlType(), c.to);
  EXPECT_EQ(changes, 1);
  // Comparing the whole vector also proves that the previous option was hidden. For Gyro it
  // expects false, false, true.
  std::vector<bool> expected(3, false);
  expected[static_cast<std::size_t>(c.to)] = true;
  EXPECT_EQ(shownOptions(), expected);
  // Searches the saved JSON text itself, which proves the step was written and not just held in
  // memory. For Gyro the text looked for is "ControlType":2.
  EXPECT_NE(PlayerPrefs::GetString(std::string(UserSetting::kKey))
                .find("\"ControlType\":" + std::to_string(static_cast<int>(c.to))),
            std::string::npos)
      << PlayerPrefs::GetString(std::string(UserSetting::kKey));
  EXPECT_FALSE(PlayerPrefs::HasKey("CurrentControllerType"));
}

// With three values, Gyro (2) plus 1 gives 3 and wraps to 0. Buttons (0) minus 1 has to give 2,
// which a bare C++ remainder would not, as -1 % 3 is -1.
INSTANTIATE_TEST_SUITE_P(
    Steps, GarageControlStepTest,
    ::testing::Values(ControlStep{"GyroNextWrapsToButtons", EControlType::Gyro, 1, EControlType::Buttons},
                      ControlStep{"ButtonsBackWrapsToGyro", EControlType::Buttons, -1, EControlType::Gyro},
                      ControlStep{"SteeringNext", EControlType::Steering, 1, EControlType::Gyro},
                      ControlStep{"SteeringBack", EControlType::Steering, -1, EControlType::Buttons}),
    [](const auto& info) { return info.param.name; });

// Looks at the preferences as well as the sliders, so the default has to be stored at wake and not
// merely displayed.
TEST_F(GarageSettingTest, AFirstWakeWithoutVolumesShowsBothSlidersAtThreeQuarters) {
  MakePanel();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(GarageSetting::kSoundFxVolumeKey), 0.75f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(GarageSetting::kAudioVolumeKey), 0.75f);
  EXPECT_FLOAT_EQ(fx->value(), 0.75f);
  EXPECT_FLOAT_EQ(music->value(), 0.75f);
}

TEST_F(GarageSettingTest, StoredVolumesAreShownAndWrittenBackOnlyWhenThePanelGoes) {
  PlayerPrefs::SetFloat(GarageSetting::kSoundFxVolumeKey, 0.2f);
  PlayerPrefs::SetFloat(GarageSetting::kAudioVolumeKey, 0.4f);
  MakePanel();
  EXPECT_FLOAT_EQ(fx->value(), 0.2f);
  EXPECT_FLOAT_EQ(music->value(), 0.4f);
  // Lets a frame pass so that the panel's Start has run before a slider moves.
  Step();

  music->set_value(0.9f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(GarageSetting::kAudioVolumeKey), 0.4f) << "dragging stores nothing";
  // Destroys at once, so OnDestroy has written both volumes before the next line. The effects
  // slider was not moved and has to come back as 0.2.
  engine::Object::DestroyImmediate(panel->gameObject());
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(GarageSetting::kAudioVolumeKey), 0.9f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(GarageSetting::kSoundFxVolumeKey), 0.2f);
}

// qualityLevel is the engine level from the preset asset. Those levels are 0, 1, 3 and 5, so a
// position in the preset list cannot pass for one.
struct GraphicsStep {
  std::string name;
  EGrapgicType from;
  int step;
  EGrapgicType to;
  int qualityLevel;
};

class GarageGraphicsStepTest : public GarageSettingTest, public ::testing::WithParamInterface<GraphicsStep> {};

TEST_P(GarageGraphicsStepTest, TheGraphicsPresetStepsByQualityLevelAndIsAppliedAndSaved) {
  const GraphicsStep& c = GetParam();
  // Presets and stored level come first, because GraphicUpdate and the panel both read them on
  // waking. GraphicUpdate is what carries the new level on to the engine.
  WritePresets();
  UserSetting::SetGraphic(c.from);
  GameObject::Create("Graphics")->AddComponent<GraphicUpdate>();
  MakePanel();
  // Stops the test here if the presets were not found, since the step below moves through this
  // list.
  ASSERT_EQ(panel->_graphicDatas.size(), 4u);

  panel->SetGraphics(c.step);
  EXPECT_EQ(UserSetting::GetGraphic(), c.to);
  EXPECT_EQ(graphicText(), UserSetting::GetGraphicID());
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.qualityLevel) << "the scene takes the new level";
  EXPECT_NE(PlayerPrefs::GetString(std::string(UserSetting::kKey))
                .find("\"GrapgicType\":" + std::to_string(static_cast<int>(c.to))),
            std::string::npos);
}

// By quality the order is Low, Medium, High, Ultra, so Medium at position 1 steps to High at 2.
// Sorted by name, Medium would be followed by Ultra and the first case would fail.
INSTANTIATE_TEST_SUITE_P(
    Steps, GarageGraphicsStepTest,
    ::testing::Values(GraphicsStep{"MediumNext", EGrapgicType::Medium, 1, EGrapgicType::High, 3},
                      GraphicsStep{"UltraNextWrapsToLow", EGrapgicType::Ultra, 1, EGrapgicType::Low, 0},
                      GraphicsStep{"LowBackWrapsToUltra", EGrapgicType::Low, -1, EGrapgicType::Ultra, 5}),
    [](const auto& info) { return info.param.name; });

// No presets are written, so the list to step through is empty and its length cannot serve as a
// divisor. The level has to stay at the Medium a fresh save starts with.
TEST_F(GarageSettingTest, WithoutPresetsTheGraphicsStepKeepsTheLevel) {
  MakePanel();
  panel->SetGraphics(1);
  EXPECT_EQ(UserSetting::GetGraphic(), EGrapgicType::Medium);
  EXPECT_EQ(graphicText(), "Medium");
}

TEST_F(GarageSettingTest, ThePanelsButtonsRunTheirOperations) {
  MakePanel();
  // The fields are set after the component is added, which is enough because the button uses them
  // when it is clicked.
  auto button = [&](GarageSettingButton::Operation operation, int step) {
    auto* b = GameObject::Create("Button")->AddComponent<GarageSettingButton>();
    b->target = panel;
    b->operation = operation;
    b->step = step;
    return b->gameObject();
  };
  engine::ExecuteEvents::PointerClick(button(GarageSettingButton::Operation::Open, 0), {});
  EXPECT_TRUE(panel->settingsParent->activeSelf());
  // A fresh save starts at Buttons (0), so a step of -1 wraps to Gyro (2).
  engine::ExecuteEvents::PointerClick(button(GarageSettingButton::Operation::SetControl, -1), {});
  EXPECT_EQ(UserSetting::GetControlType(), EControlType::Gyro);
  engine::ExecuteEvents::PointerClick(button(GarageSettingButton::Operation::Close, 0), {});
  EXPECT_FALSE(panel->settingsParent->activeSelf());
}

TEST_F(GarageSettingTest, TheMenuLoaderStartsTheMenusAdsInOrderWhenFirstActive) {
  GameObject::Create("GameMenuLoader")->AddComponent<GameMenuLoader>();
  // Adding the component wakes it but does not start it; Start waits for the first frame.
  EXPECT_TRUE(ads.empty());
  Step();
  EXPECT_EQ(ads, (std::vector<std::string>{"RW_InitManually", "BN_InitManually 0", "BN_ActivateView 0",
                                           "Mrec_InitManually", "AR_InitManually", "FA_InitManually na_btn_click"}));
  // A second frame adds nothing to the six calls, which shows that the start runs once.
  Step();
  EXPECT_EQ(ads.size(), 6u);
}

}  // namespace
}  // namespace game
