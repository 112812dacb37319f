/*
 * Holds the app's settings in one process-wide record, made on first use and put back to its
 * defaults by a registered reset hook. Most accessors read or write that record through S();
 * whether the app is playing, focused or quitting is left to Engine. No lock is taken around the
 * record.
 */
#include "engine/core/application.h"

#include "engine/core/engine.h"
#include "engine/core/runtime.h"
#include "engine/core/statics.h"

namespace engine {

namespace {
struct AppState {
  RuntimePlatform platform = RuntimePlatform::Android;
  std::string dataPath = "data";
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::string version = "1.0.0";
  std::string identifier = "com.tarn.cargame";
  int targetFrameRate = -1;
  bool debugBuild = false;
};
AppState& S() {
  static AppState* state = [] {
    // Allocated and not freed, so destructors of other statics can still read the settings at
    // exit.
    auto* s = new AppState();
    // The hook must not run while this initialiser is still going, since S() would enter it again.
    // It assigns into the same object, so references from S() stay valid over a reset.
    Statics::OnReset("engine.application", [] { S() = AppState{}; });
    return s;
  }();
  return *state;
}
}  // namespace

RuntimePlatform Application::platform() { return S().platform; }
void Application::set_platform(RuntimePlatform platform) { S().platform = platform; }
bool Application::isEditor() { return S().platform == RuntimePlatform::WindowsEditor; }
bool Application::isMobilePlatform() {
  return S().platform == RuntimePlatform::Android || S().platform == RuntimePlatform::IPhonePlayer;
}
std::string Application::persistentDataPath() { return S().dataPath; }
void Application::set_persistentDataPath(std::string path) { S().dataPath = std::move(path); }
NetworkReachability Application::internetReachability() { return S().reachability; }
void Application::set_internetReachability(NetworkReachability r) { S().reachability = r; }
std::string Application::version() { return S().version; }
void Application::set_version(std::string version) { S().version = std::move(version); }
std::string Application::identifier() { return S().identifier; }
void Application::set_identifier(std::string id) { S().identifier = std::move(id); }
int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::set_targetFrameRate(int fps) { S().targetFrameRate = fps; }
// False before boot as well as after the app has quit.
bool Application::isPlaying() { return Engine::booted() && !Engine::hasQuit(); }
// Focus is derived from the pause state alone.
bool Application::isFocused() { return !Engine::paused(); }
bool Application::isDebugBuild() { return S().debugBuild; }
void Application::set_isDebugBuild(bool debugBuild) { S().debugBuild = debugBuild; }
void Application::Quit() { Engine::RequestQuit(); }

}  // namespace engine
