#pragma once
// The application as game code sees it: platform, data folder, reachability, quit.

#include <string>

namespace engine {

enum class RuntimePlatform { Android = 11, LinuxPlayer = 13, IPhonePlayer = 8, WindowsEditor = 7 };
enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Application {
 public:
  static RuntimePlatform platform();
  static void set_platform(RuntimePlatform platform);
  static bool isEditor();
  static bool isMobilePlatform();
  static std::string persistentDataPath();
  static void set_persistentDataPath(std::string path);
  static NetworkReachability internetReachability();
  static void set_internetReachability(NetworkReachability reachability);
  static std::string version();
  static void set_version(std::string version);
  static std::string identifier();
  static void set_identifier(std::string id);
  static int targetFrameRate();
  static void set_targetFrameRate(int fps);
  static bool isPlaying();
  static bool isFocused();
  // A development build keeps the developers' aids in its scenes; a release build (the default) drops them.
  static bool isDebugBuild();
  static void set_isDebugBuild(bool debugBuild);
  // Asks the app to end at the end of the frame.
  static void Quit();
};

}  // namespace engine
