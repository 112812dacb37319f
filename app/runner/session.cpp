#include "app/runner/session.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/runner/car_trace.h"
#include "app/runner/operations.h"
#include "app/runner/trace.h"
#include "engine/audio/audio_listener.h"
#include "engine/assets/authored_file.h"
#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/sqlite_pref_store.h"
#include "engine/text/date_time.h"
#include "engine/text/numbers.h"
#include "engine/ui/event_systems.h"
#include "engine/ui/graphic.h"
#include "framework/common/load_scene_manager.h"
#include "framework/remoteconfig/country_region_checker.h"
#include "launch/first_session_data.h"
#include "platform/android/android_runtime.h"
#include "platform/android/sim_android_runtime.h"
#include "platform/review/in_app_review.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/device/device.h"
#include "platform/device/device_info.h"
#include "platform/sdks.h"

namespace app {

namespace {

// The signal that asked the session to end, or 0.
std::atomic<int> g_interrupted{0};
extern "C" void OnInterrupt(int signal) { g_interrupted.store(signal); }

double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

// How long a waitScene step waits for its scene when it names no bound.
constexpr double kWaitSceneSeconds = 60;
// How long a drag step moves its pointer when it names no time.
constexpr double kDragSeconds = 0.5;

// The JSON path of a step, as the scenario's checker names it.
std::string StepPointer(std::size_t index) { return "/steps/" + std::to_string(index); }

// The longest a run on the scenario can last in real seconds: each waitScene step may hold the end for
// its bound and counts the session's seconds afresh from its end.
double LongestRun(const Scenario& scenario, double seconds) {
  double longest = seconds;
  for (const Step& step : scenario.steps)
    if (step.action == "waitScene") longest += seconds + step.args.value("seconds", kWaitSceneSeconds);
  return longest;
}

// Why the device's clock cannot run for the whole session, or an empty text: the clock shows no
// moment past the end of year 9999 UTC.
std::string ClockRunsOut(const Scenario& scenario, double seconds) {
  const auto start = platform::Device::Current().script().clockStartUnixMs;
  if (!start) return {};
  const double longest = LongestRun(scenario, seconds);
  // A second more for the frames that end the session.
  const auto end = *start + static_cast<std::int64_t>(std::ceil((longest + 1.0) * 1000.0));
  try {
    (void)engine::text::DateTime::FromUnixMillisecondsUtc(end);
    return {};
  } catch (const std::out_of_range&) {
    const nlohmann::json device = scenario.sections.value("device", nlohmann::json::object());
    return "/device/clock: a run from " + device.value("clock", std::string("the clock")) + " that may last " + engine::text::ToString(longest, "0.##") +
           " s (its seconds, and each waitScene's wait) passes 9999-12-31T23:59:59.999Z, the last moment the clock can "
           "show; start the clock earlier or run shorter";
  }
}

// The SDK calls the app keeps in memory; nothing in the app reads more than the latest few.
constexpr std::size_t kKeptSdkCalls = 256;
// The missed steps whose reasons are kept for the exit; a day of taps on things that are not there
// must not grow the heap (each line is in the log as it happens).
constexpr std::size_t kKeptFailures = 100;

nlohmann::json PrefValueJson(const engine::PrefChange& change) {
  if (!change.value) return nullptr;
  return std::visit([](const auto& v) { return nlohmann::json(v); }, *change.value);
}

// Writes the SDK record and, for analytics, the event itself. The account shows an event by the
// tracking line that produced it, so nothing is said here.
void TraceSdkCall(Trace& trace, const platform::SdkCall& call) {
  trace.Write("sdk", {{"sdk", call.sdk}, {"call", call.call}, {"args", call.args}});
  if (call.sdk == "Adjust" && call.call == "TrackAdRevenue") {
    trace.Write("revenue", call.args);
    return;
  }
  if (call.sdk != "FirebaseAnalytics") return;
  if (call.call == "LogEvent") {
    nlohmann::json params = call.args.contains("parameters") ? call.args["parameters"] : nlohmann::json::object();
    std::string name = call.args.value("name", "");
    trace.Write("analytics", {{"name", name}, {"params", params}});
  } else if (call.call == "SetUserProperty") {
    trace.Write("user_property", {{"name", call.args.value("name", "")}, {"value", call.args.value("value", "")}});
  }
}

// Holds the data folder for one session: an exclusive lock on a file in it, which the system lets go
// of when the process ends however it ends, so a killed run leaves nothing that holds the next one.
// Two sessions on one store would each save their own copy of it over the other's.
class DataFolderLock {
 public:
  DataFolderLock() = default;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }

  // False only when another process holds the folder. A folder no file can be made in is not held:
  // nothing can be saved there either, as the store then says.
  bool Take(const std::filesystem::path& folder) {
    const std::string file = (folder / kFileName).string();
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return true;
    int rc;
    while ((rc = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    return rc == 0 || errno != EWOULDBLOCK;
  }

  static constexpr const char* kFileName = "session.lock";

 private:
  int fd_ = -1;
};

class Runner {
 public:
  Runner(const Options& options, const Scenario& scenario, Trace& trace)
      : options_(options), scenario_(scenario), trace_(trace) {}

  // Runs the steps and frames until the session's time is up, the app quits or a signal arrives.
  void Run() {
    double seconds = options_.seconds.value_or(scenario_.seconds.value_or(kDefaultSeconds));
    std::size_t next = 0;
    // A pending waitScene step holds the end too; its own bound ends the wait.
    while (!engine::Engine::hasQuit() && !g_interrupted.load() &&
           (!waitScene_.empty() || Now() < atOrigin_ + seconds - 1e-9)) {
      trace_.Tick();
      MoveDrag();
      while (next < scenario_.steps.size() && !engine::Engine::hasQuit()) {
        const Step& step = scenario_.steps[next];
        if (!SceneReached() || drag_) break;
        if (Now() + 1e-9 < waitUntil_ || (step.at && Now() + 1e-9 < atOrigin_ + *step.at)) break;
        Execute(step, next);
        ++next;
      }
      if (engine::Engine::hasQuit()) break;
      SceneReached();
      Frame();
      SayConnectivity();
    }
    // A step the session's end came before is a step that missed, not one to pass over in silence; an
    // interrupted session says so by its exit.
    if (next < scenario_.steps.size() && !g_interrupted.load()) {
      current_ = next;
      const std::size_t after = scenario_.steps.size() - next - 1;
      Fail(scenario_.steps[next].action + ": not run, the session ended before its turn" +
           (after == 0   ? std::string()
            : after == 1 ? std::string("; nor was the step after it")
                         : "; nor were the " + std::to_string(after) + " steps after it"));
    }
  }

  // "/steps/N: reason" for the first steps that missed, in order, and how many missed in all.
  const std::vector<std::string>& failures() const { return failures_; }
  std::size_t missed() const { return missed_; }

 private:
  void Frame() {
    if (engine::Engine::paused()) {
      if (engine::Engine::realtimeClock()) {
        engine::Engine::RunFor(engine::Engine::frameSeconds());
      } else {
        engine::Engine::PassPausedTime(engine::Engine::frameSeconds());
      }
      return;
    }
    if (engine::Engine::realtimeClock()) {
      engine::Engine::RunFor(engine::Engine::frameSeconds());
    } else {
      engine::Engine::Step();
    }
    // A key goes up after the frame in which its span ends, so it is held in every frame that starts
    // within the span (one frame at least).
    std::erase_if(heldKeys_, [](const HeldKey& held) {
      if (Now() + 1e-9 < held.until) return false;
      engine::Input::SimulateKey(held.key, false);
      return true;
    });
    // A touch lasts one frame: it ends in the next.
    for (engine::Touch touch : liftTouches_) {
      touch.phase = engine::TouchPhase::Ended;
      engine::Input::SimulateTouch(touch);
    }
    liftTouches_.clear();
  }

  // Whether a waitScene step still holds the steps after it. Once its scene is the active one, or its
  // bound has passed (a missed step), the "at" times of the later steps count from that moment.
  bool SceneReached() {
    if (waitScene_.empty()) return true;
    const bool active = engine::SceneManager::GetActiveScene().name() == waitScene_;
    if (!active && Now() + 1e-9 < waitSceneUntil_) return false;
    if (active) {
      trace_.Say("scene " + waitScene_ + " reached");
    } else {
      current_ = waitSceneStep_;
      Fail("waitScene: the scene '" + waitScene_ + "' was not active within " +
           engine::text::ToString(waitSceneUntil_ - waitSceneFrom_, "0.##") + " s");
    }
    waitScene_.clear();
    atOrigin_ = Now();
    return true;
  }

  // Going offline and coming back, as lines of their own.
  void SayConnectivity() {
    bool online = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
    if (online == online_) return;
    online_ = online;
    trace_.Say(online ? "the device is back online" : "the device goes offline");
  }

  // Writes the step's error line, named by the step's JSON path, and keeps it for the session's exit.
  void Fail(const std::string& reason) {
    const std::string missed = StepPointer(current_) + ": " + reason;
    engine::Debug::LogError("[Runner] " + missed);
    if (++missed_ <= kKeptFailures) failures_.push_back(missed);
  }

  void Execute(const Step& step, std::size_t index) {
    current_ = index;
    nlohmann::json record = step.args;
    record["do"] = step.action;
    trace_.Write("step", record);
    trace_.Say("step " + StepPointer(index) + " " + record.dump());
    const auto& a = step.args;
    if (step.action == "wait") {
      waitUntil_ = Now() + a["seconds"].get<double>();
    } else if (step.action == "tap") {
      Tap(a["path"].get<std::string>());
    } else if (step.action == "listTappables") {
      ListTappables();
    } else if (step.action == "pause") {
      engine::Engine::SetPaused(true);
    } else if (step.action == "resume") {
      engine::Engine::SetPaused(false);
    } else if (step.action == "timeScale") {
      engine::Time::set_timeScale(a["value"].get<float>());
    } else if (step.action == "call") {
      Call(a["op"].get<std::string>(), a.contains("args") ? a["args"] : nlohmann::json::array());
    } else if (step.action == "key") {
      // The scenario's parse refused unknown key names.
      engine::KeyCode key = engine::KeyCodeFromName(a["key"].get<std::string>());
      engine::Input::SimulateKey(key, true);
      // A key pressed again while held is held for the later step's span.
      std::erase_if(heldKeys_, [key](const HeldKey& held) { return held.key == key; });
      heldKeys_.push_back({key, Now() + a.value("seconds", 0.0)});
    } else if (step.action == "mark") {
      trace_.Write("mark", {{"text", a.value("text", "")}});
    } else if (step.action == "quit") {
      engine::Engine::QuitNow();
    } else if (step.action == "press" || step.action == "release") {
      Point(a["path"].get<std::string>(), step.action == "press", a);
    } else if (step.action == "touch") {
      engine::Touch touch;
      touch.position = ScreenPoint(a["position"]);
      touch.phase = engine::TouchPhase::Began;
      engine::Input::SimulateTouch(touch);
      liftTouches_.push_back(touch);
    } else if (step.action == "drag") {
      StartDrag(a);
    } else if (step.action == "text") {
      ReadText(a["path"].get<std::string>());
    } else if (step.action == "tilt") {
      engine::Input::SimulateAcceleration({a.value("x", 0.f), a.value("y", 0.f), a.value("z", 0.f)});
    } else if (step.action == "loadScene") {
      const std::string name = a["name"].get<std::string>();
      if (!engine::SceneManager::HasScene(name)) {
        Fail("loadScene: no scene named '" + name + "'");
      } else {
        tarn::LoadSceneManager::Instance()->LoadScene(name);
      }
    } else if (step.action == "waitScene") {
      waitSceneStep_ = index;
      waitScene_ = a["name"].get<std::string>();
      waitSceneFrom_ = Now();
      waitSceneUntil_ = Now() + a.value("seconds", kWaitSceneSeconds);
    }
  }

  // The scenario's checker took only [x, y] pairs of finite numbers.
  static engine::Vector2 ScreenPoint(const nlohmann::json& pair) {
    return {pair[0].get<float>(), pair[1].get<float>()};
  }

  // The active object at the path, or null after the step's error line.
  engine::GameObject* ActiveAt(const std::string& path, const std::string& what) {
    engine::GameObject* go = engine::GameObject::FindByPath(path);
    if (go && go->activeInHierarchy()) return go;
    Fail(what + ": no active object at '" + path + "'");
    return nullptr;
  }

  // A pointer going down on (press) or up from (release) a control, at an optional screen position.
  void Point(const std::string& path, bool down, const nlohmann::json& a) {
    const std::string what = down ? "press" : "release";
    engine::GameObject* go = ActiveAt(path, what);
    if (!go) return;
    engine::PointerEventData data;
    if (a.contains("position")) data.position = ScreenPoint(a["position"]);
    const int handled = down ? engine::ExecuteEvents::PointerDown(go, data) : engine::ExecuteEvents::PointerUp(go, data);
    if (handled == 0) Fail(what + ": '" + path + "' takes no presses");
  }

  // A drag presses the pointer on the control at "from", moves it to "to" over its seconds, one drag
  // event a frame, and releases it there; the steps after it wait for the release.
  void StartDrag(const nlohmann::json& a) {
    const std::string path = a["path"].get<std::string>();
    engine::GameObject* go = ActiveAt(path, "drag");
    if (!go) return;
    drag_ = Drag{engine::WeakRef<engine::GameObject>(go), ScreenPoint(a["from"]), ScreenPoint(a["to"]), Now(),
                 a.value("seconds", kDragSeconds), false};
    engine::PointerEventData data;
    data.position = drag_->from;
    const int handled = engine::ExecuteEvents::PointerDown(go, data) + engine::ExecuteEvents::BeginDrag(go, data);
    if (handled == 0 && engine::ExecuteEvents::Drag(go, data) == 0) {
      drag_.reset();
      Fail("drag: '" + path + "' takes no drags");
      return;
    }
    MoveDrag();
  }

  // The frame's drag event of a running drag. The pointer reaches "to" in one frame and ends the drag
  // and goes up before the next, so that frame's updates see it there while it is still down.
  void MoveDrag() {
    if (!drag_) return;
    engine::GameObject* go = drag_->target.get();
    if (!go || !go->activeInHierarchy()) {
      drag_.reset();
      return;
    }
    engine::PointerEventData data;
    if (drag_->arrived) {
      data.position = drag_->to;
      engine::ExecuteEvents::EndDrag(go, data);
      engine::ExecuteEvents::PointerUp(go, data);
      drag_.reset();
      return;
    }
    const double done = drag_->seconds > 0 ? std::clamp((Now() - drag_->start) / drag_->seconds, 0.0, 1.0) : 1.0;
    drag_->arrived = done >= 1.0 - 1e-9 || Now() + 1e-9 >= drag_->start + drag_->seconds;
    data.position = drag_->arrived ? drag_->to : drag_->from + (drag_->to - drag_->from) * static_cast<float>(done);
    engine::ExecuteEvents::Drag(go, data);
  }

  // The text a label shows, into the trace and the account.
  void ReadText(const std::string& path) {
    engine::GameObject* go = ActiveAt(path, "text");
    if (!go) return;
    auto* label = go->GetComponent<engine::Text>();
    if (!label) {
      Fail("text: '" + path + "' is no label");
      return;
    }
    trace_.Write("text", {{"path", path}, {"text", label->text()}});
    trace_.Say("text " + path + ": " + label->text());
  }

  void Tap(const std::string& path) {
    engine::GameObject* go = engine::GameObject::FindByPath(path);
    if (!go || !go->activeInHierarchy()) {
      Fail("tap: no active object at '" + path + "'");
      return;
    }
    int handled = 0;
    engine::WeakRef<engine::GameObject> ref(go);
    std::vector<engine::WeakRef<engine::Component>> targets;
    for (const auto& c : go->components())
      if (dynamic_cast<engine::IPointerClickHandler*>(c.get())) targets.emplace_back(c.get());
    for (auto& t : targets) {
      if (auto* handler = dynamic_cast<engine::IPointerClickHandler*>(t.get())) {
        ++handled;
        try {
          handler->OnPointerClick(engine::PointerEventData{});
        } catch (const std::exception& e) {
          engine::Debug::LogException(e);
        }
      }
    }
    if (handled == 0) Fail("tap: '" + path + "' takes no taps");
  }

  // The sorted paths of the active objects with a handler of that kind.
  template <class Handler>
  static std::vector<std::string> PathsOf() {
    std::vector<std::string> paths;
    for (auto* handler : engine::FindObjectsOfType<Handler>()) {
      if (auto* c = dynamic_cast<engine::Component*>(handler)) paths.push_back(c->gameObject()->path());
    }
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
  }

  // The paths of the active objects that take taps, and of those that take presses, into the trace
  // and the account.
  void ListTappables() {
    const std::vector<std::string> paths = PathsOf<engine::IPointerClickHandler>();
    const std::vector<std::string> pressables = PathsOf<engine::IPointerDownHandler>();
    trace_.Write("tappables", {{"paths", paths}, {"pressables", pressables}});
    std::string account = "tappables: " + std::to_string(paths.size());
    for (const auto& p : paths) account += "\n- " + p;
    account += "\npressables: " + std::to_string(pressables.size());
    for (const auto& p : pressables) account += "\n- " + p;
    trace_.Say(account);
  }

  void Call(const std::string& op, const nlohmann::json& args) {
    if (!Operations::Has(op)) {
      Fail("call: no operation named '" + op + "'");
      return;
    }
    try {
      nlohmann::json result = Operations::Call(op, args);
      trace_.Write("call", {{"op", op}, {"args", args}, {"result", result}});
    } catch (const std::exception& e) {
      Fail("call " + op + " failed: " + e.what());
    }
  }

  const Options& options_;
  const Scenario& scenario_;
  Trace& trace_;
  double waitUntil_ = 0;
  // The scene a waitScene step waits for (empty when none), its bound, and where "at" counts from.
  std::string waitScene_;
  double waitSceneFrom_ = 0;
  double waitSceneUntil_ = 0;
  double atOrigin_ = 0;
  std::size_t waitSceneStep_ = 0;
  std::vector<engine::Touch> liftTouches_;
  // A drag step under way.
  struct Drag {
    engine::WeakRef<engine::GameObject> target;
    engine::Vector2 from, to;
    double start = 0;
    double seconds = 0;
    bool arrived = false;  // at "to": it goes up before the next frame
  };
  std::optional<Drag> drag_;
  struct HeldKey {
    engine::KeyCode key;
    double until;  // the runner's clock
  };
  std::vector<HeldKey> heldKeys_;
  bool online_ = true;
  std::size_t current_ = 0;
  std::vector<std::string> failures_;
  std::size_t missed_ = 0;
};

// The exit code for what went wrong, the gravest first; see the codes in options.h.
int ExitCodeOf(bool kept, int signal, bool stepFailed) {
  if (!kept) return kExitNotKept;
  if (signal != 0) return signal == SIGINT ? kExitInterrupted : 128 + signal;
  if (stepFailed) return kExitStepFailed;
  return kExitOk;
}

}  // namespace

int RunSession(const Options& options) {
  Scenario scenario;
  if (!options.scenarioPath.empty()) {
    std::string error;
    auto loaded = LoadScenario(options.scenarioPath, error);
    if (!loaded) {
      std::fprintf(stderr, "tarn_app: %s\n", error.c_str());
      return kExitBadInput;
    }
    scenario = std::move(*loaded);
  }
  return RunSession(options, scenario);
}

int RunSession(const Options& options, const Scenario& scenario, const std::function<void()>& compose) {
  engine::Statics::ResetAll();
  g_interrupted.store(0);
  auto previousInt = std::signal(SIGINT, OnInterrupt);
  auto previousTerm = std::signal(SIGTERM, OnInterrupt);

  auto restoreSignals = [&] {
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
  };
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  if (ec) {
    std::fprintf(stderr, "tarn_app: cannot create the data folder '%s': %s\n", options.dataDir.c_str(),
                 ec.message().c_str());
    restoreSignals();
    return kExitBadInput;
  }
  // Taken before anything is opened, so a session refused here leaves the other one's store and
  // trace as they are.
  DataFolderLock folderLock;
  if (!folderLock.Take(options.dataDir)) {
    std::fprintf(stderr,
                 "tarn_app: the data folder '%s' is in use by another session; this one did not run, so that its "
                 "saves cannot overwrite the other's\n",
                 options.dataDir.c_str());
    restoreSignals();
    return kExitNotKept;
  }
  Trace trace(options.tracePath, !options.quiet);
  if (!trace.ok()) {
    std::fprintf(stderr, "tarn_app: %s\n", trace.error().c_str());
    restoreSignals();
    return kExitBadInput;
  }
  const std::filesystem::path prefsFile = std::filesystem::path(options.dataDir) / "prefs.db";

  engine::Engine::UseRealtimeClock(options.realtime);
  engine::Application::set_persistentDataPath(options.dataDir);
  TraceLogSink logSink(trace);
  auto logRegistration = engine::Logger::Instance().AddSink(&logSink);
  engine::PlayerPrefs::SetStore(std::make_unique<engine::SqlitePrefStore>(prefsFile));
  // What the game reads to tell its first launch from a later one, read from the store as opened (a
  // damaged one moved aside leaves it empty).
  const bool laterLaunch = engine::PlayerPrefs::GetInt(launch::FirstSessionData::kFirstOpenKey, 0) != 0;
  auto prefsObserver = engine::PlayerPrefs::AddObserver([&trace](const engine::PrefChange& change) {
    trace.Write("prefs", {{"op", std::string(change.op)}, {"key", change.key}, {"value", PrefValueJson(change)}});
  });
  platform::SdkCalls::KeepAtMost(kKeptSdkCalls);  // the trace has them all; a long session must not grow
  auto sdkObserver = platform::SdkCalls::Observe([&trace](const platform::SdkCall& call) { TraceSdkCall(trace, call); });
  auto sceneObserver = engine::SceneManager::sceneLoaded().Subscribe([&trace](engine::Scene scene, engine::LoadSceneMode) {
    trace.Write("scene", {{"name", scene.name()}});
    trace.Say("scene " + scene.name() + " loaded");
  });
  auto audioObserver = engine::AudioSource::played().Subscribe([&trace](const engine::AudioSource& source) {
    if (!trace.recording()) return;
    const engine::AudioMixerGroup* group = source.outputAudioMixerGroup();
    // What the listener hears of it, to a thousandth; a paused listener says so.
    const double heard = std::round(static_cast<double>(engine::AudioListener::Heard(source.volume)) * 1000.0) / 1000.0;
    nlohmann::ordered_json record{{"clip", source.clip() ? source.clip()->name() : ""},
                                  {"group", group ? group->name() : ""},
                                  {"volume", heard}};
    if (engine::AudioListener::pause()) record["paused"] = true;
    trace.Write("audio", std::move(record));
  });
  auto tick = engine::Engine::AddFrameHook(engine::FramePhase::Begin, [&trace] { trace.Tick(); });
  auto carTrace = InstallCarTrace(trace);
  // The stages of a scene load behind the loading screen.
  auto stage = [&trace](const char* name) {
    return [&trace, name](auto&&... scene) {
      nlohmann::ordered_json record{{"stage", name}};
      ((record["scene"] = scene), ...);
      trace.Write("scene_stage", record);
    };
  };
  engine::SubscriptionBag stageObservers;
  stageObservers += tarn::LoadSceneManager::BeforeExitScene().Subscribe(stage("BeforeExitScene"));
  stageObservers += tarn::LoadSceneManager::OnLoadingScene().Subscribe(stage("OnLoadingScene"));
  stageObservers += tarn::LoadSceneManager::OnLoadSceneDone().Subscribe(stage("OnLoadSceneDone"));
  stageObservers += tarn::LoadSceneManager::OnSceneReady().Subscribe(stage("OnSceneReady"));

  // An authored file (a scene, an event, a data asset) that is not read as written fails the run as a
  // missed step does.
  std::vector<std::string> buildErrors;
  auto buildObserver = engine::AuthoredFiles::Errors().Subscribe(
      [&buildErrors](const engine::AuthoredFileError& error) { buildErrors.push_back(error.Describe()); });
  // Messages about the scenario name its file, as the checker's do.
  const std::string inFile = options.scenarioPath.empty() ? "" : options.scenarioPath + ": ";

  int code = kExitOk;
  bool stepFailed = false;
  try {
    platform::Sdks::Install();
    platform::Sdks::Configure(scenario.sections);
    if (scenario.sections.contains("android")) platform::AndroidRuntime::Simulated().Configure(scenario.sections["android"]);
    if (scenario.sections.contains("region")) tarn::LocalRegionSignalUtils::Configure(scenario.sections["region"]);
    if (scenario.sections.contains("review")) platform::InAppReview::Simulated().Configure(scenario.sections["review"]);
    if (scenario.sections.contains("device_info"))
      platform::DeviceInfo::Simulated().Configure(scenario.sections["device_info"]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarn_app: %sthe scenario's device or SDK section is invalid: %s\n", inFile.c_str(), e.what());
    code = kExitBadInput;
  }
  if (code == kExitOk) {
    const double seconds = options.seconds.value_or(scenario.seconds.value_or(kDefaultSeconds));
    if (const std::string reason = ClockRunsOut(scenario, seconds); !reason.empty()) {
      std::fprintf(stderr, "tarn_app: %s%s\n", inFile.c_str(), reason.c_str());
      code = kExitBadInput;
    }
  }
  if (code == kExitOk) {
    // Only the scenario's file name, so traces of one scenario are alike on every machine.
    trace.Write("session", {{"event", "start"},
                            {"scenario", std::filesystem::path(options.scenarioPath).filename().string()},
                            {"launch", laterLaunch ? "later" : "first"}});
    trace.Say(laterLaunch ? "session starts: a later launch, saved progress in " + options.dataDir
                          : "session starts: the first launch, data in " + options.dataDir);
    compose();
    engine::Engine::Boot(engine::SceneManager::HasScene(kBootScene) ? kBootScene : kFirstScene);
    Runner runner(options, scenario, trace);
    runner.Run();
    for (const auto& failure : runner.failures())
      std::fprintf(stderr, "tarn_app: %s%s\n", inFile.c_str(), failure.c_str());
    if (runner.missed() > runner.failures().size())
      std::fprintf(stderr, "tarn_app: %sand %zu more steps missed\n", inFile.c_str(),
                   runner.missed() - runner.failures().size());
    stepFailed = runner.missed() > 0;
    if (!engine::Engine::hasQuit()) {
      // As a phone does when the player leaves: the app goes to the background, then it is closed.
      engine::Engine::SetPaused(true);
      engine::Engine::QuitNow();
    }
    trace.Tick();
    trace.Write("session", {{"event", "end"}, {"frames", engine::Time::frameCount()}});
    trace.Say("session ends after " + engine::text::ToString(Now(), "0.0") + " s and " +
              std::to_string(engine::Time::frameCount()) + " frames");
  }
  const bool saved = engine::PlayerPrefs::Save();
  sdkObserver.Disconnect();
  buildObserver.Disconnect();
  for (const auto& error : buildErrors) std::fprintf(stderr, "tarn_app: %s\n", error.c_str());
  stepFailed = stepFailed || !buildErrors.empty();
  engine::Statics::ResetAll();
  restoreSignals();
  if (code != kExitOk) return code;
  if (!saved)
    std::fprintf(stderr, "tarn_app: the preferences could not be saved to '%s'; this session's progress is lost\n",
                 prefsFile.string().c_str());
  if (std::size_t lost = trace.lost())
    std::fprintf(stderr, "tarn_app: %zu trace records could not be written to '%s' (%s)\n", lost,
                 trace.path().c_str(), trace.lostReason().c_str());
  return ExitCodeOf(saved && trace.lost() == 0, g_interrupted.load(), stepFailed);
}

}  // namespace app
