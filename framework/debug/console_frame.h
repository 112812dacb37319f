#pragma once
// The debug console's frame: the overlay controller that opens the console panel on its corner gesture
// or its key, the panel's tab switcher, the blocks that fold under their title button with the layout
// refresh they need, the base every console section stands on, and the overlay's creation.
//
// The overlay is authored as data: the template "Debug/Debug Overlay Canvas"
// (assets/Debug/Debug Overlay Canvas.json) holds the canvas, the panel "Flow + Tracking panel", its
// page of the same name with one folding block per section, the text viewer and the option picker.
// A section is a behaviour on its block's body; its scene type is registered in
// RegisterDebugConsoleTypes, and its block is appended to the page in that file.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/screen.h"

namespace engine {
class Button;
class CanvasScaler;
class RectTransform;
class Text;
}  // namespace engine

namespace tarn {

// Which top corner of the screen takes the opening gesture.
enum class ActivationCorner : std::int32_t { TopLeft = 0, TopRight = 1 };

// Whether the console may open here: the settings asset's debug preset is on (any preset but Off), or
// the program was built as a debug build (compiled with TARN_DEBUG_BUILD defined). A player's build
// with the preset Off never opens it.
class DebugConsoleAccess {
 public:
  static bool IsOpeningAllowed();
  static constexpr bool IsDebugBuild() {
#ifdef TARN_DEBUG_BUILD
    return true;
#else
    return false;
#endif
  }
};

// Sits on the overlay root: finds the console panel below it, keeps it hidden, opens it on three quick
// taps in a top corner or on F10, closes it from its close button or F10, and turns the screen for the
// time the console is open.
class ActivePanelDebugController : public engine::MonoBehaviour {
 public:
  static constexpr std::string_view RuntimeDebugPanelName = "Flow + Tracking panel";
  static constexpr std::string_view kMissingPanelWarning =
      "ActivePanelDebugController: could not find the debug panel root on 'Debug Overlay Canvas'.";

  engine::WeakRef<engine::GameObject> debugPanel;  // found below the root when not set
  engine::WeakRef<engine::Button> closeButton;     // runs OnClickCloseBtn
  ActivationCorner activationCorner = ActivationCorner::TopLeft;
  float activationWidthPercent = 0.14f;
  float activationHeightPercent = 0.14f;
  int requiredTapCount = 3;
  float tapWindowSeconds = 0.9f;
  float gestureCooldownSeconds = 0.25f;
  bool allowKeyboardToggle = true;

  // Opens the panel, unless none is found or DebugConsoleAccess refuses.
  void OpenPanel();
  void TogglePanel();
  void OnClickCloseBtn();
  // The settings asset asks for it and the screen is landscape now.
  bool ShouldKeepLandscapeDebugUi() const;

  bool IsPanelOpen() const;
  int tapCount() const { return tapCount_; }
  bool keepLandscapeSession() const { return keepLandscapeSession_; }
  engine::ScreenOrientation startOrientation() const { return startOrientation_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bool TryResolveDebugPanel();
  void ConfigurePanelRuntimeMode();
  void ResolveCanvasScaler();
  void ApplyReferenceResolution(bool swapped);
  bool IsCornerTap(engine::Vector2 position) const;
  void HandleCornerTap();

  int tapCount_ = 0;
  double lastTapTime_ = -3.4028235e38;
  double lastToggleTime_ = -3.4028235e38;
  engine::ScreenOrientation startOrientation_ = engine::ScreenOrientation::Portrait;
  bool warnedMissingPanel_ = false;
  bool keepLandscapeSession_ = false;
  engine::WeakRef<engine::CanvasScaler> overlayCanvasScaler_;
  engine::Vector2 defaultReferenceResolution_;
  bool hasDefaultReferenceResolution_ = false;
};

// Tab buttons over a stack of panels: selecting one enlarges its button and shows only its panel.
class SelectPanels : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Transform> BtnsParent;
  engine::WeakRef<engine::Transform> PanelsParent;

  void Select(int order);

 protected:
  void Awake() override;
  void Start() override;
};

class LayoutRebuildParent;

// A block that folds under its title button: expanded it shows its children, folded only the title.
class CollapArea : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Button> TitleBtn;
  bool startExpanded = true;
  engine::WeakRef<LayoutRebuildParent> layoutRebuildParent;  // the nearest one above when not set

  void Toggle();
  void SetExpanded(bool expanded);
  bool IsExpanded() const { return isExpanded_; }

 protected:
  void Awake() override;

 private:
  void ApplyState();
  bool isExpanded_ = true;
};

// Lays out a panel and its ancestors again after a fold changed their contents, once per frame.
class LayoutRebuildParent : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::RectTransform> targetRoot;  // its own rectangle when not set

  void MarkDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }
  // Rebuilds the start's layout now, then each ancestor's while it is a layout rectangle, then updates
  // every canvas.
  static void RebuildUpwards(engine::RectTransform* start);

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  bool dirty_ = false;
};

// The base of every console section: binds its controls once (at creation), refreshes each time it is
// shown (on enable), and offers the small UI writes every section needs.
class DebugSectionBase : public engine::MonoBehaviour {
 public:
  // The prefix of a debug text whose reading threw.
  static constexpr std::string_view kReadFailedPrefix = "[debug read failed] ";

  // Rewrites what the section shows.
  virtual void Refresh() = 0;

  // The text `read` gives, or "[debug read failed] " and the error's message when it throws.
  static std::string SafeDebugText(const std::function<std::string()>& read) noexcept;
  // Removes every click handler the button had and adds one that runs action (when there is one);
  // a missing button is skipped.
  static void BindButton(engine::Button* button, std::function<void()> action);
  // Writes the text field when it exists.
  static void SetText(engine::Text* text, std::string_view value);
  // Writes the first text in the button's object or below it.
  static void SetButtonLabel(engine::Button* button, std::string_view label);
  // The first text in the button's object or below it; empty without one.
  static std::string ButtonLabel(const engine::Button* button);
  // Tints the button's image.
  static void SetButtonColor(engine::Button* button, engine::Color color);
  static void SetActive(engine::GameObject* object, bool active);
  static void SetActive(engine::Component* component, bool active);

 protected:
  void Awake() override;
  void OnEnable() override;
  // Binds buttons and listeners; called once, at creation.
  virtual void BindActions() {}
};

// Registers the scene types of the console's pieces and sections and the templates of
// assets/Debug; run once the asset folder is set and before the overlay is made.
void RegisterDebugConsoleTypes();

// Makes the persistent overlay root "Debug Overlay Canvas" from its template (registering the types
// first when needed). Answers nullptr, with an error line, when the template is missing.
engine::GameObject* CreateDebugOverlay();

}  // namespace tarn
