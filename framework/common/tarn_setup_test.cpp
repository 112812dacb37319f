/*
 * Runs the set-up object in a booted engine and checks what a debug preset does to the panel, the
 * flow log, the tracking hook and the engine log. Tests that need a preset write a small settings
 * asset into a temporary folder before they create the object, because its Awake already reads the
 * asset. The last test takes the preset from the authored asset instead and goes through a startup
 * hook and a first scene.
 */
#include "framework/common/tarn_setup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

// A running app whose settings asset lives in a private folder.
class TarnSetupTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    static int counter = 0;
    // The process id and the counter keep test processes running side by side, and tests within
    // one process, from sharing a folder.
    root_ = std::filesystem::temp_directory_path() /
            ("tarn_setup_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(root_);
    // Set before Boot, so that an asset loaded during start-up is looked for in this folder.
    engine::Resources::SetAssetRoot(root_);
    engine::Engine::Boot();
  }
  void TearDown() override {
    EngineTest::TearDown();
    std::error_code ec;
    // The error_code overload reports failure without throwing, so a folder that cannot be removed
    // does not fail the test.
    std::filesystem::remove_all(root_, ec);
  }
  void WriteSettings(int preset) {
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the asset is loaded.
    std::ofstream(root_ / "Configs SO.json") << R"({"$type": "NetConfigsSO", "debug_Preset": )" << preset << "}";
  }
  TARN_SETUP* CreateSetup(const char* name = "TARN_SETUP") {
    // Adding the component runs Awake, so registration and the first refresh are done when this
    // returns.
    return engine::GameObject::Create(name)->AddComponent<TARN_SETUP>();
  }
  static bool EngineLogOn() { return engine::Logger::Instance().logEnabled(); }

  std::filesystem::path root_;
};

TEST_F(TarnSetupTest, OffThenNormalDebugThenOffDrivesThePanelAndTheEngineLog) {
  WriteSettings(3);
  CreateSetup();
  EXPECT_FALSE(TARN_SETUP::debugPanelInitialized());
  EXPECT_EQ(DebugPanel::initializeCount(), 0);
  EXPECT_FALSE(EngineLogOn());
  engine::Debug::Log("silenced");
  EXPECT_TRUE(log.Messages().empty());

  // No refresh is called by hand: the checks below hold only if changing the preset triggers one.
  NetConfigsSO::Ins()->SetDebugPreset(DebugPreset::NormalDebug);
  EXPECT_TRUE(TARN_SETUP::debugPanelInitialized());
  EXPECT_EQ(DebugPanel::initializeCount(), 1);
  EXPECT_TRUE(EngineLogOn());
  EXPECT_EQ(NetFlowDebugSystem::CurrentPreset(), DebugPreset::NormalDebug);

  NetConfigsSO::Ins()->SetDebugPreset(DebugPreset::Off);
  EXPECT_FALSE(EngineLogOn());
  // Switching to Off silences the engine log but does not undo the panel's start.
  EXPECT_TRUE(TARN_SETUP::debugPanelInitialized());
  NetConfigsSO::Ins()->SetDebugPreset(DebugPreset::FullDebug);
  EXPECT_EQ(DebugPanel::initializeCount(), 1);  // once per run
}

TEST_F(TarnSetupTest, RefreshReloadsTheFlowLogThenRoutesTrackingThenSetsTheEngineLog) {
  WriteSettings(0);
  std::vector<std::pair<DebugPreset, bool>> seen;
  // Records what the hook can see while it runs. The new flow log preset together with an engine
  // log that is still off proves that the hook sits between those two steps.
  TARN_SETUP::SetTrackingRoutingHook([&] { seen.emplace_back(NetFlowDebugSystem::CurrentPreset(), EngineLogOn()); });
  int consoleStarts = 0;
  DebugPanel::SetInitializer([&] { ++consoleStarts; });
  // Off beforehand; otherwise the hook could not tell whether the refresh had already switched the
  // log on.
  engine::Logger::Instance().set_logEnabled(false);
  CreateSetup();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::make_pair(DebugPreset::QuickDebug, false));
  EXPECT_TRUE(EngineLogOn());
  EXPECT_EQ(consoleStarts, 1);
}

TEST_F(TarnSetupTest, AFailingRoutingHookDoesNotStopTheRefresh) {
  WriteSettings(3);
  TARN_SETUP::SetTrackingRoutingHook([] { throw std::runtime_error("routing down"); });
  CreateSetup();
  EXPECT_FALSE(EngineLogOn());
  engine::Logger::Instance().set_logEnabled(true);
  // The message is there although the refresh ends with the log off, as the hook fails before that
  // last step.
  EXPECT_THAT(log.Messages(engine::LogType::Error),
              ::testing::ElementsAre("[TARN_SETUP] Tracking routing refresh failed: routing down"));
}

TEST_F(TarnSetupTest, WithoutTheSettingsAssetNothingChanges) {
  int routed = 0;
  TARN_SETUP::SetTrackingRoutingHook([&] { ++routed; });
  CreateSetup();
  // The log keeps its earlier state, because the refresh returns before its first step when the
  // asset is missing.
  EXPECT_TRUE(EngineLogOn());
  EXPECT_FALSE(TARN_SETUP::debugPanelInitialized());
  EXPECT_EQ(routed, 0);
  EXPECT_EQ(NetFlowDebugSystem::CurrentPreset(), DebugPreset::Off);
  EXPECT_TRUE(NetFlowDebugSystem::RuntimeState().Enabled);
}

TEST_F(TarnSetupTest, InsRegistersTheLatestAndFindsAnotherWhenItIsGone) {
  WriteSettings(2);
  EXPECT_EQ(TARN_SETUP::Ins(), nullptr);
  TARN_SETUP* first = CreateSetup("First");
  // Its Awake takes over the registration and leaves the first object alive.
  TARN_SETUP* second = CreateSetup("Second");
  EXPECT_EQ(TARN_SETUP::Ins(), second);
  engine::Object::DestroyImmediate(second->gameObject());
  // The weak reference is dead by now, so Ins searches for a live object and registers it; the
  // second call reads that registration.
  EXPECT_EQ(TARN_SETUP::Ins(), first);
  EXPECT_EQ(TARN_SETUP::Ins(), first);
}

TEST_F(TarnSetupTest, TheSetUpObjectSurvivesSceneLoads) {
  WriteSettings(2);
  engine::SceneManager::RegisterScene("Garage", [] {});
  // Held weakly, so that the last check can ask whether the object is alive without touching a
  // destroyed one.
  engine::WeakRef<TARN_SETUP> setup = CreateSetup();
  engine::SceneManager::LoadScene("Garage");
  // Frames are run so that the load can finish before the active scene is read.
  Step(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Garage");
  EXPECT_TRUE(setup.alive());
}

TEST_F(TarnSetupTest, OpenAdActionIsAPlainMarker) {
  EXPECT_EQ(TARN_SETUP::OpenAdAction(), EOAAction::NONE);
  TARN_SETUP::set_OpenAdAction(EOAAction::RATE);
  EXPECT_EQ(TARN_SETUP::OpenAdAction(), EOAAction::RATE);
}

// The app's wiring: the flow log reads its preset before the first scene, whose set-up object then
// brings the engine log and the panel into line with the authored settings asset.
class TarnSetupBootTest : public testsupport::EngineTest {};

TEST_F(TarnSetupBootTest, StartupHookAndFirstSceneApplyTheAuthoredPreset) {
  // The expected value is read from the asset itself, so the test holds whichever preset is
  // authored.
  const DebugPreset authored = NetConfigsSO::Ins()->Debug_Preset();
  // Drops what was just loaded, so that the start-up has to load the asset itself.
  engine::Resources::UnloadAll();
  std::vector<DebugPreset> atFirstScene;
  engine::Engine::AddStartupHook(&NetFlowDebugSystem::InitConfigs);
  engine::SceneManager::RegisterScene("Splash", [&] {
    // Recorded before the set-up object exists, so the refresh in Awake cannot have set the preset
    // seen here.
    atFirstScene.push_back(NetFlowDebugSystem::CurrentPreset());
    engine::GameObject::Create("TARN_SETUP")->AddComponent<TARN_SETUP>();
  });
  engine::Engine::Boot("Splash");
  EXPECT_THAT(atFirstScene, ::testing::ElementsAre(authored));
  ASSERT_NE(TARN_SETUP::Ins(), nullptr);
  EXPECT_EQ(engine::Logger::Instance().logEnabled(), authored != DebugPreset::Off);
  EXPECT_EQ(TARN_SETUP::debugPanelInitialized(), authored != DebugPreset::Off);
}

}  // namespace
}  // namespace tarn
