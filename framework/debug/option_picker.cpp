/*
 * Fills a modal list with one button per option and reports the pressed one. Open stores the
 * callback and the texts, lets RebuildOptions fit the buttons to the list, and only then shows the
 * modal; a press closes the modal before it calls back. Buttons are pooled under the options root:
 * they are cloned when the list outgrows them, hidden when it shrinks, and relabeled and rebound
 * on each Open.
 */
#include "framework/debug/option_picker.h"

#include <memory>
#include <utility>

#include "engine/core/prefab.h"
#include "engine/core/scene_file.h"
#include "engine/text/format.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "framework/debug/console_frame.h"

namespace tarn {

using Base = DebugSectionBase;

// The close button only hides the picker; the selection callback is not told of a dismissal.
void DebugOptionPicker::Awake() { Base::BindButton(closeButton.get(), [this] { Close(); }); }

// Reads the root's own active flag, so there is no separate open state to keep in step. Without a
// root the picker counts as closed.
bool DebugOptionPicker::IsOpen() const {
  engine::GameObject* root = modalRoot.get();
  return root && root->activeSelf();
}

std::vector<engine::Button*> DebugOptionPicker::optionButtons() const {
  std::vector<engine::Button*> buttons;
  if (engine::Transform* root = optionsRoot.get()) {
    for (engine::Transform* child : root->children())
      if (auto* button = child->gameObject()->GetComponent<engine::Button>()) buttons.push_back(button);
  }
  return buttons;
}

// An empty title or subtitle selects its default text. Moving the root to the last place among its
// siblings happens on each Open, because another object may have taken that place since.
void DebugOptionPicker::Open(std::string_view title, const std::vector<std::string>& options,
                             std::string_view selectedOption, std::function<void(const std::string&)> onSelected,
                             std::string_view subtitle) {
  onOptionSelected_ = std::move(onSelected);
  Base::SetText(titleText.get(), title.empty() ? kDefaultTitle : title);
  Base::SetText(subtitleText.get(), subtitle.empty() ? kDefaultSubtitle : subtitle);
  RebuildOptions(options, selectedOption);
  if (engine::GameObject* root = modalRoot.get()) {
    root->transform()->SetAsLastSibling();
    Base::SetActive(root, true);
  }
}

void DebugOptionPicker::Close() { Base::SetActive(modalRoot.get(), false); }

void DebugOptionPicker::RebuildOptions(const std::vector<std::string>& options, std::string_view selectedOption) {
  std::vector<engine::Button*> buttons = optionButtons();
  // An empty list still needs one button to carry the placeholder text.
  const std::size_t target = options.empty() ? 1 : options.size();
  engine::Transform* root = optionsRoot.get();
  engine::Button* templateButton = optionTemplateButton.get();
  while (root && templateButton && buttons.size() < target) {
    engine::GameObject* copy = engine::Instantiate(templateButton->gameObject(), root);
    auto* button = copy ? copy->GetComponent<engine::Button>() : nullptr;
    if (!button) break;  // the template is no template copy: the list cannot grow
    buttons.push_back(button);
    // The number is the size after the push, so the third button becomes "Picker Option 03".
    copy->set_name(engine::text::Format("Picker Option {0:00}", static_cast<int>(buttons.size())));
  }
  if (options.empty()) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      engine::Button* button = buttons[i];
      Base::SetActive(button, i == 0);
      if (i != 0) continue;
      Base::SetButtonLabel(button, kNoOptionLabel);
      Base::SetButtonColor(button, DisabledButtonColor);
      // A pooled button may still hold the handler of an earlier list, so it must be cleared here.
      Base::BindButton(button, nullptr);
    }
  } else {
    // The picker stays valid while a choice runs; a callback may open it again at once.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      engine::Button* button = buttons[i];
      if (i >= options.size()) {
        Base::SetActive(button, false);
        continue;
      }
      const std::string& option = options[i];
      Base::SetActive(button, true);
      Base::SetButtonLabel(button, option);
      // The selection is matched by text, so equal options are all highlighted, and none is when
      // the text is not in the list.
      Base::SetButtonColor(button, option == selectedOption ? SelectedButtonColor : NormalButtonColor);
      // The option is captured by value, since the caller's vector need not outlive Open.
      Base::BindButton(button, [this, option] {
        // Copied first because the callback may call Open, which replaces onOptionSelected_ while
        // the old function is still running.
        auto chosen = onOptionSelected_;
        Close();
        if (chosen) chosen(option);
      });
    }
  }
  // Resets the scroll position, so the offset left from an earlier list does not carry over.
  if (engine::ScrollRect* scroll = optionsScrollRect.get()) scroll->set_verticalNormalizedPosition(1.f);
}

void RegisterOptionPickerSceneType() {
  engine::SceneComponents::Register<DebugOptionPicker>(
      "DebugOptionPicker", [](DebugOptionPicker& c, const engine::SceneFields& f) {
        f.Ref("modalRoot", c.modalRoot);
        f.Ref("cardRoot", c.cardRoot);
        f.Ref("closeButton", c.closeButton);
        f.Ref("titleText", c.titleText);
        f.Ref("subtitleText", c.subtitleText);
        f.Ref("optionsScrollRect", c.optionsScrollRect);
        f.Ref("optionsRoot", c.optionsRoot);
        f.Ref("optionTemplateButton", c.optionTemplateButton);
      });
}

}  // namespace tarn
