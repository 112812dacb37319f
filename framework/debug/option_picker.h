#pragma once
// The console's list picker: a title, a subtitle and one button per option; the chosen option is
// reported through a callback after the picker closes.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"

namespace engine {
class Button;
class ScrollRect;
class Text;
}  // namespace engine

namespace tarn {

// The modal list picker of the sections' filters.
class DebugOptionPicker : public engine::MonoBehaviour {
 public:
  static constexpr engine::Color NormalButtonColor{0.31f, 0.31f, 0.31f, 1.f};
  static constexpr engine::Color SelectedButtonColor{0.86f, 0.53f, 0.08f, 1.f};
  static constexpr engine::Color DisabledButtonColor{0.24f, 0.24f, 0.24f, 1.f};
  static constexpr std::string_view kDefaultTitle = "Select Option";
  static constexpr std::string_view kDefaultSubtitle = "Choose one option below.";
  static constexpr std::string_view kNoOptionLabel = "No option available";

  // Scene references; any may be absent. optionTemplateButton must be a template copy to be cloned.
  engine::WeakRef<engine::GameObject> modalRoot;
  engine::WeakRef<engine::GameObject> cardRoot;
  engine::WeakRef<engine::Button> closeButton;
  engine::WeakRef<engine::Text> titleText;
  engine::WeakRef<engine::Text> subtitleText;
  engine::WeakRef<engine::ScrollRect> optionsScrollRect;
  engine::WeakRef<engine::Transform> optionsRoot;
  engine::WeakRef<engine::Button> optionTemplateButton;

  void Open(std::string_view title, const std::vector<std::string>& options, std::string_view selectedOption,
            std::function<void(const std::string&)> onSelected, std::string_view subtitle = {});
  void Close();
  bool IsOpen() const;
  // The option buttons under optionsRoot, in order (also the hidden ones).
  std::vector<engine::Button*> optionButtons() const;

 protected:
  void Awake() override;

 private:
  void RebuildOptions(const std::vector<std::string>& options, std::string_view selectedOption);

  std::function<void(const std::string&)> onOptionSelected_;
};

// Registers the scene type (and its field reader) for the overlay's data.
void RegisterOptionPickerSceneType();

}  // namespace tarn
