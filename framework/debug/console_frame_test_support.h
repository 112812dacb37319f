#pragma once
// Test fixture: a running app with the console overlay built from its template, on a private asset
// folder whose settings asset each test writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/debug/console_frame.h"
#include "framework/debug/detail_viewer.h"
#include "framework/debug/option_picker.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"
#include "testsupport/temp_folder.h"

namespace tarn::testing {

class ConsoleTest : public testsupport::EngineTest {
 protected:
  static constexpr std::string_view kPanel = "Debug Overlay Canvas/Canvas/Safe area/Flow + Tracking panel";
  static constexpr std::string_view kPage =
      "Debug Overlay Canvas/Canvas/Safe area/Flow + Tracking panel/Pages/Flow + Tracking panel";

  void SetUp() override {
    std::filesystem::copy(std::filesystem::path(TARN_ASSET_DIR) / "Debug", assets.path() / "Debug",
                          std::filesystem::copy_options::recursive);
    WriteSettings(nlohmann::json::object());
    engine::Resources::SetAssetRoot(assets.path());
    platform::Sdks::SetSynchronous(true);
    platform::Sdks::Install();
    engine::Engine::Boot();
    engine::Screen::Configure(1080, 2400, 420);
    engine::Screen::set_orientation(engine::ScreenOrientation::Portrait);
  }

  // The settings asset with the debug preset NormalDebug unless the fields say otherwise.
  void WriteSettings(const nlohmann::json& fields) {
    nlohmann::json settings = {{"$type", "NetConfigsSO"}, {"debug_Preset", 1}};
    if (fields.is_object()) settings.update(fields);
    std::ofstream(assets.path() / "Configs SO.json") << settings.dump();
  }

  // Builds the overlay and runs its first frame (which hides the panel).
  engine::GameObject* MakeOverlay() {
    overlay = CreateDebugOverlay();
    Step();
    return overlay;
  }

  ActivePanelDebugController* controller() const { return overlay->GetComponent<ActivePanelDebugController>(); }
  DebugDetailViewer* viewer() const { return overlay->GetComponentInChildren<DebugDetailViewer>(true); }
  DebugOptionPicker* picker() const { return overlay->GetComponentInChildren<DebugOptionPicker>(true); }

  static engine::GameObject* Find(std::string_view path) { return engine::GameObject::FindByPath(path); }
  template <class T>
  static T* Get(std::string_view path) {
    engine::GameObject* go = Find(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  static std::string TextAt(std::string_view path) {
    auto* text = Get<engine::Text>(path);
    return text ? text->text() : "<no text at " + std::string(path) + ">";
  }
  static void Click(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    button->onClick().Invoke();
  }

  // A key held for one frame, as the runner's key step presses it.
  void PressKey(engine::KeyCode key) {
    engine::Input::SimulateKey(key, true);
    Step();
    engine::Input::SimulateKey(key, false);
  }
  // A touch that begins this frame at the screen position (pixels from the bottom-left corner).
  void Touch(float x, float y) {
    engine::Input::SimulateTouch({0, {x, y}, {}, engine::TouchPhase::Began, 1});
    Step();
  }

  testsupport::TempFolder assets{"debug_console"};
  engine::GameObject* overlay = nullptr;
};

}  // namespace tarn::testing
