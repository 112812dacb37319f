#pragma once
// The console's full-screen text viewer: a title and a long body, with two optional rows of controls,
// the configuration row (mode, section and key buttons) and the tracking row (explanation toggle,
// filter buttons, copy), whose body is rebuilt on demand.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"

namespace engine {
class Button;
class Text;
class Toggle;
}  // namespace engine

namespace tarn {

// The modal text viewer every section opens; it shows one view at a time.
class DebugDetailViewer : public engine::MonoBehaviour {
 public:
  static constexpr engine::Color SelectedButtonColor{0.86f, 0.53f, 0.08f, 1.f};
  static constexpr engine::Color NormalButtonColor{0.31f, 0.31f, 0.31f, 1.f};
  static constexpr std::string_view kIdleTitle = "Viewer";
  static constexpr std::string_view kEmptyBody = "(EMPTY)";
  static constexpr std::string_view kCopyLabel = "Copy";
  static constexpr std::string_view kCopiedLabel = "Copied to clipboard";
  static constexpr float kCopyFeedbackSeconds = 1.5f;

  // Scene references; any may be absent.
  engine::WeakRef<engine::GameObject> modalRoot;
  engine::WeakRef<engine::Button> closeButton;
  engine::WeakRef<engine::Text> titleText;
  engine::WeakRef<engine::Text> bodyText;
  engine::WeakRef<engine::GameObject> modeRow;
  engine::WeakRef<engine::Button> remoteModeButton;
  engine::WeakRef<engine::Button> cacheModeButton;
  engine::WeakRef<engine::Button> realModeButton;
  engine::WeakRef<engine::GameObject> sectionRow;
  engine::WeakRef<engine::Button> overviewButton;
  engine::WeakRef<engine::Button> adsButton;
  engine::WeakRef<engine::Button> mediationButton;
  engine::WeakRef<engine::Button> customButton;
  engine::WeakRef<engine::Text> customKeysTitleText;
  engine::WeakRef<engine::Transform> customKeysRoot;  // its children are the key buttons; the first is cloned
  engine::WeakRef<engine::GameObject> trackingAreaRoot;
  engine::WeakRef<engine::Toggle> trackingDescriptionToggle;
  engine::WeakRef<engine::Button> trackingAllTrackingButton;
  engine::WeakRef<engine::Button> trackingFilterPosButton;
  engine::WeakRef<engine::Button> trackingFilterChannelButton;
  engine::WeakRef<engine::GameObject> trackingFilterDetailRow;
  engine::WeakRef<engine::Button> trackingFilterPrimaryButton;
  engine::WeakRef<engine::Button> trackingFilterSecondaryButton;
  engine::WeakRef<engine::Button> trackingFilterClearButton;
  engine::WeakRef<engine::Button> trackingFilterCopyButton;

  using Action = std::function<void()>;
  using BodyBuilder = std::function<std::string(bool includeDescription)>;

  // A plain text view; runs a pending tracking close callback first.
  void Open(std::string_view title, std::string_view body);

  // The tracking view: its body is bodyBuilder(explanation toggle), rebuilt when the toggle flips and on
  // RefreshTrackingViewer. Setting the toggle here does not call onDescriptionChanged.
  void OpenTrackingViewer(std::string_view title, BodyBuilder bodyBuilder, bool showVietnameseDescription,
                          std::function<void(bool)> onDescriptionChanged, Action onClosed);
  void RefreshTrackingViewer();
  void ConfigureTrackingFilters(std::string_view selectedModeId, std::string_view allModeLabel,
                                std::string_view posModeLabel, std::string_view channelModeLabel,
                                std::string_view primaryLabel, std::string_view secondaryLabel,
                                bool detailRowVisible, bool secondaryVisible, Action onAllPressed,
                                Action onPosPressed, Action onChannelPressed, Action onPrimaryPressed,
                                Action onSecondaryPressed, Action onClearPressed, Action onCopyPressed);
  // "Copied to clipboard" on the copy button for 1.5 s of real time, then "Copy" again.
  void ShowTrackingCopyFeedback();
  bool IsTrackingViewerOpen() const;
  // Runs a pending tracking close callback once.
  void NotifyTrackingViewerClosed();

  // The configuration view.
  void ShowConfigViewer();
  void BindConfigActions(Action onRemote, Action onCache, Action onReal, Action onOverview, Action onAds,
                         Action onMediation, Action onCustom);
  void RenderConfigViewer(std::string_view title, std::string_view body, bool showOptionKeys,
                          std::string_view optionKeysHeader, const std::vector<std::string>& optionIds,
                          const std::vector<std::string>& optionLabels, std::string_view selectedModeId,
                          std::string_view selectedSectionId, std::string_view selectedOptionKey,
                          std::function<void(const std::string&)> onOptionSelected);
  void SetCustomKeysHeaderText(std::string_view text);

  // Hides the viewer; runs a pending tracking close callback first.
  void Close();
  engine::GameObject* ModalRoot() const { return modalRoot.get(); }

  const std::string& trackingViewerTitle() const { return trackingViewerTitle_; }
  bool IsOpen() const;

 protected:
  void Awake() override;

 private:
  void ClearTrackingViewerState();
  void RunPendingClose();
  void OnDescriptionToggled(bool value);
  void Show();
  void SetChromes(bool config, bool tracking);
  void RegisterConfigButtons();
  void ApplyHighlight(std::string_view mode, std::string_view section, std::string_view option);
  engine::Routine CopyFeedback();

  std::vector<engine::WeakRef<engine::Button>> customKeySlots_;
  std::map<std::string, engine::WeakRef<engine::Button>, std::less<>> modeButtons_;
  std::map<std::string, engine::WeakRef<engine::Button>, std::less<>> sectionButtons_;
  std::map<std::string, engine::WeakRef<engine::Button>, std::less<>> customKeyButtons_;
  BodyBuilder trackingBodyBuilder_;
  std::function<void(bool)> trackingDescriptionChanged_;
  Action trackingViewerClosed_;
  std::string trackingViewerTitle_ = std::string(kIdleTitle);
  bool settingToggle_ = false;
  engine::Coroutine trackingCopyFeedbackRoutine_;
};

// Registers the scene type (and its field reader) for the overlay's data.
void RegisterDetailViewerSceneType();

}  // namespace tarn
