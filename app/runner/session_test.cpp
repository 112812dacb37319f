/*
 * Runs whole sessions inside the test process from short JSON scenarios and checks what they leave
 * in the trace file, then checks the scenario and command-line parsers on their own. The
 * probe-based tests pass RunSession a compose function that puts small probe objects in place of
 * the app's first scene. Probes report through the engine log, so the wording of their lines must
 * match the strings the tests search for. The session fixtures give each test a folder for its
 * data and trace, and runs within one test share it. A trace is read after RunSession has
 * returned.
 */
#include "app/runner/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>

#include <unistd.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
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
#include "engine/text/date_time.h"
#include "engine/ui/event_systems.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "testsupport/trace_reader.h"

namespace {

// A tappable object that also reports the app's pause changes and its frames' scaled time.
struct TapTarget : engine::MonoBehaviour, engine::IPointerClickHandler {
  // Leaves two marks of a tap: a log line, whose trace record gives its moment, and a count in the
  // prefs, which outlives the session.
  void OnPointerClick(const engine::PointerEventData&) override {
    engine::Debug::Log("[TapTarget] tapped at frame " + std::to_string(engine::Time::frameCount()));
    // A count that was never saved reads as 0, so the first tap on a fresh data folder stores 1
    // and a tap in a second launch stores 2.
    engine::PlayerPrefs::SetInt("taps", engine::PlayerPrefs::GetInt("taps") + 1);
  }
  // Also heard once with false when the object wakes, so the first "pause false" in a trace is the
  // start and not a resume.
  void OnApplicationPause(bool paused) override {
    engine::Debug::Log(std::string("[TapTarget] pause ") + (paused ? "true" : "false"));
  }
};

// Registers its scene after ComposeApp and under the app's own first scene name, so that the
// session boots into this one. The order matters: the tests rely on the later registration being
// the one that counts.
void ComposeWithTarget() {
  app::ComposeApp();
  engine::SceneManager::RegisterScene(app::kFirstScene, [] {
    auto* canvas = engine::GameObject::Create("Canvas");
    // The parent gives the button the path "Canvas/Button", which the scenarios use to tap it.
    engine::GameObject::Create("Button", canvas->transform())->AddComponent<TapTarget>();
  });
}

// Gives each session test a folder of its own and quiet options that point into it. The derived
// fixtures below add parameters or edited assets to the same set-up.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps tests apart. A parameterised test's name holds a slash, as in
    // "TheTest/Default", so its folder lies one level deeper, and create_directories makes both
    // levels.
    dir = std::filesystem::temp_directory_path() /
          ("tarn-session-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left, since saved prefs there would shift the tap
    // counts the tests compare.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Stays the same for every run within a test, which is how a second session finds the first
    // one's saves.
    options.dataDir = (dir / "data").string();
    options.tracePath = (dir / "trace.jsonl").string();
    options.quiet = true;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Returns a value, so it can't use a fatal ASSERT. A scenario that fails to parse is reported as
  // a failure with the parser's reason, and the test goes on with an empty scenario.
  app::Scenario Parse(const std::string& text) {
    std::string error;
    auto s = app::ParseScenario(text, error);
    EXPECT_TRUE(s) << error;
    return s.value_or(app::Scenario{});
  }

  std::filesystem::path dir;
  app::Options options;
};

// Steps without "at" follow straight on the step before them, so the missed tap, the time scale
// and the mark all fall at the resume, 4 s into the session. That leaves two more seconds before
// the end at 6.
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
  // The tap on a missing object is the one step that missed; the session still runs to its end.
  ASSERT_EQ(app::RunSession(options, scenario, ComposeWithTarget), app::kExitStepFailed);

  testsupport::TraceReader trace(options.tracePath);
  auto tapped = trace.FindLog("[TapTarget] tapped");
  ASSERT_FALSE(tapped.is_null());
  // "real" counts the session's seconds and "time" the game's. The tight tolerance requires the
  // tap to land on its scripted second, not merely in a nearby frame.
  EXPECT_NEAR(tapped["real"].get<double>(), 1.0, 1e-6);
  // The first "pause true" is the scripted pause, as the wake reports only false.
  auto paused = trace.FindLog("[TapTarget] pause true");
  auto started = trace.FindLog("[TapTarget] pause false");
  ASSERT_FALSE(started.is_null());
  EXPECT_LT(started["real"].get<double>(), 1.0) << "a behaviour hears the running state as it wakes";
  // The last "pause false" is the scripted resume. A first-match search would find the wake's line
  // instead.
  auto resumed = trace.FindLastLog("[TapTarget] pause false");
  ASSERT_FALSE(paused.is_null());
  ASSERT_FALSE(resumed.is_null());
  EXPECT_NEAR(resumed["real"].get<double>(), 4.0, 1e-6);
  EXPECT_EQ(paused["frame"], resumed["frame"]) << "no frames run while the app is in the background";
  // The real clock moves from 2 s to 4 s across the pause, while game time must not move at all.
  EXPECT_NEAR(resumed["time"].get<double>() - paused["time"].get<double>(), 0.0, 1e-9);
  // Step numbers in messages count from 0, so /steps/3 is the fourth step, the tap on the missing
  // object.
  auto missed = trace.FindLog("[Runner] /steps/3: tap: no active object at 'Canvas/Missing'");
  ASSERT_FALSE(missed.is_null());
  EXPECT_EQ(missed["level"], "Error");

  auto marks = trace.OfType("mark");
  // Fatal, because the lines below index the first mark.
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0]["text"], "stopped");
  // The session's last record is its end, and the checks below compare its two clocks.
  auto end = trace.OfType("session").back();
  EXPECT_EQ(end["event"], "end");
  // The mark follows the time scale step at 4 s, so game time reads the same there as at the end,
  // two real seconds later.
  EXPECT_NEAR(end["time"].get<double>(), marks[0]["time"].get<double>(), 1e-9) << "time scale 0 stops game time";
  EXPECT_NEAR(end["real"].get<double>(), 6.0, 1e-6);

  auto prefs = trace.OfType("prefs");
  ASSERT_FALSE(prefs.empty());
  // The first prefs record is the write made by the one tap that hit its target.
  EXPECT_EQ(prefs.front()["op"], "set_int");
  EXPECT_EQ(prefs.front()["key"], "taps");
  EXPECT_EQ(prefs.front()["value"], 1);
}

// Both runs use the same options, so they share the data folder and the trace path. The prefs
// saved by the first must reach the second.
TEST_F(SessionTest, ASecondRunOnTheSameDataFolderSeesTheSavedProgress) {
  auto scenario = Parse(R"({"seconds": 2, "steps": [{"at": 0.5, "do": "tap", "path": "Canvas/Button"}]})");
  ASSERT_EQ(app::RunSession(options, scenario, ComposeWithTarget), 0);
  ASSERT_EQ(app::RunSession(options, scenario, ComposeWithTarget), 0);
  testsupport::TraceReader trace(options.tracePath);
  auto prefs = trace.OfType("prefs");
  ASSERT_FALSE(prefs.empty());
  // The trace must hold the second run alone for this to pass: records kept from the first run
  // would put a value of 1 at the front.
  EXPECT_EQ(prefs.front()["value"], 2) << "the second launch counted on from the first";
}

// Covers the four cases that decide the list: a nested target, an object with no click handler, an
// inactive target and a target at the scene's root.
TEST_F(SessionTest, ListTappablesWritesThePathsOfTheActiveObjectsThatTakeTaps) {
  auto compose = [] {
    app::ComposeApp();
    engine::SceneManager::RegisterScene(app::kFirstScene, [] {
      auto* canvas = engine::GameObject::Create("Canvas");
      engine::GameObject::Create("Play", canvas->transform())->AddComponent<TapTarget>();
      engine::GameObject::Create("Label", canvas->transform());
      auto* hidden = engine::GameObject::Create("Hidden", canvas->transform());
      hidden->AddComponent<TapTarget>();
      // Has a click handler, so being inactive is the one thing that keeps it out of the list.
      hidden->SetActive(false);
      // A root object's path is its bare name. It is created last yet expected first in the list,
      // which shows the order is by path and not by creation.
      engine::GameObject::Create("Back")->AddComponent<TapTarget>();
    });
  };
  auto scenario = Parse(R"({"seconds": 2, "steps": [{"at": 1, "do": "listTappables"},
                                                   {"do": "tap", "path": "Canvas/Play"}]})");
  ASSERT_EQ(app::RunSession(options, scenario, compose), 0);
  testsupport::TraceReader trace(options.tracePath);
  auto lists = trace.OfType("tappables");
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0]["paths"], nlohmann::json({"Back", "Canvas/Play"})) << "active ones only, sorted";
  // Ties the list to the tap step, which must find the same object by the path that was listed.
  EXPECT_FALSE(trace.FindLog("[TapTarget] tapped").is_null()) << "a listed path is one a tap reaches";
}

// A control that logs every pointer event it receives, with the pointer's position.
struct PointerProbe : engine::MonoBehaviour,
                      engine::IPointerDownHandler,
                      engine::IPointerUpHandler,
                      engine::IBeginDragHandler,
                      engine::IDragHandler,
                      engine::IEndDragHandler {
  // The event's word comes straight after the tag and the position last, and the drag test cuts
  // its lines apart by that layout. The casts drop fractions, so a position prints as "100,200".
  static void Say(const char* what, const engine::PointerEventData& data) {
    engine::Debug::Log(std::string("[PointerProbe] ") + what + " " + std::to_string(static_cast<int>(data.position.x)) +
                       "," + std::to_string(static_cast<int>(data.position.y)));
  }
  void OnPointerDown(const engine::PointerEventData& d) override { Say("down", d); }
  void OnPointerUp(const engine::PointerEventData& d) override { Say("up", d); }
  void OnBeginDrag(const engine::PointerEventData& d) override { Say("begin", d); }
  void OnDrag(const engine::PointerEventData& d) override { Say("drag", d); }
  void OnEndDrag(const engine::PointerEventData& d) override { Say("end", d); }
};

// Logs the touches each frame sees.
struct TouchProbe : engine::MonoBehaviour {
  // Logs the phase as its number: 0 is a touch that began and 3 one that ended. The frame number
  // shows how the phases follow each other.
  void Update() override {
    for (const engine::Touch& t : engine::Input::touches())
      engine::Debug::Log("[TouchProbe] phase " + std::to_string(static_cast<int>(t.phase)) + " at " +
                         std::to_string(static_cast<int>(t.position.x)) + "," +
                         std::to_string(static_cast<int>(t.position.y)) + " frame " +
                         std::to_string(engine::Time::frameCount()));
  }
};

// Builds one object for each kind of step: "Surface" takes presses and drags but no clicks,
// "Label" holds a text to read, "Button" takes clicks, and "Touches" watches raw touches from
// outside the canvas.
void ComposeWithPointerProbes() {
  app::ComposeApp();
  engine::SceneManager::RegisterScene(app::kFirstScene, [] {
    auto* canvas = engine::GameObject::Create("Canvas");
    engine::GameObject::Create("Surface", canvas->transform())->AddComponent<PointerProbe>();
    engine::GameObject::Create("Label", canvas->transform())->AddComponent<engine::Text>()->set_text("00:42");
    engine::GameObject::Create("Button", canvas->transform())->AddComponent<TapTarget>();
    engine::GameObject::Create("Touches")->AddComponent<TouchProbe>();
  });
}

// Runs five steps from the one "at" of 1 s. The drag takes half a second, so the mark, the text
// and the list that follow it come at about 1.5 s.
TEST_F(SessionTest, TouchDragAndTextStepsReachTheScreenAndTheTrace) {
  auto scenario = Parse(R"({"seconds": 3, "steps": [
      {"at": 1, "do": "touch", "position": [50, 2350]},
      {"do": "drag", "path": "Canvas/Surface", "from": [100, 200], "to": [600, 200], "seconds": 0.5},
      {"do": "mark", "text": "after the drag"},
      {"do": "text", "path": "Canvas/Label"},
      {"do": "listTappables"}]})");
  ASSERT_EQ(app::RunSession(options, scenario, ComposeWithPointerProbes), 0);
  testsupport::TraceReader trace(options.tracePath);

  // The touch begins in the frame after its step and ends in the next one.
  auto began = trace.FindLog("[TouchProbe] phase 0 at 50,2350");
  auto ended = trace.FindLog("[TouchProbe] phase 3 at 50,2350");
  ASSERT_FALSE(began.is_null());
  ASSERT_FALSE(ended.is_null());
  // Looser than for a tap, because the touch shows up in a frame after its step has run.
  EXPECT_NEAR(began["real"].get<double>(), 1.0, 0.05);
  EXPECT_EQ(ended["frame"].get<int>(), began["frame"].get<int>() + 1);
  // The first and the last "phase 0" record being equal means the touch began exactly once.
  EXPECT_EQ(trace.FindLastLog("[TouchProbe] phase 0"), began) << "one touch, one frame";

  // The drag: down and begin at "from", drags moving on to "to" over its half second, then end and up.
  std::vector<std::string> events;
  // The x of each drag event in trace order, to show that the pointer moves steadily from 100 to
  // 600.
  std::vector<int> xs;
  // Stays at -1 if no such event comes. The order check on the events below would then fail as
  // well.
  double downAt = -1, upAt = -1;
  for (const auto& r : trace.OfType("log")) {
    const std::string text = r["text"];
    // Other probes and the app itself log into the same trace.
    if (!text.starts_with("[PointerProbe] ")) continue;
    // The tag with its space is 15 characters long. In "[PointerProbe] drag 350,200" the next
    // space is at 19, so 4 characters from 15 on give "drag".
    const std::string what = text.substr(15, text.find(' ', 15) - 15);
    // Folds a run of equal events into one entry, so the order can be compared without knowing how
    // many frames the drag took.
    if (events.empty() || events.back() != what) events.push_back(what);
    // The text after the last space is "350,200", and stoi stops at the comma, which leaves the x
    // of 350.
    if (what == "drag") xs.push_back(std::stoi(text.substr(text.rfind(' ') + 1)));
    if (what == "down") downAt = r["real"].get<double>();
    if (what == "up") upAt = r["real"].get<double>();
  }
  EXPECT_EQ(events, (std::vector<std::string>{"down", "begin", "drag", "end", "up"}));
  EXPECT_FALSE(trace.FindLog("[PointerProbe] down 100,200").is_null());
  EXPECT_FALSE(trace.FindLog("[PointerProbe] up 600,200").is_null());
  // Twenty events in half a second hold as long as a frame lasts no more than 25 ms.
  ASSERT_GE(xs.size(), 20u) << "one drag event a frame";
  EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
  // The first drag event still sits at "from" and the last one lies exactly on "to", so the
  // movement covers both ends.
  EXPECT_EQ(xs.front(), 100);
  EXPECT_EQ(xs.back(), 600);
  EXPECT_NEAR(upAt - downAt, 0.5, 0.02);
  auto marks = trace.OfType("mark");
  ASSERT_EQ(marks.size(), 1u);
  // Shows that a drag holds up the timeline: the mark has no "at" of its own and may not run
  // before the pointer is up.
  EXPECT_GE(marks[0]["real"].get<double>(), upAt) << "the steps after a drag wait for its end";

  auto texts = trace.OfType("text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]["path"], "Canvas/Label");
  EXPECT_EQ(texts[0]["text"], "00:42");

  auto lists = trace.OfType("tappables");
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0]["paths"], nlohmann::json({"Canvas/Button"}));
  // "Surface" handles presses but no clicks, so it belongs here and not in "paths". "Label"
  // handles neither and is in neither list.
  EXPECT_EQ(lists[0]["pressables"], nlohmann::json({"Canvas/Surface"})) << "the controls that take presses";
}

// Logs the device's wall clock as its UTC instant when the first scene starts.
struct ClockProbe : engine::MonoBehaviour {
  // Formats the instant in UTC and writes the "Z" by hand. The device's offset from UTC is logged
  // apart, in minutes, so both halves of a scripted clock can be checked.
  void Start() override {
    const auto now = engine::text::DateTime::FromUnixMillisecondsUtc(engine::WallClock::NowUnixMilliseconds());
    engine::Debug::Log("[ClockProbe] " + now.ToString("yyyy-MM-ddTHH:mm:ss") + "Z offset " +
                       std::to_string(engine::WallClock::UtcOffsetMinutes()));
  }
};

// One device clock to test: the scenario that sets it, or leaves it at the default, and what
// ClockProbe must then log after its tag.
struct ClockCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  const char* scenario;
  const char* shows;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// ClockCase. It makes a failure show the case's name instead of the bytes of its pointers.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

// SessionTest is already a test fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second fixture base.
class SessionClockTest : public SessionTest, public ::testing::WithParamInterface<ClockCase> {};

// Compares whole seconds, so the probe must start before the device clock has moved on by a full
// second.
TEST_P(SessionClockTest, TheDeviceClockStartsWhereTheScenarioOrTheDefaultSays) {
  auto scenario = Parse(GetParam().scenario);
  ASSERT_EQ(app::RunSession(options, scenario,
                            [] {
                              app::ComposeApp();
                              engine::SceneManager::RegisterScene(app::kFirstScene, [] {
                                engine::GameObject::Create("Clock")->AddComponent<ClockProbe>();
                              });
                            }),
            0);
  testsupport::TraceReader trace(options.tracePath);
  auto shown = trace.FindLog("[ClockProbe] ");
  ASSERT_FALSE(shown.is_null());
  EXPECT_EQ(shown["text"], std::string("[ClockProbe] ") + GetParam().shows);
}

// The scripted 08:00 at +02:00 is 06:00 in UTC with an offset of 120 minutes. The default's offset
// of 420 minutes is seven hours ahead of UTC.
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionClockTest,
    ::testing::Values(ClockCase{"Default", R"({"seconds": 1})", "2027-01-01T00:00:00Z offset 420"},
                      ClockCase{"Scripted", R"({"seconds": 1, "device": {"clock": "2030-06-15T08:00:00+02:00"}})",
                                "2030-06-15T06:00:00Z offset 120"},
                      // A run may end a second before the last moment the clock can show.
                      ClockCase{"EndsJustBeforeTheLastMoment",
                                R"({"seconds": 1, "device": {"clock": "9999-12-31T23:59:57Z"}})",
                                "9999-12-31T23:59:57Z offset 0"}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

// The first scene hands over to a scene "Later" at 2.5 s of game time.
struct LaterLoader : engine::MonoBehaviour {
  // Measured on the scaled game clock, so a pause or a time scale would move the hand-over.
  float at = 2.5f;
  // Keeps the load to a single request, as the time condition stays true in every later frame
  // while this object lives.
  bool loaded = false;
  void Update() override {
    if (!loaded && engine::Time::time() >= at) {
      loaded = true;
      engine::SceneManager::LoadScene("Later");
    }
  }
};

// Starts from ComposeWithTarget but then replaces its first scene with one that has no button.
// "Canvas/Button" exists only in "Later", so a tap that hits proves the hand-over has happened.
void ComposeWithLaterScene() {
  ComposeWithTarget();
  engine::SceneManager::RegisterScene(app::kFirstScene, [] {
    engine::GameObject::Create("Loader")->AddComponent<LaterLoader>();
  });
  engine::SceneManager::RegisterScene("Later", [] {
    auto* canvas = engine::GameObject::Create("Canvas");
    engine::GameObject::Create("Button", canvas->transform())->AddComponent<TapTarget>();
  });
}

// With "Later" arriving at 2.5 s, the tap comes at 3.5, the wait for "Nowhere" gives up at 4.0,
// where the mark follows, and the session ends at 6.0. The checks measure from the recorded
// arrival and don't assume 2.5.
TEST_F(SessionTest, WaitSceneHoldsTheStepsAndCountsTheirTimesAndTheSessionFromTheScenesArrival) {
  auto scenario = Parse(R"({"seconds": 2, "steps": [
      {"do": "waitScene", "name": "Later"},
      {"at": 1, "do": "tap", "path": "Canvas/Button"},
      {"do": "waitScene", "name": "Nowhere", "seconds": 0.5},
      {"do": "mark", "text": "after the missed wait"}]})");
  // The missed wait alone turns the exit code into a failed step. The steps after it still run.
  ASSERT_EQ(app::RunSession(options, scenario, ComposeWithLaterScene), app::kExitStepFailed);
  testsupport::TraceReader trace(options.tracePath);
  // Stays at -1 if "Later" never arrives, which the check below the loop then reports.
  double arrived = -1;
  for (const auto& s : trace.OfType("scene"))
    if (s["name"] == "Later") arrived = s["real"].get<double>();
  // Leaves a little room below the loader's 2.5 s.
  ASSERT_GT(arrived, 2.4);
  auto tapped = trace.FindLog("[TapTarget] tapped");
  ASSERT_FALSE(tapped.is_null());
  EXPECT_NEAR(tapped["real"].get<double>(), arrived + 1, 0.05) << "one second after the scene arrived";
  auto missed = trace.FindLog("[Runner] /steps/2: waitScene: the scene 'Nowhere' was not active within 0.5 s");
  ASSERT_FALSE(missed.is_null());
  auto marks = trace.OfType("mark");
  ASSERT_EQ(marks.size(), 1u);
  // The missed wait starts counting at the tap, the step before it, and gives up after its own 0.5
  // s.
  EXPECT_NEAR(marks[0]["real"].get<double>(), tapped["real"].get<double>() + 0.5, 0.05) << "the steps go on";
  // The session's two seconds count from the missed wait's end, the last moment its steps counted from.
  EXPECT_NEAR(trace.OfType("session").back()["real"].get<double>(), marks[0]["real"].get<double>() + 2, 0.05);
}

// A scripted quit is a normal end with exit code 0. The session stops at 1.5 s, well before its
// 30.
TEST_F(SessionTest, QuitEndsTheSessionEarly) {
  auto scenario = Parse(R"({"seconds": 30, "steps": [{"at": 1.5, "do": "quit"}]})");
  ASSERT_EQ(app::RunSession(options, scenario, ComposeWithTarget), 0);
  testsupport::TraceReader trace(options.tracePath);
  EXPECT_NEAR(trace.OfType("session").back()["real"].get<double>(), 1.5, 1e-6);
}

// Says when a key goes down and when it comes up, by the game clock.
struct KeyWatcher : engine::MonoBehaviour {
  // Looks for the frames in which a key changes, not for the key being held, so each press gives
  // one "down" and one "up" line however long it lasts.
  void Update() override {
    for (engine::KeyCode key : {engine::KeyCode::UpArrow, engine::KeyCode::Space}) {
      const char* name = key == engine::KeyCode::UpArrow ? "UpArrow" : "Space";
      if (engine::Input::GetKeyDown(key)) engine::Debug::Log(std::string("[KeyWatcher] down ") + name);
      if (engine::Input::GetKeyUp(key)) engine::Debug::Log(std::string("[KeyWatcher] up ") + name);
    }
  }
};

// UpArrow is scripted from 1 s to 3 s with the first Space press inside that hold at 1.5 s, so the
// two keys overlap. The second Space press gives a length of 0, where the first gives none.
TEST_F(SessionTest, AKeyStepHoldsItsKeyForItsSecondsOrForOneFrame) {
  auto compose = [] {
    app::ComposeApp();
    engine::SceneManager::RegisterScene(app::kFirstScene,
                                        [] { engine::GameObject::Create("Watcher")->AddComponent<KeyWatcher>(); });
  };
  auto scenario = Parse(R"({"seconds": 5, "steps": [
      {"at": 1, "do": "key", "key": "UpArrow", "seconds": 2},
      {"at": 1.5, "do": "key", "key": "Space"},
      {"at": 3.5, "do": "key", "key": "Space", "seconds": 0}]})");
  ASSERT_EQ(app::RunSession(options, scenario, compose), 0);
  testsupport::TraceReader trace(options.tracePath);
  // Finds the moment of a log line. A missing line is reported and answered with -1, so the
  // subtractions below still work on numbers. "last" picks the later of the two Space presses.
  auto at = [&](const std::string& line, bool last = false) {
    auto record = last ? trace.FindLastLog(line) : trace.FindLog(line);
    EXPECT_FALSE(record.is_null()) << line;
    return record.is_null() ? -1.0 : record["real"].get<double>();
  };
  // Read from the engine, so that the expected lengths follow its frame length if that changes.
  const double frame = engine::Engine::frameSeconds();
  // Key changes are seen once a frame, so the measured hold may be off by up to one frame.
  EXPECT_NEAR(at("[KeyWatcher] up UpArrow") - at("[KeyWatcher] down UpArrow"), 2.0, frame + 1e-6)
      << "held for its two seconds";
  // Here the frame is the expected length itself, so the tolerance covers only rounding.
  EXPECT_NEAR(at("[KeyWatcher] up Space") - at("[KeyWatcher] down Space"), frame, 1e-6) << "one frame";
  EXPECT_NEAR(at("[KeyWatcher] up Space", true) - at("[KeyWatcher] down Space", true), frame, 1e-6)
      << "no seconds is one frame too";
}

// Taps write one flow-log line and one plain engine line.
struct FlowTapTarget : engine::MonoBehaviour, engine::IPointerClickHandler {
  // Writes the same tap on two routes, the flow log and the plain engine log, so a test can tell
  // which of them a preset leaves open.
  void OnPointerClick(const engine::PointerEventData&) override {
    tarn::NetFlowDebugSystem::Log(tarn::Layer::sys, tarn::Module::adslogic, "Probe tapped",
                                  [] { return std::string("by the scenario"); });
    engine::Debug::Log("[FlowTapTarget] tapped");
  }
};

// Changes one number in a private copy of the assets and runs a session on it. The copy lies in
// the fixture's folder and goes away with it.
class PresetSessionTest : public SessionTest {
 protected:
  // Runs a session on a copy of the assets whose settings asset carries the given preset.
  testsupport::TraceReader RunWithPreset(int preset) {
    auto assets = dir / "assets";
    // The edit below must not touch the shared asset folder, which other tests read as well.
    std::filesystem::copy(TARN_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
    auto path = assets / "Configs SO.json";
    nlohmann::json configs;
    // The stream is a temporary that closes at the end of the statement, so the same file can be
    // opened for writing below.
    std::ifstream(path) >> configs;
    configs["debug_Preset"] = preset;
    // Closing the temporary stream also flushes it, so the whole file is on disk before the
    // session reads it.
    std::ofstream(path) << configs.dump();
    std::string root = assets.string();
    // Captures the root by value, so the function owns the path it hands to the engine.
    auto compose = [root] {
      // Done inside the composition because that runs after the engine's reset, and ahead of
      // ComposeApp so that everything loaded from there on comes from the copy.
      engine::Resources::SetAssetRoot(root);
      app::ComposeApp();
      engine::SceneManager::RegisterScene(app::kFirstScene, [] {
        // The set-up object is created ahead of the probe, and the tap comes a second later, so
        // the preset is in force by then.
        auto* setup = engine::GameObject::Create("TARN_SETUP");
        setup->AddComponent<tarn::TARN_SETUP>();
        engine::GameObject::Create("Probe")->AddComponent<FlowTapTarget>();
      });
    };
    auto scenario = Parse(R"({"seconds": 2, "steps": [{"at": 1, "do": "tap", "path": "Probe"}]})");
    // Can't be a fatal ASSERT, as the method returns a value. A failed run is reported, and its
    // trace is still handed back.
    EXPECT_EQ(app::RunSession(options, scenario, compose), 0);
    return testsupport::TraceReader(options.tracePath);
  }
};

// With this preset both routes stay open. The flow log's line starts with its layer and module and
// joins the title and the detail with a space.
TEST_F(PresetSessionTest, TheAssetsPresetDecidesWhatTheFlowLogWrites) {
  auto trace = RunWithPreset(1);  // NormalDebug
  EXPECT_FALSE(trace.FindLog("[sys][adslogic] Probe tapped by the scenario").is_null());
  EXPECT_FALSE(trace.FindLog("[FlowTapTarget] tapped").is_null());
}

// The preset must silence all log records, the probe's plain line included, and not just the flow
// log.
TEST_F(PresetSessionTest, PresetOffSilencesTheEngineLogEntirely) {
  auto trace = RunWithPreset(3);  // Off
  // The message after << is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(trace.OfType("log").empty()) << trace.OfType("log").front().dump();
  // Step records don't pass through the engine log. This one shows that the log is empty because
  // of the preset and not because nothing ran.
  EXPECT_EQ(trace.OfType("step").size(), 1u) << "the session itself still ran";
}

// An authored file edited into a fault on a copy of the assets, the scenario that reaches it, and the
// start of the error line that must name it.
struct AuthoringFault {
  const char* name;
  const char* file;  // under the asset folder
  std::function<void(nlohmann::json&)> edit;  // null: the file is no JSON at all
  // Has to get the session as far as loading the edited file, or no error would be logged.
  const char* scenario;
  // Must match from the file name on. It may stop short of the message's end, since it is searched
  // for as a part of the line.
  const char* says;
  // Applies to the cases that leave it out. Those whose file is read as a resource give
  // "[Resources] " as their last value.
  const char* reader = "[SceneFile] ";  // how its error line begins
};

void PrintTo(const AuthoringFault& c, std::ostream* os) { *os << c.name; }

// A first launch to the garage, through its shop's exchange to a picked gift card.
constexpr const char* kShopVisit = R"({"seconds": 40, "steps": [{"do": "waitScene", "name": "Garage"},
    {"at": 2, "do": "tap", "path": "Shop/Panel/Exchange"}, {"do": "wait", "seconds": 0.5},
    {"do": "tap", "path": "Shop/Panel/Confirmation/Yes"}, {"do": "wait", "seconds": 0.5},
    {"do": "tap", "path": "Shop/Panel/Completed/Continue"}, {"do": "wait", "seconds": 0.5},
    {"do": "tap", "path": "Shop/Panel/Gift/Cards/Card2/Button"}, {"at": 5, "do": "quit"}]})";
// Loads the free-roam scene after one second, the way to the event file that its case edits.
constexpr const char* kFreeroam = R"({"seconds": 8, "steps": [{"at": 1, "do": "loadScene", "name": "Freeroam_Newmap"}]})";

// Adds the fault as a parameter to the session fixture. Each case edits a fresh copy of the assets
// in its own folder.
class AuthoringFaultSessionTest : public SessionTest, public ::testing::WithParamInterface<AuthoringFault> {};

// Checks one fault in three places: the exit code, the Error record in the trace and the line on
// stderr. The session must still reach its end, so a broken asset may not stop the run.
TEST_P(AuthoringFaultSessionTest, IsAnErrorLineNamingFileObjectAndFieldAndTheRunExits1) {
  const AuthoringFault& c = GetParam();
  const auto assets = dir / "assets";
  std::filesystem::copy(TARN_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
  // An empty std::function counts as false, which selects the branch that writes text no JSON
  // parser accepts.
  if (c.edit) {
    nlohmann::json doc;
    std::ifstream(assets / c.file) >> doc;
    c.edit(doc);
    std::ofstream(assets / c.file, std::ios::trunc) << doc.dump();
  } else {
    std::ofstream(assets / c.file, std::ios::trunc) << "{not json";
  }
  const std::string root = assets.string();
  ::testing::internal::CaptureStderr();
  // Stderr is already being captured here, so what the session prints while it composes and loads
  // is caught too.
  const int code = app::RunSession(options, Parse(c.scenario), [root] {
    engine::Resources::SetAssetRoot(root);
    app::ComposeApp();
  });
  // Ends the capture before the first check, so stderr is restored by the time a failed ASSERT can
  // leave the test.
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, app::kExitStepFailed) << err;
  testsupport::TraceReader trace(options.tracePath);
  auto line = trace.FindLog(std::string(c.reader) + c.says);
  ASSERT_FALSE(line.is_null()) << err;
  EXPECT_EQ(line["level"], "Error");
  // The console line starts with the program's name where the trace line has the reader's tag. It
  // must appear even though the fixture asks for a quiet run.
  EXPECT_NE(err.find(std::string("tarn_app: ") + c.says), std::string::npos) << err;
  EXPECT_EQ(trace.OfType("session").back()["event"], "end") << "the session still ran to its end";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AuthoringFaultSessionTest,
    ::testing::Values(
        AuthoringFault{"SceneFileThatIsNoJson", "Scenes/Splash.json", nullptr, R"({"seconds": 2})",
                       "Scenes/Splash.json: not built: "},
        AuthoringFault{"PositionAsText", "Scenes/Splash.json",
                       [](nlohmann::json& d) {
                         // Gives the object a known name first, so the expected message doesn't
                         // depend on what the asset calls it.
                         d["objects"][0]["name"] = "Probe";
                         d["objects"][0]["position"] = "x";
                       },
                       R"({"seconds": 2})", "Scenes/Splash.json: object \"Probe\", field \"position\": must be"},
        AuthoringFault{"ComponentsAsText", "Scenes/Splash.json",
                       [](nlohmann::json& d) { d["objects"].push_back({{"name", "Probe"}, {"components", "x"}}); },
                       R"({"seconds": 2})", "Scenes/Splash.json: object \"Probe\", field \"components\": must be"},
        AuthoringFault{"EventRewardAsText", "gameevents/events/TimeTrial_0.json",
                       [](nlohmann::json& d) {
                         // Finds the component by its type, so the case still works if the asset's
                         // components change places.
                         for (auto& c : d["components"])
                           if (c["type"] == "TimeTrialEvent") c["WinCash"] = "x";
                       },
                       R"({"seconds": 8, "steps": [{"at": 1, "do": "loadScene", "name": "Freeroam_Newmap"}]})",
                       "gameevents/events/TimeTrial_0.json: object \"TimeTrial_0\", field \"TimeTrialEvent.WinCash\": "
                       "must be a whole number"},
        AuthoringFault{"LapRaceOfNoLaps", "Scenes/LapRaceDemo.json",
                       [](nlohmann::json& d) {
                         // Finds the object by name but takes its first component, which must
                         // therefore be the UiManager that the message names.
                         for (auto& o : d["objects"])
                           if (o["name"] == "RaceHud") o["components"][0]["totalLaps"] = -1;
                       },
                       R"({"seconds": 3, "steps": [{"at": 1, "do": "loadScene", "name": "LapRaceDemo"}]})",
                       "Scenes/LapRaceDemo.json: object \"RaceHud\", field \"UiManager.totalLaps\": "
                       "must be a whole number of at least 1"},
        AuthoringFault{"EventRewardAtTheIntsEnd", "gameevents/events/TimeTrial_0.json",
                       [](nlohmann::json& d) {
                         // The largest value of a 32-bit int is still a whole number, so the check
                         // for the type lets it through. The upper limit of 10000000 has to refuse
                         // it.
                         for (auto& c : d["components"])
                           if (c["type"] == "TimeTrialEvent") c["WinCash"] = 2147483647;
                       },
                       kFreeroam,
                       "gameevents/events/TimeTrial_0.json: object \"TimeTrial_0\", field \"TimeTrialEvent.WinCash\": "
                       "must be a whole number from 0 to 10000000"},
        AuthoringFault{"NegativeShopPrice", "Periphery/ShopPanel.json",
                       [](nlohmann::json& d) { d["children"][0]["components"][0]["requiredDiamond"] = -20; }, kShopVisit,
                       "Periphery/ShopPanel.json: object \"ShopPanel/Panel\", field \"ShopManager.requiredDiamond\": "
                       "must be a whole number from 0 to 10000000"},
        AuthoringFault{"NegativeGiftPrize", "Shop/Gift prizes.json",
                       [](nlohmann::json& d) {
                         // Spoils every prize in the row, yet the message must name Prizes[0], the
                         // first one.
                         for (auto& prize : d["Rows"][0]["Prizes"]) prize["Amount"] = -1000;
                       },
                       kShopVisit,
                       "Shop/Gift prizes.json: field \"Rows[0].Prizes[0].Amount\": must be a whole number from 0 to "
                       "10000000",
                       "[Resources] "},
        AuthoringFault{"GiftTableThatIsNoJson", "Shop/Gift prizes.json", nullptr, kShopVisit,
                       "Shop/Gift prizes.json: is not valid JSON: ", "[Resources] "},
        AuthoringFault{"DailyCashAsText", "DailyLoginDatas/Daily Login Day 1.json",
                       [](nlohmann::json& d) { d["gold"] = "x"; }, kShopVisit,
                       "DailyLoginDatas/Daily Login Day 1.json: field \"gold\": must be a whole number",
                       "[Resources] "},
        AuthoringFault{"SoundWhoseClipIsMissing", "Audio/Sounds/Paint.json",
                       [](nlohmann::json& d) { d["Clip"] = "Audio/Clips/Missing"; }, kShopVisit,
                       "Audio/Sounds/Paint.json: field \"Clip\": names no AudioClip asset \"Audio/Clips/Missing\"",
                       "[Resources] "}),
    [](const ::testing::TestParamInfo<AuthoringFault>& info) { return std::string(info.param.name); });

// Each tap plays a clip through a source at half volume, after setting the listener as the tap's
// number says: the first at full volume, the second at half, the third paused.
struct AudioTapTarget : engine::MonoBehaviour, engine::IPointerClickHandler {
  // Owned by the component, while the source gets only the raw pointer. The clip must therefore
  // live as long as the source may play it.
  std::unique_ptr<engine::AudioClip> clip = engine::AudioClip::Create("Beep", 1.f);
  int taps = 0;
  void OnPointerClick(const engine::PointerEventData&) override {
    ++taps;
    // With the source at 0.5, the first tap is heard at 0.5 x 1 = 0.5 and the second at 0.5 x 0.5
    // = 0.25.
    engine::AudioListener::set_volume(taps == 1 ? 1.f : 0.5f);
    // True only on the third tap, which must then be recorded at volume 0 although both volumes
    // are still 0.5.
    engine::AudioListener::set_pause(taps == 3);
    auto* source = gameObject()->GetComponent<engine::AudioSource>();
    source->volume = 0.5f;
    source->set_clip(clip.get());
    source->Play();
  }
};

// Follows one clip through three listener settings. The second and third taps have no "at" and run
// straight after the first.
TEST_F(SessionTest, EachAudioRecordCarriesTheVolumeItIsHeardAtAndSaysWhenTheListenerIsPaused) {
  auto compose = [] {
    app::ComposeApp();
    engine::SceneManager::RegisterScene(app::kFirstScene, [] {
      auto* speaker = engine::GameObject::Create("Speaker");
      // Keeps the source from starting by itself, so each "Beep" record stands for one tap.
      speaker->AddComponent<engine::AudioSource>()->playOnAwake = false;
      speaker->AddComponent<AudioTapTarget>();
    });
  };
  auto scenario = Parse(R"({"seconds": 2, "steps": [{"at": 1, "do": "tap", "path": "Speaker"},
    {"do": "tap", "path": "Speaker"}, {"do": "tap", "path": "Speaker"}]})");
  ASSERT_EQ(app::RunSession(options, scenario, compose), 0);
  // Filtered by clip name, so that a sound from elsewhere in the app can't disturb the count or
  // the order.
  std::vector<nlohmann::json> beeps;
  for (const auto& r : testsupport::TraceReader(options.tracePath).OfType("audio"))
    if (r["clip"] == "Beep") beeps.push_back(r);
  ASSERT_EQ(beeps.size(), 3u);
  // The three volumes have exact binary values, so they can be compared without a tolerance.
  EXPECT_EQ(beeps[0]["volume"], 0.5);
  // The field is left out when the listener isn't paused, and isn't written as false.
  EXPECT_FALSE(beeps[0].contains("paused"));
  EXPECT_EQ(beeps[1]["volume"], 0.25);
  EXPECT_EQ(beeps[2]["volume"], 0.0);
  EXPECT_EQ(beeps[2]["paused"], true);
}

// A popup with nothing of its own to set up.
struct PlainPopup : game::PopupBase {
  void OnPopupOpen() override {}
  void OnPopupClose() override {}
};

// Goes the whole way from a scripted tap through the engine's Button to the popup code, and looks
// for the line that code logs. The tap comes at 4 s, and the popup must open at that same moment.
TEST_F(SessionTest, ATappedButtonOpensAPopupAndTheTraceShowsIt) {
  auto compose = [] {
    app::ComposeApp();
    engine::SceneManager::RegisterScene(app::kFirstScene, [] {
      auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
      canvas->AddComponent<engine::Canvas>();
      // Uses a real Image and Button where the other tests use a bare click handler, so the tap
      // has to arrive through onClick.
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

// A scenario text the parse refuses, and the JSON path and reason it names.
struct BadScenario {
  const char* name;
  const char* text;
  // Needs to be only a part of the message, so a case can check the path alone or the whole
  // wording.
  const char* reason;
};

void PrintTo(const BadScenario& c, std::ostream* os) { *os << c.name; }

class ScenarioParseTest : public ::testing::TestWithParam<BadScenario> {};

// A refusal is an empty result plus a filled error text. On a mismatch the test prints the message
// it got.
TEST_P(ScenarioParseTest, RefusesWithThePathAndTheReason) {
  std::string error;
  EXPECT_FALSE(app::ParseScenario(GetParam().text, error));
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << "gave: " << error;
}

// Paths in the messages are JSON pointers that count steps from 0. A slash inside a name is
// written as ~1, so the section "a/b" appears as /a~1b. A day has 86400 seconds, which makes 86401
// the first whole number over the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioParseTest,
    ::testing::Values(
        BadScenario{"NotJson", "not json", "not valid JSON"},
        BadScenario{"NotAnObject", "[1]", "must be a JSON object"},
        BadScenario{"NegativeSeconds", R"({"seconds": -1})", "/seconds: must be a number of seconds above 0"},
        BadScenario{"ZeroSeconds", R"({"seconds": 0})", "/seconds: must be a number of seconds above 0"},
        BadScenario{"SecondsOverADay", R"({"seconds": 86401})",
                    "/seconds: must be a number of seconds above 0, at most 86400"},
        BadScenario{"SecondsAsText", R"({"seconds": "1,5"})", "/seconds: must be a number"},
        BadScenario{"StepsNotAnArray", R"({"steps": {}})", "/steps: must be an array"},
        BadScenario{"StepWithoutDo", R"({"steps": [{"at": 1}]})", "/steps/0: a step needs a \"do\" text"},
        BadScenario{"UnknownAction", R"({"steps": [{"do": "fly"}]})", "/steps/0/do: unknown action 'fly'"},
        BadScenario{"TapWithoutPath", R"({"steps": [{"do": "tap"}]})", "/steps/0: a \"tap\" step needs \"path\""},
        BadScenario{"TapPathNotText", R"({"steps": [{"do": "tap", "path": 3}]})", "/steps/0/path: must be a text"},
        BadScenario{"NegativeWait", R"({"steps": [{"do": "wait", "seconds": -2}]})",
                    "/steps/0/seconds: must be a number"},
        BadScenario{"WaitWithoutSeconds", R"({"steps": [{"do": "wait"}]})", "a \"wait\" step needs \"seconds\""},
        BadScenario{"HugeWait", R"({"steps": [{"do": "wait", "seconds": 1e300}]})", "/steps/0/seconds: must be"},
        BadScenario{"HugeTimeScale", R"({"steps": [{"do": "timeScale", "value": 1e300}]})",
                    "/steps/0/value: must be a time scale"},
        BadScenario{"NegativeTimeScale", R"({"steps": [{"do": "timeScale", "value": -1}]})", "/steps/0/value"},
        BadScenario{"CallWithoutOp", R"({"steps": [{"do": "call"}]})", "a \"call\" step needs \"op\""},
        BadScenario{"AtNotANumber", R"({"steps": [{"do": "mark"}, {"do": "mark", "at": "soon"}]})",
                    "/steps/1/at: must be a number"},
        BadScenario{"AtOverADay", R"({"steps": [{"do": "mark", "at": 1e300}]})", "/steps/0/at: must be a number"},
        BadScenario{"UnknownStepField", R"({"steps": [{"do": "mark", "txt": "x"}]})",
                    "/steps/0/txt: unknown field of a \"mark\" step (it takes at, text)"},
        BadScenario{"FieldOfAnotherAction", R"({"steps": [{"do": "pause", "seconds": 1}]})",
                    "/steps/0/seconds: unknown field"},
        BadScenario{"UnknownKey", R"({"steps": [{"do": "key", "key": "F99"}]})", "/steps/0/key: unknown key 'F99'"},
        BadScenario{"PressWithoutPath", R"({"steps": [{"do": "press"}]})", "a \"press\" step needs \"path\""},
        BadScenario{"PressAtTextPosition", R"({"steps": [{"do": "press", "path": "A", "position": ["x", 1]}]})",
                    "/steps/0/position: must be a screen position [x, y]"},
        BadScenario{"TiltByText", R"({"steps": [{"do": "tilt", "x": "left"}]})", "/steps/0/x: must be a number"},
        BadScenario{"TiltPastAFloat", R"({"steps": [{"do": "tilt", "x": 1e308}]})",
                    "/steps/0/x: must be a number of g from -16 to 16"},
        BadScenario{"TiltPastTheSensor", R"({"steps": [{"do": "tilt", "z": -16.5}]})", "/steps/0/z: must be"},
        BadScenario{"TouchWithoutPosition", R"({"steps": [{"do": "touch"}]})", "a \"touch\" step needs \"position\""},
        BadScenario{"TouchOffTheScreen", R"({"steps": [{"do": "touch", "position": [1e9, 0]}]})",
                    "/steps/0/position: must be a screen position [x, y]"},
        BadScenario{"DragWithoutTo", R"({"steps": [{"do": "drag", "path": "A", "from": [0, 0]}]})",
                    "a \"drag\" step needs \"to\""},
        BadScenario{"DragForAges", R"({"steps": [{"do": "drag", "path": "A", "from": [0, 0], "to": [1, 1], "seconds": 1e9}]})",
                    "/steps/0/seconds: must be a number of seconds"},
        BadScenario{"DragFromOnePoint", R"({"steps": [{"do": "drag", "path": "A", "from": [0], "to": [1, 1]}]})",
                    "/steps/0/from: must be a screen position"},
        BadScenario{"TextWithoutPath", R"({"steps": [{"do": "text"}]})", "a \"text\" step needs \"path\""},
        BadScenario{"LoadSceneWithoutName", R"({"steps": [{"do": "loadScene"}]})",
                    "a \"loadScene\" step needs \"name\""},
        BadScenario{"UnknownSection", R"({"firebse": {}})", "/firebse: unknown section"},
        BadScenario{"SectionNameWithASlash", R"({"a/b": 1})", "/a~1b: unknown section"}),
    [](const ::testing::TestParamInfo<BadScenario>& info) { return std::string(info.param.name); });

// The accepting counterpart of the refusals above. It uses values on the edge of what is allowed:
// a wait of 0, a tilt of 16 and -16, and a mark without a text.
TEST(ScenarioParse, KeepsTheSectionsAndEveryStepField) {
  std::string error;
  auto s = app::ParseScenario(R"({"seconds": 12.5, "device": {"simCountry": "us"}, "admob": {},
    "steps": [{"at": 1, "do": "call", "op": "FA_Show", "args": ["home"]}, {"do": "listTappables"},
              {"do": "timeScale", "value": 100}, {"do": "wait", "seconds": 0}, {"do": "mark"},
              {"do": "tilt", "x": 16, "z": -16}]})",
                              error);
  ASSERT_TRUE(s) << error;
  EXPECT_DOUBLE_EQ(*s->seconds, 12.5);
  // Top-level entries other than "seconds" and "steps" are kept as they were written, an empty
  // section included.
  EXPECT_EQ(s->sections, nlohmann::json({{"device", {{"simCountry", "us"}}}, {"admob", nlohmann::json::object()}}));
  ASSERT_EQ(s->steps.size(), 6u);
  EXPECT_EQ(s->steps[0].at, 1.0);
  // "at" and "do" have fields of their own in the step, and "args" keeps the rest, so the action's
  // inner "args" list sits one level down.
  EXPECT_EQ(s->steps[0].args, nlohmann::json({{"op", "FA_Show"}, {"args", {"home"}}}));
  EXPECT_EQ(s->steps[1].action, "listTappables");
}

TEST(ScenarioLoad, NamesTheFileAndTellsADirectoryFromAMissingFile) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("tarn-scenario-load-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "typo.json") << R"({"steps": [{"do": "mark", "txt": "x"}]})";
  std::string error;
  EXPECT_FALSE(app::LoadScenario((dir / "typo.json").string(), error));
  // LoadScenario puts the file's path in front of the parser's own message, which stays unchanged.
  EXPECT_EQ(error,
            (dir / "typo.json").string() + ": /steps/0/txt: unknown field of a \"mark\" step (it takes at, text)");
  // Reuses the same error string, so each failed load has to replace the text left by the one
  // before.
  EXPECT_FALSE(app::LoadScenario(dir.string(), error));
  EXPECT_EQ(error, "the scenario '" + dir.string() + "' is a directory, not a scenario file");
  EXPECT_FALSE(app::LoadScenario((dir / "missing.json").string(), error));
  EXPECT_NE(error.find("cannot read the scenario file"), std::string::npos);
  // Reached even after a failed check, because the test uses only EXPECT.
  std::filesystem::remove_all(dir);
}

// Runs the same checks twice, once with each value as a separate argument and once joined with an
// equals sign.
TEST(OptionsParse, ReadsEveryOptionInEitherSpelling) {
  for (bool equals : {false, true}) {
    // Adds one option in the spelling of this round: "--trace=t.jsonl" as a single argument, or
    // "--trace" and "t.jsonl" as two.
    auto arg = [&](std::vector<std::string>& out, const std::string& name, const std::string& value) {
      if (equals) {
        out.push_back(name + "=" + value);
      } else {
        out.push_back(name);
        out.push_back(value);
      }
    };
    std::vector<std::string> args;
    arg(args, "--data-dir", "/d");
    arg(args, "--scenario", "s.json");
    arg(args, "--trace", "t.jsonl");
    arg(args, "--seconds", "12.5");
    // Flags take no value, so they look the same in both rounds.
    args.push_back("--realtime");
    args.push_back("--quiet");
    auto line = app::ParseCommandLine(args);
    ASSERT_EQ(line.outcome, app::CommandLine::Outcome::Run) << line.text;
    const auto& o = line.options;
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.scenarioPath, "s.json");
    EXPECT_EQ(o.tracePath, "t.jsonl");
    EXPECT_DOUBLE_EQ(*o.seconds, 12.5);
    EXPECT_TRUE(o.realtime);
    EXPECT_TRUE(o.quiet);
  }
  auto defaults = app::ParseCommandLine({});
  EXPECT_EQ(defaults.outcome, app::CommandLine::Outcome::Run);
  EXPECT_EQ(defaults.options.dataDir, app::DefaultDataDir());
  // Stays unset and doesn't take the default length, so the caller can tell that no length was
  // asked for.
  EXPECT_FALSE(defaults.options.seconds);
}

// Help and version win over the options in front of them, so the outcome is not Run even when the
// rest of the line is valid.
TEST(OptionsParse, HelpAndVersionAnswerWhereverTheyStand) {
  auto help = app::ParseCommandLine({"--quiet", "--seconds", "3", "--help"});
  EXPECT_EQ(help.outcome, app::CommandLine::Outcome::Help);
  EXPECT_NE(help.text.find("--data-dir DIR"), std::string::npos);
  EXPECT_NE(help.text.find("Exit codes:"), std::string::npos);
  EXPECT_EQ(app::ParseCommandLine({"-h"}).outcome, app::CommandLine::Outcome::Help);
  auto version = app::ParseCommandLine({"--realtime", "--version"});
  EXPECT_EQ(version.outcome, app::CommandLine::Outcome::Version);
  // Searching backwards from position 0 can match only at the very start, so this checks how the
  // text begins.
  EXPECT_EQ(version.text.rfind("tarn_app ", 0), 0u);
}

// A command line the runner refuses.
struct BadCommandLine {
  const char* name;
  std::vector<std::string> args;
  // A part of the message: the option's name, the value it got, or the stray argument itself.
  const char* reason;
};

void PrintTo(const BadCommandLine& c, std::ostream* os) { *os << c.name; }

class OptionsRefuseTest : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(OptionsRefuseTest, WithTheOptionAndAHint) {
  auto line = app::ParseCommandLine(GetParam().args);
  EXPECT_EQ(line.outcome, app::CommandLine::Outcome::Bad);
  EXPECT_NE(line.text.find(GetParam().reason), std::string::npos) << line.text;
  // Every refusal must also point the user to --help.
  EXPECT_NE(line.text.find("--help"), std::string::npos) << line.text;
}

// C's strtod would take "inf", "nan", "0x10" and " 1", and would read "1s" as 1. These cases hold
// the option to a stricter form in which the whole text is one plain decimal number.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsRefuseTest,
    ::testing::Values(BadCommandLine{"Zero", {"--seconds", "0"}, "--seconds: needs a positive number"},
                      BadCommandLine{"Negative", {"--seconds=-1"}, "got '-1'"},
                      BadCommandLine{"Word", {"--seconds", "abc"}, "got 'abc'"},
                      BadCommandLine{"GroupSeparator", {"--seconds", "1,5"}, "got '1,5'"},
                      BadCommandLine{"Infinity", {"--seconds", "inf"}, "got 'inf'"},
                      BadCommandLine{"NotANumber", {"--seconds", "nan"}, "got 'nan'"},
                      BadCommandLine{"Hexadecimal", {"--seconds", "0x10"}, "got '0x10'"},
                      BadCommandLine{"LeadingSpace", {"--seconds", " 1"}, "got ' 1'"},
                      BadCommandLine{"TrailingText", {"--seconds", "1s"}, "got '1s'"},
                      BadCommandLine{"OverADay", {"--seconds", "86401"}, "got '86401'"},
                      BadCommandLine{"Huge", {"--seconds", "1e300"}, "got '1e300'"},
                      BadCommandLine{"MissingValue", {"--trace"}, "--trace"},
                      BadCommandLine{"UnknownOption", {"--bogus"}, "--bogus"},
                      BadCommandLine{"EmptyDataDir", {"--data-dir", ""}, "--data-dir"},
                      BadCommandLine{"StrayArgument", {"scenario.json"}, "scenario.json"},
                      BadCommandLine{"GivenTwice", {"--seconds", "1", "--seconds", "2"}, "--seconds"}),
    [](const ::testing::TestParamInfo<BadCommandLine>& info) { return std::string(info.param.name); });

// The results must not depend on the system's language settings: the point is the decimal mark,
// and a comma is refused everywhere.
TEST(OptionsParse, NumbersAreReadAsTheCLocaleWritesThem) {
  // The three values have exact binary forms, so they can be compared without a tolerance.
  EXPECT_EQ(app::ParseNumber("12.5"), 12.5);
  EXPECT_EQ(app::ParseNumber("1e3"), 1000.0);
  EXPECT_EQ(app::ParseNumber("-0.25"), -0.25);
  // Refuses text that is only partly a number, such as "1 ", a leading plus sign, and a digit from
  // outside ASCII. "1e400" is well formed but too large for a double, and it must give no result
  // instead of infinity.
  for (const char* bad : {"", "1,5", "1.000,5", "+1", "1 ", "inf", "NaN", "0x1p3", "1e400", "٣"})
    EXPECT_FALSE(app::ParseNumber(bad)) << bad;
}

}  // namespace
