#pragma once
// Aids developers place in scenes while building and testing: a cheat menu that adds currency, a
// switch that drops its object from release builds, frame-time and car-telemetry read-outs on the
// immediate-mode interface, a global debug text line and two editing aids. The game's own flow never
// reaches them; they act only where a scene places them.

#include <string>
#include <string_view>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/immediate_gui.h"
#include "game/garage/purchase_button.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

// A hidden menu toggled by its enable button; its buttons add currency.
class DebugMenu : public engine::MonoBehaviour, public IButtonOperations {
 public:
  static constexpr int kCash = 1000000;
  static constexpr int kDiamonds = 10000;

  engine::WeakRef<engine::Button> _enableDebugMenu;
  engine::WeakRef<engine::GameObject> _debugMenu;
  engine::WeakRef<engine::Text> _toggleAds;  // not used

  void CallBackToggleDebugMenu();
  void AddCash();
  void AddDiamond();
  void ToggleAds() {}

  bool Invoke(std::string_view operation) override;

 protected:
  void Awake() override;

 private:
  engine::Subscription toggle_;
};

// Removes its own object, with everything under it, from a release build.
class DebugToggle : public engine::MonoBehaviour {
 protected:
  void Awake() override;
};

// An editing aid: destroys the objects under it (itself included) whose names start with Name, or
// their parents.
class DetectedObjectDelete : public engine::MonoBehaviour {
 public:
  std::string Name;
  bool DeleteParent = false;

  void Delete();
};

// The frame time, smoothed, as a red line at the top of the screen.
class FPSDisplay : public engine::GUIBehaviour {
 public:
  float deltaTime = 0.f;  // seconds

 protected:
  void Update() override;
  void OnGUI() override;
};

// The current car's speed, wheel torques and inputs under the frame-time line.
class SpeedDisplay : public engine::GUIBehaviour {
 public:
  // The read-out's text for the current car; empty without one.
  static std::string Telemetry();

 protected:
  void OnGUI() override;
};

// A line of text any code may set through the scene's instance.
class DebugText : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::GameObject> dragScreen, cameraRotate, e;  // not used
  engine::WeakRef<engine::Text> t;

  static DebugText* d() { return d_.get(); }
  static void SetST(std::string text);

 protected:
  void Awake() override;

 private:
  static inline engine::WeakRef<DebugText> d_;
};

// An editing aid that does nothing.
class FixMaterial : public engine::MonoBehaviour {
 public:
  void Fix() {}
};

}  // namespace game
