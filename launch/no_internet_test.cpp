/*
 * Drives the connectivity guard with simulated reachability and checks its verdict, its pop-up and
 * the time scale. The fixture boots a scene and builds the guard from its prefab; Online changes
 * the reachability, and the guard notices it at the next Step. Scene loads check that the first
 * guard and its pop-up live on while a later copy does not.
 */
#include "launch/no_internet.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "launch/splash_view_types.h"
#include "testsupport/engine_fixture.h"

namespace launch {
namespace {

using engine::NetworkReachability;

// The guard as its template builds it, in the first of two scenes, online at start.
class NoInternetTrackingTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::SceneManager::RegisterScene("First", [] {});
    engine::SceneManager::RegisterScene("Second", [] {});
    engine::Engine::Boot("First");
    // Set before the first Step, so the guard's first verdict is InternetAvailable and no pop-up
    // comes up.
    engine::Application::set_internetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    RegisterSplashViews();
    engine::GameObject* root = engine::Instantiate(engine::Prefab::Find("Splash/NoInternet"));
    ASSERT_NE(root, nullptr);
    guard = root->GetComponent<NoInternetTracking>();
    ASSERT_NE(guard, nullptr);
    popup = guard->_noInternetPopup.get();
    ASSERT_NE(popup, nullptr);
  }
  void Online(bool online) {
    // Carrier data here and a local network in SetUp: the guard takes both as a link, since it
    // compares with NotReachable alone.
    engine::Application::set_internetReachability(online ? NetworkReachability::ReachableViaCarrierDataNetwork
                                                         : NetworkReachability::NotReachable);
  }

  NoInternetTracking* guard = nullptr;
  NoInternetPopup* popup = nullptr;
};

TEST_F(NoInternetTrackingTest, HasNoVerdictBeforeItsFirstFrameAndNoPopupWhileOnline) {
  EXPECT_EQ(guard->internetStatus(), InternetStatus::None);
  Step();
  EXPECT_EQ(guard->internetStatus(), InternetStatus::InternetAvailable);
  EXPECT_FALSE(popup->IsEnable());
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

// The scale the game had when the link dropped comes back with the link.
class NoInternetRestoreTest : public NoInternetTrackingTest, public ::testing::WithParamInterface<float> {};

TEST_P(NoInternetRestoreTest, ADropStopsTimeBehindThePopupAndTheReturnRestoresTheEarlierScale) {
  const float gameScale = GetParam();
  engine::Time::set_timeScale(gameScale);
  // One frame online first: the guard leaves the game's scale alone while the link is up and the
  // pop-up is hidden.
  Step();
  Online(false);
  Step();
  EXPECT_EQ(guard->internetStatus(), InternetStatus::InternetNotAvailable);
  EXPECT_TRUE(popup->IsEnable());
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  const float gameTime = engine::Time::time();
  // With the scale at 0, three seconds of frames add nothing to game time. They also run the
  // guard's offline Update again, which must not save the 0 over the kept scale.
  RunFor(3.0);
  EXPECT_EQ(engine::Time::time(), gameTime) << "game time stands still offline";
  EXPECT_EQ(engine::Time::timeScale(), 0.f);

  Online(true);
  Step();
  EXPECT_EQ(guard->internetStatus(), InternetStatus::InternetAvailable);
  EXPECT_FALSE(popup->IsEnable());
  EXPECT_EQ(engine::Time::timeScale(), gameScale);
}

// The values 0.3 and 2 tell a restored scale from a plain reset to 1.
INSTANTIATE_TEST_SUITE_P(GameScales, NoInternetRestoreTest, ::testing::Values(1.f, 0.3f, 2.f),
                         [](const ::testing::TestParamInfo<float>& info) {
                           // Test names cannot hold a decimal point, so the scale is given in
                           // tenths: 0.3 becomes Scale3Tenths and 2 becomes Scale20Tenths.
                           return "Scale" + std::to_string(static_cast<int>(info.param * 10.f)) + "Tenths";
                         });

TEST_F(NoInternetTrackingTest, GuardsEverySceneAfterTheSplashWithItsPopup) {
  Step();
  engine::SceneManager::LoadScene("Second");
  Step(2);
  ASSERT_TRUE(engine::WeakRef<NoInternetTracking>(guard)) << "kept across scene loads";
  ASSERT_TRUE(engine::WeakRef<NoInternetPopup>(popup)) << "together with its pop-up";
  // Set after the load, so the drop has to save the scale in force now rather than an earlier one.
  engine::Time::set_timeScale(0.5f);
  Online(false);
  Step();
  EXPECT_TRUE(popup->IsEnable());
  Online(true);
  Step();
  EXPECT_FALSE(popup->IsEnable());
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
}

// The splash loaded again brings another guard: it answers with the first one's verdict, shows no
// pop-up of its own, and goes with its scene, so the run keeps one guard however often the splash loads.
TEST_F(NoInternetTrackingTest, OneMadeWhenTheSplashLoadsAgainAnswersForTheFirstAndGoesWithItsScene) {
  Step();
  engine::SceneManager::LoadScene("Second");
  Step(2);
  engine::GameObject* root = engine::Instantiate(engine::Prefab::Find("Splash/NoInternet"));
  ASSERT_NE(root, nullptr);
  // Weak references, because the next scene load destroys both objects and the checks after it
  // must still be able to ask.
  engine::WeakRef<NoInternetTracking> again(root->GetComponent<NoInternetTracking>());
  engine::WeakRef<NoInternetPopup> itsPopup(again->_noInternetPopup.get());
  Online(false);
  Step();
  EXPECT_EQ(again->internetStatus(), InternetStatus::InternetNotAvailable) << "the first guard's verdict";
  EXPECT_TRUE(popup->IsEnable());
  EXPECT_FALSE(itsPopup->IsEnable()) << "one pop-up";
  Online(true);
  Step();
  EXPECT_EQ(again->internetStatus(), InternetStatus::InternetAvailable);
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  // The copy was made while Second was loaded, so leaving that scene destroys it.
  engine::SceneManager::LoadScene("First");
  Step(2);
  EXPECT_FALSE(again) << "not kept across scene loads";
  EXPECT_FALSE(itsPopup);
  ASSERT_TRUE(engine::WeakRef<NoInternetTracking>(guard));
}

TEST_F(NoInternetTrackingTest, ThePopupTogglesShowOneContentAtATime) {
  engine::GameObject* tryReconnect = popup->tryReconnectContent.get();
  engine::GameObject* reconnect = popup->reconnectContent.get();
  ASSERT_TRUE(tryReconnect && reconnect);
  // The second toggle has to undo the first, so both contents are seen on and off whatever the
  // prefab starts with.
  popup->ToggleReconnect();
  EXPECT_FALSE(tryReconnect->activeSelf());
  EXPECT_TRUE(reconnect->activeSelf());
  popup->ToggleTryReconnect();
  EXPECT_TRUE(tryReconnect->activeSelf());
  EXPECT_FALSE(reconnect->activeSelf());
}

}  // namespace
}  // namespace launch
