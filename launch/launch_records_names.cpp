/*
 * Decides which names the launch may use. A picture name is judged character by character, a scene
 * name by asking the scene manager, and a refused scene name gives way to the caller's fallback
 * with a warning. The fallback is returned without a lookup, so callers must pass one that exists.
 */
#include "launch/launch_records_names.h"

#include "engine/core/scene.h"
#include "launch/splash_logger.h"

namespace AppBootstrap::Splash {

bool IsPlainAssetName(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  if (name.find("..") != std::string_view::npos) return false;
  bool visible = false;
  for (const char c : name) {
    // char may be signed: without the cast a UTF-8 byte such as 0xC3 would be negative, count as
    // below 0x20 and be refused.
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7f) return false;
    if (c != ' ' && c != '\t') visible = true;
  }
  return visible;
}

std::string KnownSceneOr(std::string_view name, std::string_view fallback, std::string_view what) {
  if (!name.empty() && engine::SceneManager::HasScene(name)) return std::string(name);
  SplashLogger::Warn([&] {
    return "Unknown " + std::string(what) + " scene sceneName=" + std::string(name) + ", using " +
           std::string(fallback);
  });
  return std::string(fallback);
}

bool IsLaunchScene(std::string_view name) { return name == "Boot" || name == "Splash"; }

std::string NextSceneOr(std::string_view name, std::string_view from, std::string_view fallback,
                        std::string_view what) {
  std::string scene = KnownSceneOr(name, fallback, what);
  const bool launch = IsLaunchScene(scene);
  // An empty from switches off the second test. With name and from both "Intro" and fallback
  // "Garage", the result is "Garage".
  if (!launch && (from.empty() || scene != from)) return scene;
  SplashLogger::Warn([&] {
    return "Refused " + std::string(what) + " scene sceneName=" + scene + " (it leads back to " +
           (launch ? "the launch" : "the scene it leaves") + "), using " + std::string(fallback);
  });
  return std::string(fallback);
}

}  // namespace AppBootstrap::Splash
