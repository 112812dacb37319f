/*
 * Drives the intro frame by frame against simulated SDKs and checks its texts, ad calls, analytics
 * events, log lines and next scene. The first fixture wires an intro in code, feeds it scripted
 * configuration and records the scenes it asks for, so the active scene does not change under the
 * test. The second loads the real scene file and lets the intro switch scenes itself. In both, the
 * setup comes first, then Step runs the intro's first frame, and RunFor moves time on to just past
 * a countdown's end.
 */
#include "launch/intro_bootstrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/api/net_events_hub.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/common/tarn_setup.h"
#include "framework/remoteconfig/remote_config.h"
#include "platform/firebase/sim_firebase_analytics.h"
#include "platform/firebase/sim_firebase_remote_config.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace AppBootstrap::Splash {
namespace {

// Remote texts the test sets, read as the intro reads its keys.
class ScriptedProvider : public RemoteConfigProvider {
 public:
  // The comparator std::less<> lets find take the string_view key directly, without building a
  // std::string for it.
  explicit ScriptedProvider(std::map<std::string, std::string, std::less<>> texts) : texts_(std::move(texts)) {}

 protected:
  std::string ReadRemoteText(std::string_view key) override {
    auto it = texts_.find(key);
    // A key the test did not script reads as an empty text rather than failing.
    return it == texts_.end() ? std::string() : it->second;
  }

 private:
  std::map<std::string, std::string, std::less<>> texts_;
};

// Remembers the scenes asked for and answers at once.
class RecordingTransition : public ISplashSceneTransitionService {
 public:
  explicit RecordingTransition(std::vector<std::string>* scenes) : scenes_(scenes) {}
  // Answers true without changing the scene, so the intro counts the load as done while its views
  // stay alive for the checks that follow. The name is taken by value and moved into the list.
  engine::Task<bool> LoadNextSceneAsync(std::string sceneName, engine::CancellationToken) override {
    scenes_->push_back(std::move(sceneName));
    co_return true;
  }

 private:
  // Not owned. It points at the fixture's list, which has to outlive the intro.
  std::vector<std::string>* scenes_;
};

// The first group has no backup. The second has one whose group name and position differ, so a
// recorded call shows which of the two was used. Elsewhere group and position are equal.
constexpr const char* kAdInfo = R"({"adLayouts": [{"layoutId": "bottom", "layoutData": {}}],
  "adEntrys": [{"type": 8, "groupName": "pu_intro_1", "adsPosition": "pu_intro_1", "loadSeconds": 4, "defaultLayoutId": "bottom"},
               {"type": 8, "groupName": "pu_intro_2", "adsPosition": "pu_intro_2", "loadSeconds": 4, "defaultLayoutId": "bottom",
                "isBackup": true, "groupNameBackup": "pu_intro_2b", "adsPositionBackup": "pu_intro_2b_pos", "loadBackupSeconds": 2}]})";

// An intro built in code with both screen views, over a recording hub and the simulated analytics.
class IntroBootstrapTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    platform::Sdks::SetSynchronous(true);
    platform::Sdks::Install();
    RegisterIntroScene();
    // These scenes build nothing and exist only to be known by name. Boot and Splash must be
    // known, or the next-scene cases could not tell a refused scene from an unknown one.
    for (const char* scene : {"Garage", "Boot", "Splash"}) engine::SceneManager::RegisterScene(scene, [] {});
    hub = tarn::NetHubLocator::Hub();
    // A fatal failure here makes GoogleTest skip the test body, so the hub is not used when it is
    // null.
    ASSERT_NE(hub, nullptr);
    // The three recorders write to one list, so a test can check the order between shows, hides
    // and load requests as well as their number.
    hub->PU_InitManually = [this](std::string_view g) { calls.push_back("PU_InitManually " + std::string(g)); };
    hub->PU_Show = [this](std::string_view p) { calls.push_back("PU_Show " + std::string(p)); };
    hub->PU_Hide = [this](std::string_view p) { calls.push_back("PU_Hide " + std::string(p)); };
    // Position updates are accepted but not recorded, which keeps them out of the exact call lists
    // the tests compare.
    hub->PU_UpdatePos = [](std::string_view, tarn::PULayout*) {};
    // Tests raise load events before they build the intro, so the store is made ready here and not
    // in Start.
    store.Initialize();
  }

  // Builds one screen view with its parts as children. The root stays inactive until the fields
  // are set, so the view does not wake half wired.
  IntroLayoutView* BuildView(IntroLayoutType type, bool withButton) {
    const std::string name = type == IntroLayoutType::IntroLayoutAL ? "AL" : "AR";
    engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>(name);
    root->SetActive(false);
    auto* view = root->AddComponent<IntroLayoutView>();
    view->_introLayoutType = type;
    auto child = [root](const char* n) {
      return engine::GameObject::CreateWith<engine::RectTransform>(n, root->transform());
    };
    view->_blackBackgroundRoot = child("Black");
    view->_introBackground = child("Background")->AddComponent<engine::Image>();
    view->_introCover = child("Cover")->AddComponent<engine::Image>();
    view->_introText = child("Text")->AddComponent<engine::Text>();
    view->_introCountdownText = child("Countdown")->AddComponent<engine::Text>();
    // Without a button the field stays null, which is the case a Click screen must survive without
    // waiting for a tap.
    if (withButton) view->_introNextButton = child("Next")->AddComponent<engine::Button>();
    root->SetActive(true);
    return view;
  }

  // Builds the views and the intro, then wakes it. The intro object is inactive while it is filled
  // because Awake runs the installer, which needs the scene fields, the provider and the
  // transition in place. The first screen appears only with the next Step, so a test can still
  // adjust the views after this call.
  void Start(const std::string& introText, const std::string& adInfo = kAdInfo, bool buttons = true) {
    views = {BuildView(IntroLayoutType::IntroLayoutAL, buttons), BuildView(IntroLayoutType::IntroLayoutAR, buttons)};
    engine::GameObject* go = engine::GameObject::Create("Intro");
    go->SetActive(false);
    intro = go->AddComponent<IntroBootstrap>();
    // The fixture's own store replaces the shared one, so a test can query its statuses and it
    // outlives the intro's scene.
    intro->_adStorageService = &store;
    engine::GameObject* templ = engine::Instantiate(engine::Prefab::Find("IntroTemplates/PU layout"));
    // The template itself stays hidden, as it does in the scene file.
    templ->SetActive(false);
    intro->_puLayoutTemplate = templ->GetComponent<tarn::PULayout>();
    for (IntroLayoutView* v : views) intro->_introLayoutViews.emplace_back(v);
    // The order of this list matters: when two views have the same type, the later one is used.
    // Extra views therefore go after the standard pair.
    for (IntroLayoutView* v : extraViews) intro->_introLayoutViews.emplace_back(v);
    intro->UseConfigProvider(std::make_unique<ScriptedProvider>(
        std::map<std::string, std::string, std::less<>>{{"intro_config", introText}, {"ads_info_config", adInfo}}));
    intro->UseSceneTransitionService(std::make_unique<RecordingTransition>(&scenes));
    go->SetActive(true);
  }

  // Returns the names of the recorded analytics events in order. Tests compare the whole list, so
  // an extra or repeated event fails them too.
  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    for (const auto& e : platform::Sdks::SimulatedFirebaseAnalytics().events()) names.push_back(e.name);
    return names;
  }
  // Index 0 is the AL view and 1 the AR view, as Start builds them. The text can be read even
  // after the line is hidden, which is how the final "Next in 0s." is seen.
  std::string Countdown(int view) const { return views[static_cast<std::size_t>(view)]->_introCountdownText->text(); }
  engine::Button* NextButton(int view) const { return views[static_cast<std::size_t>(view)]->_introNextButton.get(); }

  tarn::NetEventsHub* hub = nullptr;
  std::vector<std::string> calls;
  std::vector<std::string> scenes;
  AdStorageService store;
  std::vector<IntroLayoutView*> views;
  // Must be filled before Start, which copies it into the intro's list once.
  std::vector<IntroLayoutView*> extraViews;  // listed after the two of Start
  IntroBootstrap* intro = nullptr;
};

// Follows one Click screen from countdown to button to scene change. With introTime 3 the line
// reads 3, 2, 1 and 0 at one-second steps; at 0 the button takes its place, and only a tap moves
// the intro on.
TEST_F(IntroBootstrapTest, ClickScreenCountsDownThenWaitsForNext) {
  Start(R"({"nextSceneName": "Garage", "IntroEntries": [
      {"type": 0, "actionType": 0, "introTime": 3, "introText": "Hello", "showCountDownText": true, "showBlackBackground": true}]})");
  Step();
  EXPECT_EQ(Countdown(0), "Next in 3s.");
  EXPECT_TRUE(views[0]->gameObject()->activeSelf());
  EXPECT_FALSE(views[1]->gameObject()->activeSelf());
  EXPECT_EQ(views[0]->_introText->text(), "Hello");
  EXPECT_TRUE(views[0]->_blackBackgroundRoot->activeSelf());
  EXPECT_FALSE(NextButton(0)->gameObject()->activeSelf());
  std::vector<std::string> seen{Countdown(0)};
  for (int i = 0; i < 3; ++i) {
    RunFor(1.0);
    seen.push_back(Countdown(0));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Next in 3s.", "Next in 2s.", "Next in 1s.", "Next in 0s."}));
  EXPECT_TRUE(NextButton(0)->gameObject()->activeSelf()) << "the button replaces the line";
  EXPECT_FALSE(views[0]->_introCountdownText->gameObject()->activeSelf());
  // Ten idle seconds are far more than the countdown, so a screen that went on by itself would
  // have asked for a scene by now.
  RunFor(10);
  EXPECT_TRUE(scenes.empty()) << "a Click screen waits for its button";
  NextButton(0)->OnPointerClick({});
  Step();
  EXPECT_EQ(scenes, std::vector<std::string>{"Garage"});
  // Each step is reported as a pair, the plain name and then the same name with "_d". The
  // next-scene pair comes after the tap.
  EXPECT_EQ(Events(), (std::vector<std::string>{"ff_5_intro_init", "ff_5_intro_init_d", "ff_5_intro_0",
                                                "ff_5_intro_0_d", "ff_5_intro_next", "ff_5_intro_next_d"}));
}

// Entry 0 has no time and ends at once, entry 1 has a type without a view, and entry 2 is null.
// Skipped entries keep their places, so the last one still reports as ff_5_intro_3.
TEST_F(IntroBootstrapTest, ScreensRunInOrderAndAMissingViewKeepsTheIndexes) {
  Start(R"({"nextSceneName": "Garage", "IntroEntries": [
      {"type": 1, "actionType": 1, "introTime": 0},
      {"type": 7, "actionType": 1, "introTime": 1},
      null,
      {"type": 0, "actionType": 1, "introTime": 2, "showCountDownText": true}]})");
  Step();
  RunFor(1.0);
  // One second in, the two-second screen shows 1. The skipped type 7 entry therefore did not use
  // up its own introTime of 1.
  EXPECT_EQ(Countdown(0), "Next in 1s.");
  // Brings the total to 2.1 seconds. The extra 0.1 puts the check past the countdown's end instead
  // of exactly on it.
  RunFor(1.1);
  EXPECT_EQ(scenes, std::vector<std::string>{"Garage"});
  EXPECT_EQ(Events(), (std::vector<std::string>{"ff_5_intro_init", "ff_5_intro_init_d", "ff_5_intro_0",
                                                "ff_5_intro_0_d", "ff_5_intro_3", "ff_5_intro_3_d", "ff_5_intro_next",
                                                "ff_5_intro_next_d"}));
  EXPECT_TRUE(log.Contains("[Splash] Missing intro view for type=7"));
  EXPECT_TRUE(log.Contains("[Splash] Intro countdown skipped reason=non-positive-time"));
  EXPECT_TRUE(views[0]->gameObject()->activeSelf()) << "the last screen stays while the next scene loads";
}

// With no button to tap, waiting would never end, so the intro treats the end of the one-second
// countdown as the go-ahead.
TEST_F(IntroBootstrapTest, ClickScreenWithoutAButtonGoesOnAfterTheCountdown) {
  Start(R"({"nextSceneName": "Garage", "IntroEntries": [{"type": 0, "actionType": 0, "introTime": 1}]})", kAdInfo, false);
  Step();
  RunFor(1.1);
  EXPECT_EQ(scenes, std::vector<std::string>{"Garage"});
}

// Covers an ad that is ready on the first frame, a group name with no entry, and a backup that
// becomes ready during the preload.
TEST_F(IntroBootstrapTest, ReadyAdsShowAndTheNextScreensAdsPreload) {
  tarn::AdInfo ready;
  ready.group = "pu_intro_1";
  // Raised before the intro exists, so the store already holds the group as ready when the first
  // screen looks.
  tarn::NetEventSystem::OnRectLoaded().Invoke(ready);
  Start(R"({"nextSceneName": "Garage", "IntroEntries": [
      {"type": 0, "actionType": 1, "introTime": 3, "introAdGroupNames": ["pu_intro_1", "unknown"]},
      {"type": 1, "actionType": 1, "introTime": 1, "introAdGroupNames": ["pu_intro_2"]}]})");
  Step();
  // The current screen's ad is shown before the next screen's load is requested. The group
  // "unknown" leads to a log line and no hub call.
  EXPECT_EQ(calls, (std::vector<std::string>{"PU_Show pu_intro_1", "PU_InitManually pu_intro_2"}));
  EXPECT_TRUE(log.Contains("[Splash] Missing intro ad entry for group=unknown"));
  // The next screen's primary times out after 4 s; its backup then loads and is ready before the screen starts.
  RunFor(2.5);
  // At 2.5 seconds the primary's 4 seconds are not over, so it is still waiting when the backup's
  // load event is raised below.
  EXPECT_EQ(store.GetStatus(AdGroupType::PU, "pu_intro_2"), AdGroupStatus::WaitingLoadAds);
  tarn::AdInfo backup;
  backup.group = "pu_intro_2b";
  tarn::NetEventSystem::OnRectLoaded().Invoke(backup);
  // Moves to about 3.1 seconds, just after the first screen's 3 seconds end. Its ad is hidden
  // before the second screen's is shown.
  RunFor(0.6);
  // Screen 1 started at 3 s: the backup (ready, though never asked for) shows at its placement.
  EXPECT_EQ(calls, (std::vector<std::string>{"PU_Show pu_intro_1", "PU_InitManually pu_intro_2", "PU_Hide pu_intro_1",
                                             "PU_Show pu_intro_2b_pos"}));
  // The second screen lasts one second, from 3 to 4, and the clock now stands at about 4.2.
  RunFor(1.1);
  EXPECT_EQ(calls.back(), "PU_Hide pu_intro_2b_pos") << "hidden before the scene change";
  EXPECT_EQ(scenes, std::vector<std::string>{"Garage"});
}

// The two listed names differ only in case and match the same entry, so both calls carry that
// entry's position. Nothing removes duplicates: two shows are balanced by two hides.
TEST_F(IntroBootstrapTest, AGroupListedTwiceShowsAndHidesTwiceAndTheLaterViewOfATypeIsUsed) {
  // Created before the standard pair but listed after it. Its place in the intro's list decides,
  // not its age.
  IntroLayoutView* later = BuildView(IntroLayoutType::IntroLayoutAL, true);
  extraViews.push_back(later);
  tarn::AdInfo ready;
  ready.group = "pu_intro_1";
  tarn::NetEventSystem::OnRectLoaded().Invoke(ready);
  Start(R"({"nextSceneName": "Garage", "IntroEntries": [
      {"type": 0, "actionType": 1, "introTime": 1, "introText": "Twice", "introAdGroupNames": ["pu_intro_1", "PU_INTRO_1"]}]})");
  Step();
  EXPECT_EQ(later->_introText->text(), "Twice");
  EXPECT_TRUE(later->gameObject()->activeSelf());
  EXPECT_FALSE(views[0]->gameObject()->activeSelf());
  RunFor(1.1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "PU_Show pu_intro_1"), 2);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "PU_Hide pu_intro_1"), 2);
}

// Leaves while two things are pending: the wait for a tap on screen 0 and the preload for screen
// 1. Both must end as cancellations, without an error in the log.
TEST_F(IntroBootstrapTest, LeavingTheSceneCancelsPreloadsAndTheClickWait) {
  Start(R"({"nextSceneName": "Garage", "IntroEntries": [
      {"type": 0, "actionType": 0, "introTime": 0},
      {"type": 1, "actionType": 1, "introTime": 1, "introAdGroupNames": ["pu_intro_2"]}]})");
  Step();
  ASSERT_TRUE(NextButton(0)->gameObject()->activeSelf());
  EXPECT_EQ(store.GetStatus(AdGroupType::PU, "pu_intro_2"), AdGroupStatus::WaitingLoadAds);
  // Calls the scene manager directly, so the recording transition sees nothing. An entry in scenes
  // would mean the intro went on after being cancelled.
  engine::SceneManager::LoadScene("Garage");
  Step(3);
  EXPECT_TRUE(log.Contains("[Splash] Intro preload cancelled"));
  EXPECT_TRUE(log.Contains("[Splash] Intro bootstrap ended: cancelled"));
  EXPECT_FALSE(log.Contains("Intro bootstrap failed")) << "leaving the scene is no failure";
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
  EXPECT_TRUE(scenes.empty());
  // Longer than the entry's 4 load seconds. The status stays as it was because the cancelled
  // preload is no longer there to time it out.
  RunFor(5);
  EXPECT_EQ(store.GetStatus(AdGroupType::PU, "pu_intro_2"), AdGroupStatus::WaitingLoadAds) << "left until an event comes";
}

// The label becomes part of the test's name, so it must be unique and made of letters and digits.
struct NextSceneCase {
  const char* label;
  std::string intro;
  const char* expectedLine;
};

class IntroNextScene : public IntroBootstrapTest, public ::testing::WithParamInterface<NextSceneCase> {};

// Whatever the configuration says, the intro ends in a scene the app knows, and never goes back to
// itself or to the launch.
TEST_P(IntroNextScene, FallsBackToTheGarage) {
  // Most cases list no screens, so the intro goes straight to choosing its next scene and half a
  // second is enough.
  Start(GetParam().intro);
  Step();
  RunFor(0.5);
  EXPECT_EQ(scenes, std::vector<std::string>{"Garage"});
  EXPECT_TRUE(log.Contains(GetParam().expectedLine)) << GetParam().expectedLine;
  const std::vector<std::string> events = Events();
  // Stops the test before back() is called on an empty list, which would be undefined behaviour.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.back(), "ff_5_intro_next_d");
}

// Each case pairs a configuration with the log line that proves which check caught it, since the
// resulting scene is the same for them. Blank holds a space, so a name of only white space counts
// as empty. Malformed is cut off inside a value.
INSTANTIATE_TEST_SUITE_P(
    Configs, IntroNextScene,
    ::testing::Values(NextSceneCase{"Unknown", R"({"nextSceneName": "Nowhere"})", "Unknown intro next scene sceneName=Nowhere"},
                      NextSceneCase{"PathLike", R"({"nextSceneName": "../Garage"})", "Unknown intro next scene sceneName=../Garage"},
                      NextSceneCase{"Blank", R"({"nextSceneName": " ", "IntroEntries": []})", "Intro next scene is empty, using Garage"},
                      NextSceneCase{"ItsOwnScene", R"({"nextSceneName": "Intro"})",
                                    "Refused intro next scene sceneName=Intro (it leads back to the scene it leaves), using Garage"},
                      NextSceneCase{"TheSplash", R"({"nextSceneName": "Splash"})",
                                    "Refused intro next scene sceneName=Splash (it leads back to the launch), using Garage"},
                      NextSceneCase{"TheBootScene", R"({"nextSceneName": "Boot"})",
                                    "Refused intro next scene sceneName=Boot (it leads back to the launch), using Garage"},
                      NextSceneCase{"Missing", "", "Intro config is null"},
                      NextSceneCase{"Malformed", R"({"nextSceneName": "Gar)", "Load intro_config failed: malformed JSON"}),
    [](const auto& info) { return std::string(info.param.label); });

// When refused is false, the name is plain but no such picture exists, so a different warning is
// expected.
struct PictureCase {
  const char* label;
  const char* name;
  bool refused;
};

class IntroPictureNames : public IntroBootstrapTest, public ::testing::WithParamInterface<PictureCase> {};

// Picture names from remote text become asset paths only when they are plain names.
TEST_P(IntroPictureNames, UnsafeNamesAreRefusedAndMissingOnesWarn) {
  // The same name goes into both picture fields, so one run checks the refusal on the background
  // and the missing-file warning on the cover.
  Start(std::string(R"({"nextSceneName": "Garage", "IntroEntries": [{"type": 0, "actionType": 1, "introTime": 1,
        "introBackgroundName": ")") + GetParam().name + R"(", "introCoverName": ")" + GetParam().name + R"("}]})");
  // Set after the intro is built but before its first frame, so that frame has a picture it could
  // wrongly replace.
  views[0]->_introBackground->set_sprite("Intro/own");
  Step();
  EXPECT_EQ(views[0]->_introBackground->sprite(), "Intro/own") << "the view keeps its own picture";
  EXPECT_EQ(log.Contains("Refused intro background sprite name="), GetParam().refused);
  // The two expectations are opposites: a refused name must not also be reported as missing.
  EXPECT_EQ(log.Contains("Missing intro cover sprite name="), !GetParam().refused);
}

// SubFolder has neither a parent step nor a leading slash and must be refused all the same.
INSTANTIATE_TEST_SUITE_P(Names, IntroPictureNames,
                         ::testing::Values(PictureCase{"Absent", "no_such_picture", false},
                                           PictureCase{"ParentFolder", "../Configs SO", true},
                                           PictureCase{"SubFolder", "Scenes/Garage", true},
                                           PictureCase{"Absolute", "/etc/passwd", true}),
                         [](const auto& info) { return std::string(info.param.label); });

// The intro as the first launch loads it: its scene file by name, the shipped remote documents.
class IntroSceneTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    platform::Sdks::SetSynchronous(true);
    platform::Sdks::Install();
    RegisterIntroScene();
    engine::SceneManager::RegisterScene("Garage", [] { engine::GameObject::Create("GarageMarker"); });
  }

  // The persistent root of the first scene over the shipped settings asset, with the server's values
  // given; the splash's store initialised as the splash does.
  void ApplyRemoteConfiguration(std::map<std::string, std::string> serverValues) {
    platform::RemoteConfigScript script;
    script.values = std::move(serverValues);
    // The script is set before the components wake, so the fetch that follows sees these values.
    platform::Sdks::SimulatedFirebaseRemoteConfig().SetScript(script);
    engine::GameObject* root = engine::GameObject::Create("TARN_SETUP");
    // Kept inactive while the components are added, so they wake together once the root is
    // complete.
    root->SetActive(false);
    root->AddComponent<tarn::TARN_SETUP>();
    root->AddComponent<tarn::AdsLogic>();
    auto* remote = root->AddComponent<tarn::RemoteConfig>();
    root->SetActive(true);
    // A failed assert leaves only this helper, not the test that called it. The limit of 20
    // seconds keeps a fetch that never finishes from hanging the run.
    ASSERT_TRUE(engine::Engine::RunUntil([remote] { return remote->IsDataFetched(); }, 20));
    ASSERT_NE(AdStorageService::Shared(), nullptr);
    // The splash is not run in these tests, so its initialisation of the shared store is done
    // here.
    AdStorageService::Shared()->Initialize();
  }
  static bool InGarage() { return engine::SceneManager::GetActiveScene().name() == "Garage"; }
};

TEST_F(IntroSceneTest, TheSceneFileBuildsTheIntroWithItsViewsAndButtons) {
  engine::SceneManager::LoadScene(kIntroScene);
  Step();
  // Only errors from reading the scene file count here. The intro has no configuration in this
  // test, and what it logs about that is not under test.
  for (const std::string& line : log.Messages(engine::LogType::Error))
    EXPECT_EQ(line.find("[SceneFile]"), std::string::npos) << line;
  auto* root = engine::GameObject::FindByPath("Intro");
  ASSERT_NE(root, nullptr);
  auto* intro = root->GetComponent<IntroBootstrap>();
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->adStorage(), AdStorageService::Shared()) << "the store the splash initialised";
  EXPECT_NE(intro->_puLayoutTemplate.get(), nullptr);
  EXPECT_FALSE(intro->_puLayoutTemplate->gameObject()->activeSelf()) << "only its copies are shown";
  engine::GameObject* copy = engine::Instantiate(intro->_puLayoutTemplate->gameObject());
  ASSERT_NE(copy, nullptr) << "the template is copied by the pop-up handler";
  // Checks that the references inside the template are still set on a copy, since the copies are
  // what gets shown.
  EXPECT_NE(copy->GetComponent<tarn::PULayout>()->Target(), nullptr);
  EXPECT_NE(copy->GetComponent<tarn::PULayout>()->CanvasScaler(), nullptr);
  ASSERT_EQ(intro->_introLayoutViews.size(), 2u);
  for (const char* path : {"IntroCanvas/IntroLayoutAL", "IntroCanvas/IntroLayoutAR"}) {
    auto* go = engine::GameObject::FindByPath(path);
    ASSERT_NE(go, nullptr) << path;
    auto* view = go->GetComponent<IntroLayoutView>();
    ASSERT_NE(view, nullptr) << path;
    EXPECT_NE(view->_introNextButton.get(), nullptr) << path;
    EXPECT_NE(view->_introCountdownText.get(), nullptr) << path;
  }
  // Without an applied remote configuration the intro has no screens and goes to the garage.
  EXPECT_TRUE(engine::Engine::RunUntil([] { return engine::SceneManager::GetActiveScene().name() == "Garage"; }, 5));
}

// Passes no server values, so the intro runs on the documents shipped with the app. Two entries
// are expected, which matches the event indexes 0 and 1 below.
TEST_F(IntroSceneTest, FirstLaunchRunsTheShippedIntroToTheGarage) {
  ApplyRemoteConfiguration({});

  engine::SceneManager::LoadScene(kIntroScene);
  Step(2);
  auto* intro = engine::GameObject::FindByPath("Intro")->GetComponent<IntroBootstrap>();
  ASSERT_TRUE(intro->introConfig());
  EXPECT_EQ(intro->introConfig()->IntroEntries.size(), 2u);
  auto* line = engine::GameObject::FindByPath("IntroCanvas/IntroLayoutAL/Countdown")->GetComponent<engine::Text>();
  EXPECT_EQ(line->text(), "Next in 3s.");
  EXPECT_TRUE(engine::GameObject::FindByPath("IntroCanvas/IntroLayoutAL")->activeSelf());
  EXPECT_TRUE(engine::Engine::RunUntil([] { return engine::SceneManager::GetActiveScene().name() == "Garage"; }, 10));
  Step(2);
  std::vector<std::string> names;
  // Keeps only names that start with the intro's prefix, because the setup components share the
  // same simulated analytics.
  for (const auto& e : platform::Sdks::SimulatedFirebaseAnalytics().events())
    if (e.name.rfind("ff_5_intro", 0) == 0) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"ff_5_intro_init", "ff_5_intro_init_d", "ff_5_intro_0", "ff_5_intro_0_d",
                                             "ff_5_intro_1", "ff_5_intro_1_d", "ff_5_intro_next", "ff_5_intro_next_d"}));
  EXPECT_TRUE(log.Contains("[Splash] Next scene loaded sceneName=Garage"));
  for (const std::string& error : log.Messages(engine::LogType::Error))
    EXPECT_EQ(error.find("[Splash]"), std::string::npos) << error;
}

// Uses the real views and buttons. A server value replaces the shipped intro_config with two Click
// screens, one with a two-second countdown and one with none.
TEST_F(IntroSceneTest, ClickScreensOfTheSceneWaitForTheirNextButtons) {
  ApplyRemoteConfiguration({{"intro_config", R"({"nextSceneName": "Garage", "IntroEntries": [
      {"type": 0, "actionType": 0, "introTime": 2, "showCountDownText": true},
      {"type": 1, "actionType": 0, "introTime": 0}]})"}});
  engine::SceneManager::LoadScene(kIntroScene);
  Step(2);
  // Find skips inactive objects, so null means the button exists but is not shown.
  EXPECT_EQ(engine::GameObject::Find("IntroCanvas/IntroLayoutAL/Next"), nullptr) << "hidden during the countdown";
  RunFor(2.1);
  engine::GameObject* first = engine::GameObject::Find("IntroCanvas/IntroLayoutAL/Next");
  ASSERT_NE(first, nullptr);
  // The countdown ended at 2 seconds. Staying out of the garage for 5 more shows that the screen
  // waits for its tap.
  RunFor(5);
  EXPECT_FALSE(InGarage());
  first->GetComponent<engine::Button>()->OnPointerClick({});
  // Gives the intro frames to leave the first screen and show the second, whose button needs no
  // countdown.
  Step(2);
  engine::GameObject* second = engine::GameObject::Find("IntroCanvas/IntroLayoutAR/Next");
  ASSERT_NE(second, nullptr) << "no countdown: the button shows at once";
  EXPECT_EQ(engine::GameObject::Find("IntroCanvas/IntroLayoutAL"), nullptr) << "one screen at a time";
  second->GetComponent<engine::Button>()->OnPointerClick({});
  EXPECT_TRUE(engine::Engine::RunUntil(InGarage, 5));
}

}  // namespace
}  // namespace AppBootstrap::Splash
