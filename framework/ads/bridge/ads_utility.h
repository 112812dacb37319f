#pragma once
// Calls that concern the native ad SDK as a whole. Each logs "[AdsUtility][JavaBridge] <Name>(<args>)"
// first; the ones that pass the activity read the engine's current activity at the moment of the call.
// No failure of a Java call is caught. Main thread.

#include <string>

#include "engine/core/mono_behaviour.h"

namespace tarn {

// The SDK's environment, start, ad inspector, connectivity watch, language-intro ads and debug panel.
class AdsUtility {
 public:
  // setEnvironment(environment); the splash sends "staging" at every start.
  static void SetEnvironment(const std::string& environment);
  static void InitAds();
  static void OpenAdInspector();
  static void StartInternetChecking();
  // The remote-config JSON is sent and not logged.
  static void ShowLanguageIntroAds(const std::string& alias, const std::string& orientation, const std::string& rcJson);
  static void OpenDebugPanel();
};

// A scene behaviour kept for scene data that names it; it does nothing.
class CollapseCallbacks final : public engine::MonoBehaviour {};

}  // namespace tarn
