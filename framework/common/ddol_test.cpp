#include "framework/common/ddol.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;

class DDOLTest : public testsupport::EngineTest {
 protected:
  // Records which events the host raised, in order.
  void Listen(DDOL* host) {
    subs_.Add(host->OnBackToTheGame.Subscribe([this] { events_.push_back("back"); }));
    subs_.Add(host->OnAppPause.Subscribe([this] { events_.push_back("pause"); }));
    subs_.Add(host->OnAppResume.Subscribe([this] { events_.push_back("resume"); }));
    subs_.Add(host->OnAppQuit.Subscribe([this] { events_.push_back("quit"); }));
    subs_.Add(host->OnAppPauseChanged.Subscribe([this](bool p) { events_.push_back(p ? "changed:1" : "changed:0"); }));
  }

  std::vector<std::string> events_;
  engine::SubscriptionBag subs_;
};

TEST_F(DDOLTest, InstanceCreatesOnePersistentHostNamedDDOL) {
  engine::SceneManager::RegisterScene("Garage", [] {});
  DDOL* host = DDOL::Instance();
  EXPECT_EQ(DDOL::Instance(), host);
  DDOL::Instance()->Preload();
  const auto hosts = engine::FindObjectsOfType<DDOL>();
  ASSERT_EQ(hosts.size(), 1u);
  EXPECT_EQ(hosts[0]->gameObject()->name(), "DDOL");

  engine::WeakRef<DDOL> ref = host;
  engine::SceneManager::LoadScene("Garage");
  Step(2);
  EXPECT_TRUE(ref.alive());
  EXPECT_EQ(DDOL::Instance(), host);
}

TEST_F(DDOLTest, ASecondHostInASceneStaysUnregistered) {
  DDOL* placed = engine::GameObject::Create("Placed")->AddComponent<DDOL>();
  DDOL* extra = engine::GameObject::Create("Extra")->AddComponent<DDOL>();
  EXPECT_EQ(DDOL::Instance(), placed);
  EXPECT_TRUE(extra->isActiveAndEnabled());
  engine::Object::DestroyImmediate(placed->gameObject());
  DDOL* made = DDOL::Instance();
  EXPECT_NE(made, extra);
  EXPECT_EQ(made->gameObject()->name(), "DDOL");
}

TEST_F(DDOLTest, PauseAndResumeFollowTheAppState) {
  DDOL* host = DDOL::Instance();
  Listen(host);
  EXPECT_EQ(host->state(), AppState::OpenApp);
  engine::Engine::SetPaused(true);
  EXPECT_EQ(host->state(), AppState::PauseApp);
  engine::Engine::SetPaused(false);
  EXPECT_EQ(host->state(), AppState::ResumeApp);
  engine::Engine::SetPaused(true);
  engine::Engine::SetPaused(false);
  EXPECT_THAT(events_, ElementsAre("pause", "changed:1", "resume", "changed:0", "pause", "changed:1", "resume",
                                   "changed:0"));
}

TEST_F(DDOLTest, TheFirstResumeWithoutAPauseIsBackToTheGame) {
  // A host made while the app is in the background sees a resume before any pause of its own.
  engine::Engine::SetPaused(true);
  DDOL* host = DDOL::Instance();
  Listen(host);
  engine::Engine::SetPaused(false);
  EXPECT_EQ(host->state(), AppState::OpenApp);
  engine::Engine::SetPaused(true);
  engine::Engine::SetPaused(false);
  EXPECT_THAT(events_, ElementsAre("back", "changed:0", "pause", "changed:1", "resume", "changed:0"));
}

TEST_F(DDOLTest, RaisesEveryFrameAndQuit) {
  DDOL* host = DDOL::Instance();
  Listen(host);
  int frames = 0;
  subs_.Add(host->OnEveryFrame.Subscribe([&] { ++frames; }));
  Step(3);
  EXPECT_EQ(frames, 3);
  engine::Engine::QuitNow();
  EXPECT_THAT(events_, ElementsAre("quit"));
}

}  // namespace
}  // namespace tarn
