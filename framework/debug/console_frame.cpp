/*
 * This code runs the frame of the in-app debug console: it opens and closes the panel, switches
 * its pages, folds its areas and provides the base that its sections build on. Each frame a
 * controller looks for a key press or a run of corner taps, and opening passes an access check
 * before the panel is shown. The controller remembers the orientation and scaling choice made at
 * opening so that closing can undo them. Folding an area only marks the layout as dirty, and the
 * rebuild follows in the late update. The scene types must be registered before the overlay
 * template is instantiated, which the creation function at the end takes care of.
 */
#include "framework/debug/console_frame.h"

#include <exception>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_file.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "framework/common/manual_orientation_controller.h"
#include "framework/debug/ad_workspace.h"
#include "framework/debug/attribution_sections.h"
#include "framework/debug/build_device_section.h"
#include "framework/debug/config_workspace.h"
#include "framework/debug/detail_viewer.h"
#include "framework/debug/option_picker.h"
#include "framework/debug/tracking_section.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/remoteconfig/net_configs_so.h"

namespace tarn {

namespace {

constexpr std::string_view kSafeAreaPath = "Canvas/Safe area";
constexpr std::string_view kOverlayTemplate = "Debug/Debug Overlay Canvas";
constexpr std::string_view kOverlayName = "Debug Overlay Canvas";

// A child is compared before its own children are searched, so the first match in depth-first
// order wins. The starting node itself is not compared, and it must not be null.
engine::GameObject* FindDepthFirst(engine::Transform* node, std::string_view name) {
  for (engine::Transform* child : node->children()) {
    if (child->gameObject()->name() == name) return child->gameObject();
    if (engine::GameObject* found = FindDepthFirst(child, name)) return found;
  }
  return nullptr;
}

constexpr double kTimingSlackSeconds = 1e-4;

// Every other orientation value counts as not landscape, so closing the panel after such a start
// forces portrait.
bool IsLandscapeSide(engine::ScreenOrientation o) {
  return o == engine::ScreenOrientation::LandscapeLeft || o == engine::ScreenOrientation::LandscapeRight;
}

}  // namespace

// --- DebugConsoleAccess ---

bool DebugConsoleAccess::IsOpeningAllowed() {
  // A debug build is let in without reading the settings. In other builds the preset decides, and
  // a missing settings asset means no.
  if (IsDebugBuild()) return true;
  const NetConfigsSO* settings = NetConfigsSO::Ins();
  return settings && NetFlowDebugSystem::IsEnabledForPreset(settings->Debug_Preset());
}

// --- ActivePanelDebugController ---

void ActivePanelDebugController::Awake() {
  TryResolveDebugPanel();
  ConfigurePanelRuntimeMode();
  ResolveCanvasScaler();
  ApplyReferenceResolution(false);
  if (engine::Button* close = closeButton.get()) {
    // Removing the handler before adding it keeps a single registration even if it was already
    // present, so one click closes the panel once. Other listeners on the button are left alone.
    close->onClick().Remove(this, &ActivePanelDebugController::OnClickCloseBtn);
    close->onClick().Add(this, &ActivePanelDebugController::OnClickCloseBtn);
  }
}

void ActivePanelDebugController::Start() {
  // Awake already did these steps, but they are repeated so that a panel or canvas that became
  // available in between is still picked up. Parts resolved earlier are kept.
  TryResolveDebugPanel();
  ConfigurePanelRuntimeMode();
  ResolveCanvasScaler();
  ApplyReferenceResolution(false);
  startOrientation_ = engine::Screen::orientation();
  // Hiding comes last because ConfigurePanelRuntimeMode can activate a page.
  if (engine::GameObject* panel = debugPanel.get()) panel->SetActive(false);
}

bool ActivePanelDebugController::IsPanelOpen() const {
  engine::GameObject* panel = debugPanel.get();
  return panel && panel->activeSelf();
}

bool ActivePanelDebugController::TryResolveDebugPanel() {
  // A panel assigned from the scene wins over the search. Otherwise the usual path is tried first,
  // and the whole hierarchy is walked only if that fails.
  if (debugPanel) return true;
  engine::GameObject* found = nullptr;
  if (engine::Transform* safeArea = transform()->Find(kSafeAreaPath)) {
    if (engine::Transform* panel = safeArea->Find(RuntimeDebugPanelName)) found = panel->gameObject();
  }
  if (!found) found = FindDepthFirst(transform(), RuntimeDebugPanelName);
  if (!found) {
    // Update calls this every frame, so without the flag a missing panel would write the same
    // warning every frame.
    if (!warnedMissingPanel_) {
      warnedMissingPanel_ = true;
      engine::Debug::LogWarning(kMissingPanelWarning);
    }
    return false;
  }
  debugPanel = found;
  return true;
}

void ActivePanelDebugController::ConfigurePanelRuntimeMode() {
  engine::GameObject* panel = debugPanel.get();
  if (!panel) return;
  SelectPanels* tabs = panel->GetComponent<SelectPanels>();
  if (!tabs) return;
  if (engine::Transform* buttons = tabs->BtnsParent.get()) buttons->gameObject()->SetActive(false);
  engine::Transform* pages = tabs->PanelsParent.get();
  // If no page has the expected name, the pages are left as they are; the loop below would
  // otherwise switch all of them off and leave an empty panel.
  if (!pages || !pages->Find(RuntimeDebugPanelName)) return;
  for (engine::Transform* page : pages->children())
    page->gameObject()->SetActive(page->gameObject()->name() == RuntimeDebugPanelName);
}

void ActivePanelDebugController::ResolveCanvasScaler() {
  if (!overlayCanvasScaler_) {
    if (engine::Transform* canvas = transform()->Find("Canvas"))
      overlayCanvasScaler_ = canvas->gameObject()->GetComponent<engine::CanvasScaler>();
  }
  // The default is captured once, before any swap is applied. Reading it again during a landscape
  // session would take the swapped size for the default, and closing could no longer restore it.
  if (engine::CanvasScaler* scaler = overlayCanvasScaler_.get(); scaler && !hasDefaultReferenceResolution_) {
    defaultReferenceResolution_ = scaler->referenceResolution();
    hasDefaultReferenceResolution_ = true;
  }
}

void ActivePanelDebugController::ApplyReferenceResolution(bool swapped) {
  engine::CanvasScaler* scaler = overlayCanvasScaler_.get();
  if (!scaler || !hasDefaultReferenceResolution_) return;
  const engine::Vector2 d = defaultReferenceResolution_;
  // For example, a default of 1080 x 1920 becomes 1920 x 1080 when swapped. The result is computed
  // from the saved default and not from the current value, so repeated calls do not flip it back
  // and forth.
  scaler->set_referenceResolution(swapped ? engine::Vector2{d.y, d.x} : d);
}

bool ActivePanelDebugController::ShouldKeepLandscapeDebugUi() const {
  const NetConfigsSO* settings = NetConfigsSO::Ins();
  // The strict comparison means a square screen does not count as landscape.
  return settings && settings->DebugUI_KeepLandscape() && engine::Screen::width() > engine::Screen::height();
}

void ActivePanelDebugController::Update() {
  if (!TryResolveDebugPanel()) return;
  // The key is checked before the open state, so it can close the panel as well as open it, while
  // corner taps can only open it.
  if (allowKeyboardToggle && engine::Input::GetKeyDown(engine::KeyCode::F10)) {
    TogglePanel();
    return;
  }
  if (IsPanelOpen()) return;
  // Only the first fitting touch of a frame is handled, so two fingers landing together count as
  // one tap.
  for (const engine::Touch& touch : engine::Input::touches()) {
    if (touch.phase != engine::TouchPhase::Began || !IsCornerTap(touch.position)) continue;
    HandleCornerTap();
    break;
  }
}

bool ActivePanelDebugController::IsCornerTap(engine::Vector2 p) const {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // Heights are measured from the bottom, so the active strip lies at the top end. The percent
  // fields are used as fractions: on a 1000 x 2000 screen with 0.2 for width and 0.1 for height, a
  // tap needs y of at least 1800 and x of at most 200 on the left or at least 800 on the right.
  if (p.y < h - activationHeightPercent * h) return false;
  if (activationCorner == ActivationCorner::TopRight) return p.x >= w - activationWidthPercent * w;
  return p.x <= activationWidthPercent * w;
}

// The window applies to the gap between neighbouring taps, not to the whole run. With a window of
// 0.5 seconds and three taps required, taps at 1.0, 1.4 and 1.9 open the panel, while a third at
// 2.0 leaves a gap of 0.6 and restarts the count at 1. Taps within the cooldown after the last
// opening or closing are dropped without being counted.
void ActivePanelDebugController::HandleCornerTap() {
  const double now = engine::Time::unscaledTimeAsDouble();
  if (now - lastToggleTime_ < gestureCooldownSeconds) return;
  // Frame times never land exactly on the window: a gap within a tenth of a millisecond of it is the
  // window itself, which still counts.
  tapCount_ = now - lastTapTime_ > tapWindowSeconds + kTimingSlackSeconds ? 1 : tapCount_ + 1;
  lastTapTime_ = now;
  if (tapCount_ >= requiredTapCount) {
    tapCount_ = 0;
    OpenPanel();
  }
}

void ActivePanelDebugController::OpenPanel() {
  if (!TryResolveDebugPanel()) return;
  // Configuration and ad controls are for testers: a player's build never opens them.
  if (!DebugConsoleAccess::IsOpeningAllowed()) {
    tapCount_ = 0;
    return;
  }
  tapCount_ = 0;
  // The cooldown starts only once opening is allowed; a refused attempt clears the tap count but
  // leaves this time alone.
  lastToggleTime_ = engine::Time::unscaledTimeAsDouble();
  // The orientation must be saved before ForcePortrait below, since OnClickCloseBtn uses it to
  // decide which way to turn back.
  startOrientation_ = engine::Screen::orientation();
  ConfigurePanelRuntimeMode();
  ResolveCanvasScaler();
  // The choice is made once and stored for the session, so closing follows what was done at
  // opening even if the setting or the screen size has changed since.
  keepLandscapeSession_ = ShouldKeepLandscapeDebugUi();
  ApplyReferenceResolution(keepLandscapeSession_);
  debugPanel->SetActive(true);
  if (!keepLandscapeSession_) ManualOrientationController::ForcePortrait();
}

// Opening from here still goes through the access check in OpenPanel, though not through the tap
// cooldown. Closing is not restricted.
void ActivePanelDebugController::TogglePanel() {
  if (IsPanelOpen()) {
    OnClickCloseBtn();
  } else {
    OpenPanel();
  }
}

void ActivePanelDebugController::OnClickCloseBtn() {
  engine::GameObject* panel = debugPanel.get();
  if (!panel) return;
  tapCount_ = 0;
  lastToggleTime_ = engine::Time::unscaledTimeAsDouble();
  panel->SetActive(false);
  ApplyReferenceResolution(false);
  // A session that kept landscape never forced an orientation, so there is nothing to turn back
  // and only the flag is cleared.
  if (keepLandscapeSession_) {
    keepLandscapeSession_ = false;
    return;
  }
  if (IsLandscapeSide(startOrientation_)) {
    ManualOrientationController::ForceLandscape();
  } else {
    ManualOrientationController::ForcePortrait();
  }
}

// --- SelectPanels ---

void SelectPanels::Awake() {
  engine::Transform* buttons = BtnsParent.get();
  if (!buttons) return;
  // The child index doubles as the page index. A child without a button still takes up a number,
  // which keeps the remaining buttons aligned with their pages.
  for (int i = 0; i < buttons->childCount(); ++i) {
    if (auto* button = buttons->GetChild(i)->gameObject()->GetComponent<engine::Button>())
      DebugSectionBase::BindButton(button, [this, i] { Select(i); });
  }
}

void SelectPanels::Start() { Select(0); }

// Buttons and pages are matched purely by position. An order outside the range leaves every button
// at the smaller scale and every page hidden.
void SelectPanels::Select(int order) {
  if (engine::Transform* buttons = BtnsParent.get()) {
    for (int i = 0; i < buttons->childCount(); ++i) {
      const float s = i == order ? 1.f : 0.8f;
      buttons->GetChild(i)->set_localScale({s, s, s});
    }
  }
  if (engine::Transform* pages = PanelsParent.get()) {
    for (int i = 0; i < pages->childCount(); ++i) pages->GetChild(i)->gameObject()->SetActive(i == order);
  }
}

// --- CollapArea ---

void CollapArea::Awake() {
  if (engine::Button* title = TitleBtn.get()) {
    title->onClick().Remove(this, &CollapArea::Toggle);
    title->onClick().Add(this, &CollapArea::Toggle);
  }
  if (!layoutRebuildParent) layoutRebuildParent = gameObject()->GetComponentInParent<LayoutRebuildParent>(true);
  // The state is set directly because SetExpanded returns early when the value is unchanged, and
  // the children would then keep whatever visibility the scene gave them.
  isExpanded_ = startExpanded;
  ApplyState();
}

void CollapArea::Toggle() {
  // Without a title button there is nothing to click to fold the area, so it always ends up
  // collapsed, in line with ApplyState, which hides the content in that case.
  isExpanded_ = TitleBtn ? !isExpanded_ : false;
  ApplyState();
}

void CollapArea::SetExpanded(bool expanded) {
  if (expanded == isExpanded_) return;
  isExpanded_ = expanded;
  ApplyState();
}

void CollapArea::ApplyState() {
  engine::Button* title = TitleBtn.get();
  const bool show = isExpanded_ && title;
  for (engine::Transform* child : transform()->children()) {
    // The title stays visible so that a collapsed area can be opened again. It is recognised only
    // as a direct child of this object.
    if (title && child == title->transform()) continue;
    child->gameObject()->SetActive(show);
  }
  if (LayoutRebuildParent* rebuild = layoutRebuildParent.get()) rebuild->MarkDirty();
}

// --- LayoutRebuildParent ---

void LayoutRebuildParent::Awake() {
  // If the transform is not a RectTransform, the cast gives null and LateUpdate then does nothing.
  if (!targetRoot) targetRoot = dynamic_cast<engine::RectTransform*>(transform());
}

void LayoutRebuildParent::OnEnable() { dirty_ = true; }

void LayoutRebuildParent::LateUpdate() {
  if (!dirty_ || !targetRoot) return;
  // Several marks in one frame lead to a single rebuild. The flag is cleared before the rebuild,
  // so a mark made while it runs is kept for the next pass.
  dirty_ = false;
  RebuildUpwards(targetRoot.get());
}

void LayoutRebuildParent::RebuildUpwards(engine::RectTransform* start) {
  if (!start) return;
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(start);
  // The rebuild goes from the inside out because a parent's layout can depend on the size its
  // child has just taken. It ends at the first ancestor that is not a RectTransform.
  for (engine::Transform* t = start->parent(); t; t = t->parent()) {
    auto* rect = dynamic_cast<engine::RectTransform*>(t);
    if (!rect) break;
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
  }
}

// --- DebugSectionBase ---

std::string DebugSectionBase::SafeDebugText(const std::function<std::string()>& read) noexcept {
  try {
    // Calling an empty std::function would throw, so a missing reader simply gives an empty text.
    return read ? read() : std::string();
  } catch (const std::exception& e) {
    // Building the message allocates and may throw as well. In a noexcept function that would end
    // the program, so this inner block falls back to an empty string.
    try {
      return std::string(kReadFailedPrefix) + e.what();
    } catch (...) {
      return {};
    }
  } catch (...) {
    try {
      return std::string(kReadFailedPrefix) + "unknown error";
    } catch (...) {
      return {};
    }
  }
}

void DebugSectionBase::BindButton(engine::Button* button, std::function<void()> action) {
  if (!button) return;
  // Clearing drops every listener on the button, so rebinding never stacks actions, but it also
  // removes handlers added elsewhere. An empty action leaves the button doing nothing.
  button->onClick().Clear();
  if (action) button->onClick().Add(std::move(action));
}

void DebugSectionBase::SetText(engine::Text* text, std::string_view value) {
  if (text) text->set_text(std::string(value));
}

namespace {
engine::Text* LabelOf(const engine::Button* button) {
  return button ? button->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
}
}  // namespace

void DebugSectionBase::SetButtonLabel(engine::Button* button, std::string_view label) { SetText(LabelOf(button), label); }

// An empty result means either that the button is null, that it has no label, or that the label is
// empty.
std::string DebugSectionBase::ButtonLabel(const engine::Button* button) {
  engine::Text* text = LabelOf(button);
  return text ? text->text() : std::string();
}

void DebugSectionBase::SetButtonColor(engine::Button* button, engine::Color color) {
  if (!button) return;
  if (auto* image = button->gameObject()->GetComponent<engine::Image>()) image->set_color(color);
}

void DebugSectionBase::SetActive(engine::GameObject* object, bool active) {
  // The comparison uses the object's own flag, so SetActive is called only when that flag really
  // changes.
  if (object && object->activeSelf() != active) object->SetActive(active);
}

void DebugSectionBase::SetActive(engine::Component* component, bool active) {
  if (component) SetActive(component->gameObject(), active);
}

void DebugSectionBase::Awake() { BindActions(); }

// Refreshing on every enable means a section shown again reads its values anew instead of keeping
// the old text.
void DebugSectionBase::OnEnable() { Refresh(); }

// --- registration and the overlay ---

void RegisterDebugConsoleTypes() {
  using engine::SceneComponents;
  using engine::SceneFields;
  // The engine's UI pieces the overlay uses; other scenes may have registered them already.
  if (!SceneComponents::Has("Text")) SceneComponents::RegisterEngineTypes();
  if (!SceneComponents::Has("Canvas")) SceneComponents::Register<engine::Canvas>("Canvas");
  if (!SceneComponents::Has("Button")) SceneComponents::Register<engine::Button>("Button");
  if (!SceneComponents::Has("ScrollRect")) SceneComponents::Register<engine::ScrollRect>("ScrollRect");
  if (!SceneComponents::Has("Toggle"))
    SceneComponents::Register<engine::Toggle>("Toggle", [](engine::Toggle& c, const SceneFields& f) {
      // The value starts from the component's current state, so that state is written back unless
      // the scene field changes it. Setting it without notification keeps loading a scene from
      // firing the toggle's handlers.
      bool on = c.isOn();
      f.Read("isOn", on);
      c.SetIsOnWithoutNotify(on);
    });
  if (!SceneComponents::Has("CanvasScaler"))
    SceneComponents::Register<engine::CanvasScaler>("CanvasScaler", [](engine::CanvasScaler& c, const SceneFields& f) {
      engine::Vector2 resolution = c.referenceResolution();
      f.Read("referenceResolution", resolution);
      c.set_referenceResolution(resolution);
    });

  SceneComponents::Register<ActivePanelDebugController>(
      "ActivePanelDebugController", [](ActivePanelDebugController& c, const SceneFields& f) {
        f.Ref("debugPanel", c.debugPanel);
        f.Ref("closeButton", c.closeButton);
        int corner = static_cast<int>(c.activationCorner);
        f.Read("activationCorner", corner);
        // Only 1 selects the top right corner; any other number in the scene falls back to the top
        // left.
        c.activationCorner = corner == 1 ? ActivationCorner::TopRight : ActivationCorner::TopLeft;
        f.Read("activationWidthPercent", c.activationWidthPercent);
        f.Read("activationHeightPercent", c.activationHeightPercent);
        f.Read("requiredTapCount", c.requiredTapCount);
        f.Read("tapWindowSeconds", c.tapWindowSeconds);
        f.Read("gestureCooldownSeconds", c.gestureCooldownSeconds);
        f.Read("allowKeyboardToggle", c.allowKeyboardToggle);
      });
  SceneComponents::Register<SelectPanels>("SelectPanels", [](SelectPanels& c, const SceneFields& f) {
    f.Ref("BtnsParent", c.BtnsParent);
    f.Ref("PanelsParent", c.PanelsParent);
  });
  SceneComponents::Register<CollapArea>("CollapArea", [](CollapArea& c, const SceneFields& f) {
    f.Ref("TitleBtn", c.TitleBtn);
    f.Read("startExpanded", c.startExpanded);
    f.Ref("layoutRebuildParent", c.layoutRebuildParent);
  });
  SceneComponents::Register<LayoutRebuildParent>("LayoutRebuildParent", [](LayoutRebuildParent& c, const SceneFields& f) {
    f.Ref("targetRoot", c.targetRoot);
  });
  // The dialogs and the sections, each with its own field reader.
  RegisterDetailViewerSceneType();
  RegisterOptionPickerSceneType();
  RegisterBuildDeviceSectionSceneType();
  RegisterAttributionSectionSceneTypes();
  RegisterTrackingSectionSceneType();
  AdSystemWorkspaceSection::RegisterSceneType();
  ConfigWorkspaceSection::RegisterSceneType();
  // The templates come last, after the component types they may name have been registered.
  engine::SceneFile::RegisterTemplates("Debug");
}

engine::GameObject* CreateDebugOverlay() {
  if (!engine::SceneComponents::Has("ActivePanelDebugController") || !engine::Prefab::Find(kOverlayTemplate))
    RegisterDebugConsoleTypes();
  // The template is looked up again because the registration above may just have made it
  // available.
  const engine::Prefab* overlay = engine::Prefab::Find(kOverlayTemplate);
  if (!overlay) {
    engine::Debug::LogError("[DebugConsole] the overlay template \"Debug/Debug Overlay Canvas\" is missing");
    return nullptr;
  }
  engine::GameObject* root = engine::Instantiate(overlay);
  // Each call creates another overlay and returns it, or null when the template is missing, so
  // callers must check the result and call this once per overlay wanted.
  root->set_name(std::string(kOverlayName));
  engine::Object::DontDestroyOnLoad(root);
  return root;
}

}  // namespace tarn
