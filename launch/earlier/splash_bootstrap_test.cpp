/*
 * Drives the earlier splash from its real prefab on simulated time and checks the tracked events,
 * the active scene and the view's texts. The fixture boots a splash scene and injects a switchable
 * SDK service and a fixed configuration text, while the other services are those the installer
 * makes. Each test changes these inputs before or between calls to RunFor, whose lengths are
 * chosen against the sequence's own waits, above all the five seconds for Firebase. The view tests
 * reuse the same prefab with the sequence switched off, so that only the test moves the bar.
 */
#include "launch/earlier/splash_bootstrap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "launch/earlier/splash_loading_view.h"
#include "launch/splash_view_types.h"
#include "platform/device/device.h"
#include "platform/firebase/sim_firebase_analytics.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace AppBootstrap::Splash {
namespace {

using ::testing::ElementsAre;

// The SDKs are ready when the test says so.
class SwitchedSdk : public ISplashSdkInitializationService {
 public:
  bool ready = true;
  engine::Task<> WaitUntilReadyAsync(engine::CancellationToken token) override {
    // Reads the member at each poll, so a test that flips ready in the middle of a run releases a
    // wait already under way.
    auto isReady = [this] { return ready; };
    co_await engine::WaitUntilAsync(isReady, token);
  }
};

// "splash_config" from a fixed text ("ads_info_config" is absent).
class FixedSplashConfig : public SplashConfigProvider {
 public:
  std::string text;

 protected:
  // Replaces only the source of the text; parsing and error handling in LoadSplashConfig remain
  // the real ones. Any other key reads as empty.
  std::string ReadRemoteText(std::string_view key) override { return key == SplashConfigKey ? text : std::string(); }
};

// The earlier splash as its template builds it in a splash scene, chosen by the settings asset, with
// the garage and a drive scene to go to.
class SplashBootstrapTest : public testsupport::EngineTest {
 protected:
  // The scenes are registered before Boot names one of them, and the views before Build looks up
  // their prefab.
  void SetUp() override {
    engine::SceneManager::RegisterScene("Splash", [] {});
    engine::SceneManager::RegisterScene("Garage", [] {});
    engine::SceneManager::RegisterScene("Drive", [] {});
    engine::Engine::Boot("Splash");
    // Online by default, so the network step passes unless a test configures the device otherwise.
    engine::Application::set_internetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    tarn::NetConfigsSO* settings = tarn::NetConfigsSO::Ins();
    ASSERT_NE(settings, nullptr);
    settings->splash_EarlierBootstrap = true;
    launch::RegisterSplashViews();
    config->text = R"({"seconds": 1, "nextSceneName": "Drive", "isAdsLoadAsync": false, "adEntryLoadings": []})";
  }
  SplashBootstrap* Build() {
    engine::GameObject* root = engine::Instantiate(engine::Prefab::Find("Splash/EarlierSplash"));
    auto* bootstrap = root ? root->GetComponent<SplashBootstrap>() : nullptr;
    // Has to happen before the first frame, because Start runs the installer, which reads these
    // slots. The three nulls stand for network, ads runner and scene transition and give the
    // default services.
    if (bootstrap) bootstrap->Inject({nullptr, sdk, config, nullptr, nullptr});
    return bootstrap;
  }
  static std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const auto& e : platform::Sdks::SimulatedFirebaseAnalytics().events()) names.push_back(e.name);
    return names;
  }
  static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

  std::shared_ptr<SwitchedSdk> sdk = std::make_shared<SwitchedSdk>();
  std::shared_ptr<FixedSplashConfig> config = std::make_shared<FixedSplashConfig>();
};

// Firebase holds the start until 5 s, so at 8 s the network events are in and the SDK switch alone
// blocks the rest. Once it is on, 5 s cover the half-second settling pause and the remaining
// steps.
TEST_F(SplashBootstrapTest, RunsItsFourStepsInOrderAndOpensTheConfiguredScene) {
  SplashBootstrap* bootstrap = Build();
  ASSERT_NE(bootstrap, nullptr);
  sdk->ready = false;
  RunFor(8.0);  // Firebase is never ready here: its wait gives up after 5 s
  EXPECT_THAT(Events(), ElementsAre("ff_1_it", "ff_1_it_d")) << "waiting for the SDKs";
  sdk->ready = true;
  RunFor(5.0);
  EXPECT_THAT(Events(), ElementsAre("ff_1_it", "ff_1_it_d", "ff_2_sdk_d", "ff_3_ads", "ff_3_ads_d", "ff_4_next_scene",
                                    "ff_4_next_scene_d"));
  EXPECT_EQ(ActiveScene(), "Drive");
  EXPECT_TRUE(log.Contains("Resolved splash next scene firstOpenSession=False sceneName=Drive"));
}

TEST_F(SplashBootstrapTest, OfflineAtStartShowsItsPopupAndGoesOnWhenTheLinkComesBack) {
  // The link is down from 0 s and returns at 8 s. The network step begins only after the Firebase
  // wait, at about 5 s, so the check at 7 s falls inside the outage.
  platform::Device::Current().Configure(
      {{"connectivity", nlohmann::json::array({{{"at", 0}, {"online", false}}, {{"at", 8}, {"online", true}}})}});
  SplashBootstrap* bootstrap = Build();
  ASSERT_NE(bootstrap, nullptr);
  RunFor(7.0);
  // Held weakly because the pop-up belongs to the splash and may disappear with it when the next
  // scene opens, which is why it is tested again before its second use.
  engine::WeakRef<engine::GameObject> popup = bootstrap->_noInternetPopup;
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_EQ(bootstrap->_view->loadingText->text(), "No internet. Turn it on for the best gameplay experience.");
  // Exactly one failure event, although the loop keeps rechecking while offline.
  EXPECT_THAT(Events(), ElementsAre("ff_1_it", "ff_1_w_it_f"));

  RunFor(1.2);  // back at 8 s, seen within a second
  ASSERT_GE(Events().size(), 3u);
  EXPECT_EQ(Events().at(2), "ff_1_it_d");
  if (popup) {
    EXPECT_FALSE(popup->activeSelf());
  }
  RunFor(5.0);
  EXPECT_EQ(ActiveScene(), "Drive");
}

// Remote text names the next scene: a missing record, a blank or an unknown name, or the splash itself
// (it would run the launch again, for ever), ends in the garage.
class SplashBootstrapSceneTest : public SplashBootstrapTest, public ::testing::WithParamInterface<const char*> {};

// The texts reach the garage by two routes. Missing and malformed ones give no configuration, so
// the scene step falls back by itself; the others parse, and their name is turned down when the
// scene is resolved.
TEST_P(SplashBootstrapSceneTest, AnythingButAKnownSceneOpensTheGarage) {
  config->text = GetParam();
  ASSERT_NE(Build(), nullptr);
  RunFor(12.0);
  EXPECT_EQ(ActiveScene(), "Garage");
  // The last event shows that the sequence ran to its end and that the garage was not reached by
  // some shortcut.
  EXPECT_EQ(Events().back(), "ff_4_next_scene_d");
}

const char* const kBlankScene = "{\"nextSceneName\": \"\"}";
const char* const kPathLikeScene = "{\"nextSceneName\": \"../Secret\"}";
const char* const kUnknownScene = "{\"nextSceneName\": \"Nowhere\"}";
// This name is registered in SetUp, so being a known scene is not enough: the launch scene has to
// be refused separately.
const char* const kTheSplash = "{\"nextSceneName\": \"Splash\"}";

std::string SceneCaseName(const ::testing::TestParamInfo<const char*>& info) {
  // Matched to the values by index, 0 for the empty text up to 5 for the splash itself. A new
  // value needs its name at the same position, or the lookup runs past the array.
  static const char* const names[] = {"Missing", "Malformed", "Blank", "PathLike", "Unknown", "TheSplash"};
  return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Configs, SplashBootstrapSceneTest,
                         ::testing::Values("", "{not json", kBlankScene, kPathLikeScene, kUnknownScene, kTheSplash),
                         SceneCaseName);

TEST_F(SplashBootstrapTest, StandsAsideUnlessTheSettingsChooseIt) {
  tarn::NetConfigsSO::Ins()->splash_EarlierBootstrap = false;
  ASSERT_NE(Build(), nullptr);
  // As long as the runs that do reach the garage, so the absence of events means the sequence
  // never started.
  RunFor(12.0);
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(ActiveScene(), "Splash");
}

// The earlier view's loading bar.
class SplashLoadingViewTest : public SplashBootstrapTest {
 protected:
  void SetUp() override {
    SplashBootstrapTest::SetUp();
    // Undoes the base fixture's choice before any frame runs, so Start returns at once and the
    // prefab serves only to provide a wired view.
    tarn::NetConfigsSO::Ins()->splash_EarlierBootstrap = false;
    SplashBootstrap* bootstrap = Build();
    ASSERT_NE(bootstrap, nullptr);
    view = bootstrap->_view.get();
    ASSERT_NE(view, nullptr);
  }
  std::string Percent() const { return view->processText->text(); }
  SplashLoadingView* view = nullptr;
};

TEST_F(SplashLoadingViewTest, ShowsTheNearestWholePercentWithHalvesToEven) {
  // Halves go to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14. Values outside 0 to 1
  // are clamped, so 1.7 shows 100% and -0.2 shows 0%.
  for (const auto& [progress, shown] : std::vector<std::pair<float, std::string>>{
           {0.125f, "12%"}, {0.135f, "14%"}, {0.999f, "100%"}, {1.7f, "100%"}, {-0.2f, "0%"}}) {
    view->SetProgressInstant(progress);
    EXPECT_EQ(Percent(), shown) << progress;
  }
}

TEST_F(SplashLoadingViewTest, EasesOnUnscaledTimeAndANewAnimationStartsFromWhereTheBarStands) {
  view->SetProgressInstant(0.f);
  engine::Time::set_timeScale(0.f);
  engine::Task<> first = view->AnimateProgressTo(1.f, 1.f);
  RunFor(0.5);
  const float mid = view->currentProgress();
  // Out-cubic at half time is 1 - (1 - 0.5)^3 = 0.875; the tolerance leaves room for the frame
  // step.
  EXPECT_NEAR(mid, 1.f - 0.125f, 0.03f) << "out-cubic at half time, also at time scale 0";
  engine::Task<> second = view->AnimateProgressTo(0.5f, 1.f);
  Step();
  EXPECT_TRUE(first.IsCanceled()) << "the first one was cancelled";
  // One frame into the second animation the bar lies between the old position and the new target
  // of 0.5. A restart from 0 or a jump to the target would fail one of these two checks.
  EXPECT_LE(view->currentProgress(), mid);
  EXPECT_GT(view->currentProgress(), 0.5f);
  RunFor(1.1);
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_EQ(Percent(), "50%");
}

TEST_F(SplashLoadingViewTest, FakeLoadingWalksTheLinesInProportionToTheirLength) {
  // The blank line counts as one character, which makes 20 in all. Over 2 s the first line lasts
  // 0.4 s and the blank one 0.1 s, so the third begins at 0.5 s.
  view->loadingTextLines = {"aaaa", "", "bbbbbbbbbbbbbbb"};  // 4 + 1 + 15 characters
  view->StartFakeLoading(0.f, 1.f, 2.f);
  EXPECT_EQ(view->loadingText->text(), "aaaa");
  RunFor(0.45);  // 4/20 of 2 s is 0.4 s
  EXPECT_EQ(view->loadingText->text(), "Loading...") << "a blank line";
  RunFor(0.1);
  EXPECT_EQ(view->loadingText->text(), "bbbbbbbbbbbbbbb");
  EXPECT_LT(view->currentProgress(), 1.f);
  // This is 0.85 s in, well before the 2 s are over: the bar fills by a short animation at the
  // start of a line, not evenly across the line's share.
  RunFor(0.3);  // the last line's fill animation
  EXPECT_FLOAT_EQ(view->currentProgress(), 1.f) << "the last line reaches the end";
  view->StopLoadingAndCompleteLoading("Done");
  RunFor(1.0);
  EXPECT_EQ(view->loadingText->text(), "Done");
  EXPECT_EQ(Percent(), "100%");
}

}  // namespace
}  // namespace AppBootstrap::Splash
