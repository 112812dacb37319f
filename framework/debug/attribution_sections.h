#pragma once
// Two read-only console sections: the attribution manager's state, and the ad-flow log's preset against
// the one stored in the settings asset.

#include <string>
#include <string_view>

#include "framework/debug/console_frame.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace tarn {

class DebugDetailViewer;

// Where the attribution manager's start-up stands, with its full debug text in the viewer.
class AdjustSection : public DebugSectionBase {
 public:
  static constexpr std::string_view kMissing = "AdjustManager instance missing.";

  engine::WeakRef<engine::Text> titleText;
  engine::WeakRef<engine::Text> hintText;
  engine::WeakRef<engine::Text> summaryText;
  engine::WeakRef<engine::Button> openViewerButton;
  engine::WeakRef<DebugDetailViewer> detailViewer;

  void Refresh() override;
  void OpenViewer();
  static std::string BuildSummary();

 protected:
  void Start() override;
  void BindActions() override;
};

// The running flow-log preset, the stored one, and what the running one switches on.
class DiagnosticsSystemSection : public DebugSectionBase {
 public:
  engine::WeakRef<engine::Text> titleText;
  engine::WeakRef<engine::Text> hintText;
  engine::WeakRef<engine::Text> summaryText;

  void Refresh() override;
  static std::string BuildSummary();

 protected:
  void Awake() override;

 private:
  void ApplyStaticText();
};

// Registers the scene type (and its field reader) for the overlay's data.
void RegisterAttributionSectionSceneTypes();

}  // namespace tarn
