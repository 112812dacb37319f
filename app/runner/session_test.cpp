#include "app/runner/session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "framework/common/tarn_setup.h"
#include "game/ui/screens/popup_base.h"
#include "engine/assets/resources.h"
#include "engine/prefs/player_prefs.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "testsupport/trace_reader.h"

namespace {

// A tappable object that also reports the app's pause changes and its frames' scaled time.
struct TapTarget : engine::MonoBehaviour, engine::IPointerClickHandler {
  void OnPointerClick(const engine::PointerEventData&) override {
    engine::Debug::Log("[TapTarget] tapped at frame " + std::to_string(engine::Time::frameCount()));
    engine::PlayerPrefs::SetInt("taps", engine::PlayerPrefs::GetInt("taps") + 1);
  }
  void OnApplicationPause(bool paused) override {
    engine::Debug::Log(std::string("[TapTarget] pause ") + (paused ? "true" : "false"));
  }
};

void ComposeWithTarget() {
  app::ComposeApp();
  engine::SceneManager::RegisterScene(app::kFirstScene, [] {
    auto* canvas = engine::GameObject::Create("Canvas");
    engine::GameObject::Create("Button", canvas->transform())->AddComponent<TapTarget>();
  });
}

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("tarn-session-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    options.dataDir = (dir / "data").string();
    options.tracePath = (dir / "trace.jsonl").string();
    options.quiet = true;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  app::Scenario Parse(const std::string& text) {
    std::string error;
    auto s = app::ParseScenario(text, error);
    EXPECT_TRUE(s) << error;
    return s.value_or(app::Scenario{});
  }

  std::filesystem::path dir;
  app::Options options;
};

TEST_F(SessionTest, TapsPausesAndResumesOnTheTimeline) {
  auto scenario = Parse(R"({
    "seconds": 6,
    "steps": [
      {"at": 1.0, "do": "tap", "path": "Canvas/Button"},
      {"at": 2.0, "do": "pause"},
      {"at": 4.0, "do": "resume"},
      {"do": "tap", "path": "Canvas/Missing"},
      {"do": "timeScale", "value": 0},
      {"do": "mark", "text": "stopped"}
    ]})");
  ASSERT_EQ(app::RunSession(options, scenario, ComposeWithTarget), 0);

  testsupport::TraceReader trace(options.tracePath);
  auto tapped = trace.FindLog("[TapTarget] tapped");
  ASSERT_FALSE(tapped.is_null());
  EXPECT_NEAR(tapped["real"].get<double>(), 1.0, 1e-6);
  auto paused = trace.FindLog("[TapTarget] pause true");
  auto started = trace.FindLog("[TapTarget] pause false");
  ASSERT_FALSE(started.is_null());
  EXPECT_LT(started["real"].get<double>(), 1.0) << "a behaviour hears the running state as it wakes";
  auto resumed = trace.FindLastLog("[TapTarget] pause false");
  ASSERT_FALSE(paused.is_null());
  ASSERT_FALSE(resumed.is_null());
  EXPECT_NEAR(resumed["real"].get<double>(), 4.0, 1e-6);
  EXPECT_EQ(paused["frame"], resumed["frame"]) << "no frames run while the app is in the background";
  EXPECT_NEAR(resumed["time"].get<double>() - paused["time"].get<double>(), 0.0, 1e-9);
  EXPECT_FALSE(trace.FindLog("[Runner] tap: no active object at 'Canvas/Missing'").is_null());

  auto marks = trace.OfType("mark");
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0]["text"], "stopped");
  auto end = trace.OfType("session").back();
  EXPECT_EQ(end["event"], "end");
  EXPECT_NEAR(end["time"].get<double>(), marks[0]["time"].get<double>(), 1e-9) << "time scale 0 stops game time";
  EXPECT_NEAR(end["real"].get<double>(), 6.0, 1e-6);

  auto prefs = trace.OfType("prefs");
  ASSERT_FALSE(prefs.empty());
  EXPECT_EQ(prefs.front()["op"], "set_int");
  EXPECT_EQ(prefs.front()["key"], "taps");
  EXPECT_EQ(prefs.front()["value"], 1);
}

TEST_F(SessionTest, ASecondRunOnTheSameDataFolderSeesTheSavedProgress) {
  auto scenario = Parse(R"({"seconds": 2, "steps": [{"at": 0.5, "do": "tap", "path": "Canvas/Button"}]})");
  ASSERT_EQ(app::RunSession(options, scenario, ComposeWithTarget), 0);
  ASSERT_EQ(app::RunSession(options, scenario, ComposeWithTarget), 0);
  testsupport::TraceReader trace(options.tracePath);
  auto prefs = trace.OfType("prefs");
  ASSERT_FALSE(prefs.empty());
  EXPECT_EQ(prefs.front()["value"], 2) << "the second launch counted on from the first";
}

TEST_F(SessionTest, QuitEndsTheSessionEarly) {
  auto scenario = Parse(R"({"seconds": 30, "steps": [{"at": 1.5, "do": "quit"}]})");
  ASSERT_EQ(app::RunSession(options, scenario, ComposeWithTarget), 0);
  testsupport::TraceReader trace(options.tracePath);
  EXPECT_NEAR(trace.OfType("session").back()["real"].get<double>(), 1.5, 1e-6);
}

// Taps write one flow-log line and one plain engine line.
struct FlowTapTarget : engine::MonoBehaviour, engine::IPointerClickHandler {
  void OnPointerClick(const engine::PointerEventData&) override {
    tarn::NetFlowDebugSystem::Log(tarn::Layer::sys, tarn::Module::adslogic, "Probe tapped",
                                  [] { return std::string("by the scenario"); });
    engine::Debug::Log("[FlowTapTarget] tapped");
  }
};

class PresetSessionTest : public SessionTest {
 protected:
  // Runs a session on a copy of the assets whose settings asset carries the given preset.
  testsupport::TraceReader RunWithPreset(int preset) {
    auto assets = dir / "assets";
    std::filesystem::copy(TARN_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
    auto path = assets / "Configs SO.json";
    nlohmann::json configs;
    std::ifstream(path) >> configs;
    configs["debug_Preset"] = preset;
    std::ofstream(path) << configs.dump();
    std::string root = assets.string();
    auto compose = [root] {
      engine::Resources::SetAssetRoot(root);
      app::ComposeApp();
      engine::SceneManager::RegisterScene(app::kFirstScene, [] {
        auto* setup = engine::GameObject::Create("TARN_SETUP");
        setup->AddComponent<tarn::TARN_SETUP>();
        engine::GameObject::Create("Probe")->AddComponent<FlowTapTarget>();
      });
    };
    auto scenario = Parse(R"({"seconds": 2, "steps": [{"at": 1, "do": "tap", "path": "Probe"}]})");
    EXPECT_EQ(app::RunSession(options, scenario, compose), 0);
    return testsupport::TraceReader(options.tracePath);
  }
};

TEST_F(PresetSessionTest, TheAssetsPresetDecidesWhatTheFlowLogWrites) {
  auto trace = RunWithPreset(1);  // NormalDebug
  EXPECT_FALSE(trace.FindLog("[sys][adslogic] Probe tapped by the scenario").is_null());
  EXPECT_FALSE(trace.FindLog("[FlowTapTarget] tapped").is_null());
}

TEST_F(PresetSessionTest, PresetOffSilencesTheEngineLogEntirely) {
  auto trace = RunWithPreset(3);  // Off
  EXPECT_TRUE(trace.OfType("log").empty()) << trace.OfType("log").front().dump();
  EXPECT_EQ(trace.OfType("step").size(), 1u) << "the session itself still ran";
}

// A popup with nothing of its own to set up.
struct PlainPopup : game::PopupBase {
  void OnPopupOpen() override {}
  void OnPopupClose() override {}
};

TEST_F(SessionTest, ATappedButtonOpensAPopupAndTheTraceShowsIt) {
  auto compose = [] {
    app::ComposeApp();
    engine::SceneManager::RegisterScene(app::kFirstScene, [] {
      auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
      canvas->AddComponent<engine::Canvas>();
      auto* button = engine::GameObject::CreateWith<engine::RectTransform>("RateButton", canvas->transform());
      button->AddComponent<engine::Image>();
      button->AddComponent<engine::Button>()->onClick().Add(
          [] { game::PopupAnyWhere::OpenPopup(game::EPopupName::RATE); });
      engine::GameObject::CreateWith<engine::RectTransform>("RatePopup", canvas->transform())
          ->AddComponent<PlainPopup>();
    });
  };
  auto scenario = Parse(R"({"seconds": 5, "steps": [{"at": 4, "do": "tap", "path": "Canvas/RateButton"}]})");
  ASSERT_EQ(app::RunSession(options, scenario, compose), 0);
  testsupport::TraceReader trace(options.tracePath);
  auto opened = trace.FindLog("[PopupAnyWhere] Open RATE");
  ASSERT_FALSE(opened.is_null());
  EXPECT_NEAR(opened["real"].get<double>(), 4.0, 1e-6);
}

TEST(ScenarioParse, RejectsMalformedScenariosWithAReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"not json", "not valid JSON"},
      {"[1]", "must be a JSON object"},
      {R"({"seconds": -1})", "\"seconds\" must be a positive number"},
      {R"({"steps": {}})", "\"steps\" must be an array"},
      {R"({"steps": [{"at": 1}]})", "step 1 needs a \"do\" text"},
      {R"({"steps": [{"do": "fly"}]})", "unknown action 'fly'"},
      {R"({"steps": [{"do": "tap"}]})", "needs \"path\""},
      {R"({"steps": [{"do": "wait", "seconds": -2}]})", "needs \"seconds\""},
      {R"({"steps": [{"do": "call"}]})", "needs \"op\""},
      {R"({"steps": [{"do": "mark", "at": "soon"}]})", "\"at\" must be a number"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(app::ParseScenario(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(OptionsParse, ReadsEveryOptionAndRejectsBadOnes) {
  std::string error;
  auto o = app::ParseOptions({"--data-dir", "/d", "--scenario", "s.json", "--trace", "t.jsonl", "--seconds", "12.5",
                              "--realtime", "--quiet"},
                             error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->dataDir, "/d");
  EXPECT_EQ(o->scenarioPath, "s.json");
  EXPECT_EQ(o->tracePath, "t.jsonl");
  EXPECT_DOUBLE_EQ(*o->seconds, 12.5);
  EXPECT_TRUE(o->realtime);
  EXPECT_TRUE(o->quiet);
  for (auto bad : std::vector<std::vector<std::string>>{
           {"--seconds", "0"}, {"--seconds", "abc"}, {"--trace"}, {"--bogus"}, {"--data-dir", ""}}) {
    EXPECT_FALSE(app::ParseOptions(bad, error)) << bad[0];
    EXPECT_NE(error.find("usage:"), std::string::npos);
  }
}

}  // namespace
