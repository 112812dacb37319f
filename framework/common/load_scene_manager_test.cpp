/*
 * Checks the order of the loader's stages with transitions that write what they are asked into a
 * journal. The static events write into the same journal, so one list shows transition calls and
 * events interleaved. Time moves only through Step, and a load stays unfinished until the test
 * calls Hide, which runs the completion kept from EndLoad. The gated variant also holds back the
 * beginning of a load until its gate is called.
 */
#include "framework/common/load_scene_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "framework/common/ddol.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using Lines = std::vector<std::string>;

// A global, because the transitions are built by template functions and the event handlers capture
// nothing, so neither can reach the fixture. While it is null, notes are dropped.
Lines* g_journal = nullptr;
void Note(std::string line) {
  if (g_journal) g_journal->push_back(std::move(line));
}

// Writes what the loader asks of it; EndLoad keeps its completion for the test to run.
class RecordingTransition : public AnimLoadSceneBase {
 public:
  void StartLoad(const std::string& sceneName) override { Note("StartLoad " + sceneName); }
  void UpdateLoad(float progress) override { progresses.push_back(progress); }
  void EndLoad(const std::string& sceneName, std::function<void()> onComplete) override {
    Note("EndLoad " + sceneName);
    pending = std::move(onComplete);
  }
  // The completion is taken out before it runs, so a second Hide does nothing and a load started
  // from inside it can store a new one.
  void Hide() {
    if (auto done = std::exchange(pending, nullptr)) done();
  }
  std::vector<float> progresses;
  std::function<void()> pending;
};

// Holds the load back until the test lets it go.
class GatedTransition : public RecordingTransition {
 public:
  void BeforeLoad(const std::string& sceneName, std::function<void()> onComplete) override {
    Note("BeforeLoad " + sceneName);
    gate = std::move(onComplete);
  }
  std::function<void()> gate;
};

class LoadSceneManagerTest : public testsupport::EngineTest {
 protected:
  // The settings file and the templates must be in place before the first Instance call, since the
  // loader reads its settings and spawns the default transition just once, in its own set-up.
  void SetUp() override {
    static int counter = 0;
    // Process id and counter give each test its own folder, so tests running side by side do not
    // delete each other's settings.
    root_ = std::filesystem::temp_directory_path() /
            ("load_scene_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(root_);
    std::ofstream(root_ / "Load scene settings.json")
        << R"({"$type": "LoadSceneSettings", "orderInLayer": 50, "loadSceneAnimDefault": "Recording transition"})";
    engine::Resources::SetAssetRoot(root_);
    g_journal = &journal;
    LoadSceneManager::RegisterTemplate();
    recording = engine::Prefab::Register("Recording transition",
                                         [](engine::GameObject* root) { root->AddComponent<RecordingTransition>(); });
    otherRecording = engine::Prefab::Register("Other recording transition",
                                              [](engine::GameObject* root) { root->AddComponent<RecordingTransition>(); });
    gated = engine::Prefab::Register("Gated transition",
                                     [](engine::GameObject* root) { root->AddComponent<GatedTransition>(); });
    engine::SceneManager::RegisterScene("Freeroam_Newmap", [] {});
    engine::SceneManager::RegisterScene("Garage", [] {});
    engine::Engine::Boot("Freeroam_Newmap");
    loader = LoadSceneManager::Instance();
    subscriptions += LoadSceneManager::BeforeExitScene().Subscribe([] { Note("BeforeExitScene"); });
    subscriptions += LoadSceneManager::OnLoadingScene().Subscribe([] { Note("OnLoadingScene"); });
    subscriptions += LoadSceneManager::OnLoadSceneDone().Subscribe([](std::string s) {
      // The suffix records the flag at the moment of the event, which a check after the frame
      // could not tell.
      Note("OnLoadSceneDone " + s + (LoadSceneManager::IsLoading() ? " (loading)" : " (idle)"));
    });
    subscriptions += LoadSceneManager::OnSceneReady().Subscribe([](std::string s) {
      Note("OnSceneReady " + s + (LoadSceneManager::IsLoading() ? " (loading)" : " (idle)"));
    });
  }
  // The handlers go first, then the engine; the journal pointer is dropped only after that, so a
  // note written during the shutdown still has a living list.
  void TearDown() override {
    subscriptions.Clear();
    EngineTest::TearDown();
    g_journal = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // The cast holds because the settings name the recording template as the default.
  RecordingTransition* Default() { return static_cast<RecordingTransition*>(loader->animDefault()); }
  int CanvasOrder() { return loader->GetComponent<engine::Canvas>()->sortingOrder(); }

  std::filesystem::path root_;
  Lines journal;
  engine::SubscriptionBag subscriptions;
  const engine::Prefab* recording = nullptr;
  const engine::Prefab* otherRecording = nullptr;
  const engine::Prefab* gated = nullptr;
  LoadSceneManager* loader = nullptr;
};

TEST_F(LoadSceneManagerTest, SetUpMakesOnePersistentLoaderWithItsCanvasOrderAndAHiddenDefault) {
  EXPECT_EQ(LoadSceneManager::Instance(), loader);
  EXPECT_EQ(loader->transform()->parent(), DDOL::Instance()->transform());
  EXPECT_EQ(CanvasOrder(), 50);
  ASSERT_NE(Default(), nullptr);
  EXPECT_EQ(Default()->transform()->parent(), loader->transform());
  EXPECT_FALSE(Default()->gameObject()->activeSelf());
  // The default transition exists by now but is not listed; the list is for explicit templates.
  EXPECT_TRUE(loader->listAnim().empty());
  EXPECT_EQ(loader->LastScene(), "");
  EXPECT_FALSE(LoadSceneManager::IsLoading());
}

TEST_F(LoadSceneManagerTest, AnAnimatedLoadRaisesItsStagesInOrder) {
  bool ready = false;
  AnimLoadSceneBase* anim = loader->LoadScene("Garage", nullptr, [&] { Note("onDone"); });
  EXPECT_EQ(anim, Default());
  EXPECT_TRUE(LoadSceneManager::IsLoading());
  EXPECT_EQ(LoadSceneManager::currentLoadType(), LoadType::LoadSceneAnim);
  // Already set without a Step: the routine runs up to its first wait inside the LoadScene call,
  // which covers StartLoad and BeforeExitScene too.
  EXPECT_EQ(loader->LastScene(), "Freeroam_Newmap");
  subscriptions += LoadSceneManager::OnSceneReady().Subscribe([&](std::string) { ready = true; });
  Step(10);
  // The engine reports the scene as loaded before the routine notices that the operation is done,
  // so OnLoadSceneDone comes ahead of onDone.
  EXPECT_THAT(journal, ElementsAre("StartLoad Garage", "BeforeExitScene", "OnLoadingScene",
                                   "OnLoadSceneDone Garage (loading)", "onDone", "EndLoad Garage"));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Garage");
  EXPECT_EQ(loader->CurrentScene(), "Garage");
  EXPECT_TRUE(LoadSceneManager::IsLoading()) << "until the transition has hidden itself";
  EXPECT_FALSE(ready);
  // The engine's progress is passed on as it is: at the start, then once per frame until the load is
  // done (the engine moves it at the end of each frame, so the first frame still reads 0).
  EXPECT_THAT(Default()->progresses,
              ::testing::Pointwise(::testing::FloatNear(1e-6f), std::vector<float>{0.f, 0.f, 0.18f, 0.36f, 0.54f, 0.72f}));
  journal.clear();
  // Runs the completion kept from EndLoad, which clears the flag and then raises the event, hence
  // idle in the entry.
  Default()->Hide();
  EXPECT_THAT(journal, ElementsAre("OnSceneReady Garage (idle)"));
  EXPECT_EQ(loader, LoadSceneManager::Instance()) << "the loader outlives the scenes it loads";
}

TEST_F(LoadSceneManagerTest, TheHalfWayEventNeedsAProgressAboveHalfBeforeTheLoadIsDone) {
  struct Case {
    int frames;
    int halfWayEvents;
  };
  // With one or two frames the load is done before a value above one half is polled; three frames
  // are the shortest case here that shows one. The eight-frame case has several such values and
  // still one event.
  for (const Case& c : {Case{1, 0}, Case{2, 0}, Case{3, 1}, Case{8, 1}}) {
    engine::SceneManager::SetAsyncLoadFrames(c.frames);
    journal.clear();
    // Odd counts go to the garage and even ones back, so with 1, 2, 3 and 8 each load leaves for
    // the other scene.
    loader->LoadScene(c.frames % 2 ? "Garage" : "Freeroam_Newmap");
    Step(c.frames + 3);
    Default()->Hide();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "OnLoadingScene"), c.halfWayEvents) << c.frames << " frames";
  }
}

TEST_F(LoadSceneManagerTest, APlainLoadEndsInTheSceneLoadedHandlerAndIgnoresOnDone) {
  bool onDone = false;
  EXPECT_EQ(loader->LoadScene("Garage", nullptr, [&] { onDone = true; }, LoadType::Default), nullptr);
  // The engine changes the scene in the next frame, so the flag is still up here. The handler
  // clears it before raising its event, which is why the entry below says idle.
  EXPECT_TRUE(LoadSceneManager::IsLoading());
  Step();
  EXPECT_THAT(journal, ElementsAre("BeforeExitScene", "OnLoadSceneDone Garage (idle)"));
  EXPECT_FALSE(onDone);
  EXPECT_EQ(loader->LastScene(), "") << "only animated loads remember the scene they leave";
  EXPECT_TRUE(Default()->progresses.empty());
}

TEST_F(LoadSceneManagerTest, AStartedTransitionWaitsForItsBeforeLoadToLetTheLoadGo) {
  auto* anim = static_cast<GatedTransition*>(loader->LoadScene("Garage", gated));
  ASSERT_NE(anim, nullptr);
  Step(10);
  // Ten frames pass with nothing but this entry: the scene is not even requested before the gate
  // opens.
  EXPECT_THAT(journal, ElementsAre("BeforeLoad Garage"));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Freeroam_Newmap");
  anim->gate();
  Step(10);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Garage");
  EXPECT_EQ(journal.back(), "EndLoad Garage");
}

TEST_F(LoadSceneManagerTest, TransitionsAreReusedByTheirConcreteType) {
  AnimLoadSceneBase* gatedOnce = loader->LoadScene("Garage", gated);
  static_cast<GatedTransition*>(gatedOnce)->gate();
  Step(10);
  static_cast<RecordingTransition*>(gatedOnce)->Hide();
  // This load is left waiting at its gate; only the identity of the transition matters here.
  AnimLoadSceneBase* gatedTwice = loader->LoadScene("Freeroam_Newmap", gated);
  EXPECT_EQ(gatedTwice, gatedOnce);

  AnimLoadSceneBase* explicitDefault = loader->LoadScene("Garage", recording);
  // The gated copy derives from the recording class but is not taken for it, since types must
  // match exactly.
  EXPECT_NE(explicitDefault, loader->animDefault()) << "the default template named explicitly makes its own copy";
  EXPECT_EQ(loader->LoadScene("Garage", otherRecording), explicitDefault) << "another template of the same type";
  // One gated and one recording copy, although three templates were used.
  EXPECT_EQ(loader->listAnim().size(), 2u);

  engine::WeakRef<AnimLoadSceneBase> gone(explicitDefault);
  loader->RemoveAllAnimObj();
  // The list is empty at once, but the objects are destroyed only as the frame runs.
  Step();
  EXPECT_FALSE(gone.alive());
  EXPECT_TRUE(loader->listAnim().empty());
  EXPECT_NE(loader->animDefault(), nullptr);
}

TEST_F(LoadSceneManagerTest, OtherCodesLoadsAreReportedAndResetTheCanvasOrder) {
  // Any value other than the 50 from the settings will do, so that the return to 50 can be seen.
  loader->GetComponent<engine::Canvas>()->set_sortingOrder(3);
  LoadSceneManager::set_IsLoading(true);
  engine::SceneManager::LoadScene("Garage");
  Step();
  // Nothing has gone through the loader yet, so the type is still the initial plain one and the
  // handler clears the flag set by hand.
  EXPECT_THAT(journal, ElementsAre("OnLoadSceneDone Garage (idle)")) << "the last load through the loader was plain";
  EXPECT_EQ(CanvasOrder(), 50);

  loader->LoadScene("Freeroam_Newmap");
  Step(10);
  Default()->Hide();
  // The remembered type is now the animated one, so the same outside load leaves the flag up this
  // time.
  journal.clear();
  LoadSceneManager::set_IsLoading(true);
  engine::SceneManager::LoadScene("Garage");
  Step();
  EXPECT_THAT(journal, ElementsAre("OnLoadSceneDone Garage (loading)")) << "an animated load clears it itself";
}

TEST_F(LoadSceneManagerTest, AnUnknownSceneEndsTheLoadInsteadOfHangingBehindTheTransition) {
  loader->LoadScene("Nowhere");
  Step(3);
  EXPECT_THAT(journal, ElementsAre("StartLoad Nowhere", "BeforeExitScene", "EndLoad Nowhere"));
  // For an unknown scene EndLoad was given a completion that only clears the flag, so no ready
  // event follows.
  Default()->Hide();
  EXPECT_FALSE(LoadSceneManager::IsLoading());
  EXPECT_EQ(journal.back(), "EndLoad Nowhere") << "no scene is ready";

  loader->LoadScene("Nowhere", nullptr, nullptr, LoadType::Default);
  // The plain path clears the flag within the call; no frame is needed.
  EXPECT_FALSE(LoadSceneManager::IsLoading());
  EXPECT_TRUE(log.Contains("Nowhere"));
}

TEST_F(LoadSceneManagerTest, ATemplateWithoutATransitionIsReportedAndTheLoadStillRuns) {
  const engine::Prefab* empty = engine::Prefab::Register("Empty", [](engine::GameObject*) {});
  // The default transition does not step in for the broken template: the load runs uncovered.
  EXPECT_EQ(loader->LoadScene("Garage", empty), nullptr);
  EXPECT_TRUE(log.Contains("Cannot spawn anim "));
  Step(10);
  // With no transition to wait for, the ready event comes by itself, without Hide.
  EXPECT_THAT(journal, ElementsAre("BeforeExitScene", "OnLoadingScene", "OnLoadSceneDone Garage (loading)",
                                   "OnSceneReady Garage (idle)"));
}

}  // namespace
}  // namespace tarn
