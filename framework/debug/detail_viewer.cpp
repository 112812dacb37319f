/*
 * Runs one modal window that shows three kinds of content: a plain text, the tracking viewer and
 * the configuration viewer. Each way in resets what the previous content left behind, switches the
 * rows that belong to the new one, and shows the modal last. The tracking viewer keeps a body
 * builder and calls it again on each refresh, so its text follows the description toggle, and its
 * close callback is held until it is run once or dropped. The configuration viewer is handed its
 * full content on each render and finds its buttons by id to colour the selected ones.
 */
#include "framework/debug/detail_viewer.h"

#include <utility>

#include "engine/core/prefab.h"
#include "engine/core/scene_file.h"
#include "engine/text/format.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/debug/console_frame.h"

namespace tarn {

namespace {

using Base = DebugSectionBase;

// An empty label reads "-", so a button never shows blank.
void Label(engine::Button* button, std::string_view label) {
  Base::SetButtonLabel(button, label.empty() ? std::string_view("-") : label);
}

// An empty action still goes through, which clears the button's old handlers and leaves it doing
// nothing.
void Bind(engine::Button* button, DebugDetailViewer::Action action) { Base::BindButton(button, std::move(action)); }

// Repaints the whole group, so the earlier selection loses its colour without being remembered. An
// id that is not in the map leaves every button in the normal colour.
void Highlight(const std::map<std::string, engine::WeakRef<engine::Button>, std::less<>>& buttons,
               std::string_view selected) {
  for (const auto& [key, button] : buttons)
    Base::SetButtonColor(button.get(), key == selected ? DebugDetailViewer::SelectedButtonColor
                                                       : DebugDetailViewer::NormalButtonColor);
}

}  // namespace

void DebugDetailViewer::Awake() {
  Bind(closeButton.get(), [this] { Close(); });
  if (engine::Toggle* toggle = trackingDescriptionToggle.get()) {
    // Removing the same object and method first keeps it at one subscription should Awake run
    // again.
    toggle->onValueChanged().Remove(this, &DebugDetailViewer::OnDescriptionToggled);
    toggle->onValueChanged().Add(this, &DebugDetailViewer::OnDescriptionToggled);
  }
}

// Reads the modal's own flag, so it stays true while only a parent is hidden. Without a modal root
// the viewer counts as closed.
bool DebugDetailViewer::IsOpen() const {
  engine::GameObject* root = modalRoot.get();
  return root && root->activeSelf();
}

// The opening methods call this last, once the rows are switched, so the modal never appears with
// the previous content's rows.
void DebugDetailViewer::Show() { Base::SetActive(modalRoot.get(), true); }

// Both false gives the plain text view. The callers here turn on at most one of the two.
void DebugDetailViewer::SetChromes(bool config, bool tracking) {
  Base::SetActive(modeRow.get(), config);
  Base::SetActive(sectionRow.get(), config);
  Base::SetActive(customKeysTitleText.get(), config);
  Base::SetActive(customKeysRoot.get(), config);
  Base::SetActive(trackingAreaRoot.get(), tracking);
}

void DebugDetailViewer::RunPendingClose() {
  Action closed = std::move(trackingViewerClosed_);
  // A moved-from std::function has no specified content, so it is emptied by hand. Doing this
  // before the call means a callback that calls Close or Open again finds nothing pending and
  // cannot run twice.
  trackingViewerClosed_ = nullptr;
  if (closed) closed();
}

// Drops the callbacks without running them, so a caller that owes the close callback must call
// RunPendingClose first.
void DebugDetailViewer::ClearTrackingViewerState() {
  trackingBodyBuilder_ = nullptr;
  trackingDescriptionChanged_ = nullptr;
  trackingViewerClosed_ = nullptr;
  trackingViewerTitle_ = std::string(kIdleTitle);
  if (trackingCopyFeedbackRoutine_) StopCoroutine(trackingCopyFeedbackRoutine_);
  trackingCopyFeedbackRoutine_ = {};
  // A stopped feedback routine never reaches its own reset, so the label is put back here;
  // otherwise the button would keep the copied text.
  Base::SetButtonLabel(trackingFilterCopyButton.get(), kCopyLabel);
}

void DebugDetailViewer::Open(std::string_view title, std::string_view body) {
  // Must come before the clearing below, which would discard the callback unrun.
  RunPendingClose();
  ClearTrackingViewerState();
  SetChromes(false, false);
  Base::SetText(titleText.get(), title.empty() ? kIdleTitle : title);
  Base::SetText(bodyText.get(), body.empty() ? kEmptyBody : body);
  Show();
}

// Stores the builder and callbacks, then fills the view from them. A close callback still held
// from an earlier tracking viewer is replaced without being run; NotifyTrackingViewerClosed runs
// it beforehand.
void DebugDetailViewer::OpenTrackingViewer(std::string_view title, BodyBuilder bodyBuilder,
                                           bool showVietnameseDescription,
                                           std::function<void(bool)> onDescriptionChanged, Action onClosed) {
  trackingBodyBuilder_ = std::move(bodyBuilder);
  trackingDescriptionChanged_ = std::move(onDescriptionChanged);
  trackingViewerClosed_ = std::move(onClosed);
  // Kept as an owned string because each refresh writes the title again, long after the caller's
  // view may have gone.
  trackingViewerTitle_ = title.empty() ? std::string("Tracking Viewer") : std::string(title);
  SetChromes(false, true);
  if (engine::Toggle* toggle = trackingDescriptionToggle.get()) {
    if (engine::Transform* parent = toggle->transform()->parent()) {
      // The caption is a sibling of the toggle, looked up by name under their common parent;
      // without it the template's text stays.
      if (engine::Transform* label = parent->Find("Label"))
        Base::SetText(label->gameObject()->GetComponent<engine::Text>(), "Show Explanation");
    }
    // The flag makes OnDescriptionToggled return at once, so setting the initial value is not
    // reported to the caller as a user's change.
    settingToggle_ = true;
    toggle->SetIsOnWithoutNotify(showVietnameseDescription);
    settingToggle_ = false;
  }
  // Comes after the toggle is set, because the refresh reads the toggle and not the argument: true
  // here calls builder(true). With no toggle wired, the builder gets false whatever was passed.
  RefreshTrackingViewer();
  Show();
}

void DebugDetailViewer::OnDescriptionToggled(bool value) {
  if (settingToggle_) return;
  if (trackingDescriptionChanged_) {
    // Called through a copy, since the callback may close the viewer or open another, which would
    // destroy the stored function while it runs.
    auto changed = trackingDescriptionChanged_;
    changed(value);
  }
  // Runs after the callback so the builder sees the caller's new state. If the callback closed the
  // viewer, the builder is empty and this returns without writing.
  RefreshTrackingViewer();
}

void DebugDetailViewer::RefreshTrackingViewer() {
  if (!trackingBodyBuilder_) return;
  engine::Toggle* toggle = trackingDescriptionToggle.get();
  const bool describe = toggle && toggle->isOn();
  // Copied for the same reason as the toggle callback: the builder may replace or clear the member
  // while it runs.
  auto builder = trackingBodyBuilder_;
  const std::string body = builder(describe);
  Base::SetText(titleText.get(), trackingViewerTitle_);
  Base::SetText(bodyText.get(), body.empty() ? kEmptyBody : std::string_view(body));
}

// Takes the complete state of the filter row on each call and replaces labels, visibility,
// handlers and colours. It does not rebuild the body, so a caller whose filter changed the text
// also calls RefreshTrackingViewer.
void DebugDetailViewer::ConfigureTrackingFilters(std::string_view selectedModeId, std::string_view allModeLabel,
                                                 std::string_view posModeLabel, std::string_view channelModeLabel,
                                                 std::string_view primaryLabel, std::string_view secondaryLabel,
                                                 bool detailRowVisible, bool secondaryVisible, Action onAllPressed,
                                                 Action onPosPressed, Action onChannelPressed,
                                                 Action onPrimaryPressed, Action onSecondaryPressed,
                                                 Action onClearPressed, Action onCopyPressed) {
  Label(trackingAllTrackingButton.get(), allModeLabel);
  Label(trackingFilterPosButton.get(), posModeLabel);
  Label(trackingFilterChannelButton.get(), channelModeLabel);
  Label(trackingFilterPrimaryButton.get(), primaryLabel);
  Label(trackingFilterSecondaryButton.get(), secondaryLabel);
  Base::SetButtonLabel(trackingFilterCopyButton.get(), kCopyLabel);
  Base::SetActive(trackingFilterDetailRow.get(), detailRowVisible);
  Base::SetActive(trackingFilterSecondaryButton.get(), secondaryVisible);
  // Has to stay above the binding of onCopyPressed, which moves the action away; tested
  // afterwards, it could read as empty and hide the button.
  Base::SetActive(trackingFilterCopyButton.get(), static_cast<bool>(onCopyPressed));
  Bind(trackingAllTrackingButton.get(), std::move(onAllPressed));
  Bind(trackingFilterPosButton.get(), std::move(onPosPressed));
  Bind(trackingFilterChannelButton.get(), std::move(onChannelPressed));
  Bind(trackingFilterPrimaryButton.get(), std::move(onPrimaryPressed));
  Bind(trackingFilterSecondaryButton.get(), std::move(onSecondaryPressed));
  Bind(trackingFilterClearButton.get(), std::move(onClearPressed));
  Bind(trackingFilterCopyButton.get(), std::move(onCopyPressed));
  // The ids differ from the button names: "request" lights the Pos button and "action" the Channel
  // button. An id other than these and "all" lights none of the three.
  auto color = [&](engine::Button* button, std::string_view id) {
    Base::SetButtonColor(button, selectedModeId == id ? SelectedButtonColor : NormalButtonColor);
  };
  color(trackingAllTrackingButton.get(), "all");
  color(trackingFilterPosButton.get(), "request");
  color(trackingFilterChannelButton.get(), "action");
  // These four show no selected state.
  Base::SetButtonColor(trackingFilterPrimaryButton.get(), NormalButtonColor);
  Base::SetButtonColor(trackingFilterSecondaryButton.get(), NormalButtonColor);
  Base::SetButtonColor(trackingFilterClearButton.get(), NormalButtonColor);
  Base::SetButtonColor(trackingFilterCopyButton.get(), NormalButtonColor);
}

void DebugDetailViewer::ShowTrackingCopyFeedback() {
  if (!trackingFilterCopyButton) return;
  // A second press restarts the feedback. If the first routine kept running, it would restore the
  // label before the second press had its full time.
  if (trackingCopyFeedbackRoutine_) StopCoroutine(trackingCopyFeedbackRoutine_);
  trackingCopyFeedbackRoutine_ = StartCoroutine(CopyFeedback());
}

engine::Routine DebugDetailViewer::CopyFeedback() {
  Base::SetButtonLabel(trackingFilterCopyButton.get(), kCopiedLabel);
  // Waits in real time, so a paused or slowed game does not hold the copied label on screen.
  co_await engine::WaitForSecondsRealtime{kCopyFeedbackSeconds};
  Base::SetButtonLabel(trackingFilterCopyButton.get(), kCopyLabel);
  // Forgets the finished routine, so a later press or close does not try to stop it.
  trackingCopyFeedbackRoutine_ = {};
}

// Needs both a builder and the tracking area's own flag: a plain text or configuration view clears
// the builder and switches the area off.
bool DebugDetailViewer::IsTrackingViewerOpen() const {
  engine::GameObject* area = trackingAreaRoot.get();
  return static_cast<bool>(trackingBodyBuilder_) && area && area->activeSelf();
}

// Runs the close callback but leaves the modal and the builder as they are. A later Close finds
// nothing pending, so the callback is not repeated.
void DebugDetailViewer::NotifyTrackingViewerClosed() { RunPendingClose(); }

void DebugDetailViewer::Close() {
  // The callback runs first, while the viewer's state still stands and before the clearing would
  // drop it. The configuration rows need no reset here, as each opening sets them.
  RunPendingClose();
  ClearTrackingViewerState();
  Base::SetActive(trackingAreaRoot.get(), false);
  Base::SetActive(modalRoot.get(), false);
}

// Rebuilds both maps from the current references; a button that is not wired gets no entry. The
// ids are the ones callers pass as selectedModeId and selectedSectionId, so a changed key must
// change on both sides.
void DebugDetailViewer::RegisterConfigButtons() {
  modeButtons_.clear();
  sectionButtons_.clear();
  auto add = [](auto& map, std::string_view key, const engine::WeakRef<engine::Button>& button) {
    if (button) map[std::string(key)] = button;
  };
  add(modeButtons_, "remote", remoteModeButton);
  add(modeButtons_, "cache", cacheModeButton);
  add(modeButtons_, "real", realModeButton);
  add(sectionButtons_, "overview", overviewButton);
  add(sectionButtons_, "ads", adsButton);
  add(sectionButtons_, "mediation", mediationButton);
  add(sectionButtons_, "custom", customButton);
}

// Binds the seven fixed buttons only; the option buttons get their handlers in each render.
void DebugDetailViewer::BindConfigActions(Action onRemote, Action onCache, Action onReal, Action onOverview,
                                          Action onAds, Action onMediation, Action onCustom) {
  Bind(remoteModeButton.get(), std::move(onRemote));
  Bind(cacheModeButton.get(), std::move(onCache));
  Bind(realModeButton.get(), std::move(onReal));
  Bind(overviewButton.get(), std::move(onOverview));
  Bind(adsButton.get(), std::move(onAds));
  Bind(mediationButton.get(), std::move(onMediation));
  Bind(customButton.get(), std::move(onCustom));
  RegisterConfigButtons();
}

// Leaves title and body as they were, since RenderConfigViewer writes them. Unlike that method it
// runs a pending tracking close, so calling it first keeps the callback from being lost.
void DebugDetailViewer::ShowConfigViewer() {
  RunPendingClose();
  ClearTrackingViewerState();
  SetChromes(true, false);
  Show();
}

void DebugDetailViewer::SetCustomKeysHeaderText(std::string_view text) { Base::SetText(customKeysTitleText.get(), text); }

void DebugDetailViewer::RenderConfigViewer(std::string_view title, std::string_view body, bool showOptionKeys,
                                           std::string_view optionKeysHeader,
                                           const std::vector<std::string>& optionIds,
                                           const std::vector<std::string>& optionLabels,
                                           std::string_view selectedModeId, std::string_view selectedSectionId,
                                           std::string_view selectedOptionKey,
                                           std::function<void(const std::string&)> onOptionSelected) {
  // A pending tracking close is dropped here, not run: the configuration view renders over itself.
  ClearTrackingViewerState();
  SetChromes(true, false);
  Base::SetText(titleText.get(), title.empty() ? kIdleTitle : title);
  Base::SetText(bodyText.get(), body.empty() ? kEmptyBody : body);
  SetCustomKeysHeaderText(optionKeysHeader);
  // SetChromes has just switched the option header and row on, so showOptionKeys must be applied
  // after it.
  Base::SetActive(customKeysTitleText.get(), showOptionKeys);
  Base::SetActive(customKeysRoot.get(), showOptionKeys);
  RegisterConfigButtons();

  // The slots are collected anew from the row's children, so copies made by earlier renders are
  // reused. With 3 slots, 5 ids add two copies; a later render with 2 ids finds all five, fills
  // two and hides three.
  customKeySlots_.clear();
  customKeyButtons_.clear();
  engine::Transform* root = customKeysRoot.get();
  if (root) {
    for (engine::Transform* child : root->children())
      if (auto* button = child->gameObject()->GetComponent<engine::Button>()) customKeySlots_.emplace_back(button);
  }
  const std::size_t n = optionIds.size();
  // Growing needs one button to copy; an empty row stays empty and the ids get no buttons.
  if (root && !customKeySlots_.empty() && customKeySlots_.size() < n) {
    engine::GameObject* first = customKeySlots_.front()->gameObject();
    while (customKeySlots_.size() < n) {
      engine::GameObject* copy = engine::Instantiate(first, root);
      auto* button = copy ? copy->GetComponent<engine::Button>() : nullptr;
      if (!button) break;  // the first button is no template copy: the row cannot grow
      // Numbered by position: with three slots present and a first button named Key, the copy
      // becomes "Key (4)".
      copy->set_name(engine::text::Format("{0} ({1})", first->name(), static_cast<int>(customKeySlots_.size()) + 1));
      customKeySlots_.emplace_back(button);
    }
  }
  // The handlers share one function object, which lives until the last button holding it is bound
  // again. Each handler has its own copy of the id, because optionIds belongs to the caller.
  auto shared = std::make_shared<std::function<void(const std::string&)>>(std::move(onOptionSelected));
  for (std::size_t i = 0; i < customKeySlots_.size(); ++i) {
    engine::Button* button = customKeySlots_[i].get();
    if (!button) continue;
    if (i >= n) {
      // Spare slots are hidden, not destroyed, so a longer list can use them again.
      Base::SetActive(button, false);
      continue;
    }
    const std::string& id = optionIds[i];
    Base::SetActive(button, true);
    // A label list shorter than the ids falls back to the id: ids a, b with the single label One
    // read "One" and "b". A label that is present but empty shows as "-".
    Label(button, i < optionLabels.size() ? std::string_view(optionLabels[i]) : std::string_view(id));
    Bind(button, [shared, id] {
      if (*shared) (*shared)(id);
    });
    // With a repeated id the later button takes the entry, so only that one is coloured, though
    // both report the same id when clicked.
    customKeyButtons_[id] = customKeySlots_[i];
  }
  // Needs the maps filled above; run earlier, it would colour no option button.
  ApplyHighlight(selectedModeId, selectedSectionId, selectedOptionKey);
  Show();
}

// Each id is looked for in its own group only, so a mode and an option may share an id without
// lighting each other.
void DebugDetailViewer::ApplyHighlight(std::string_view mode, std::string_view section, std::string_view option) {
  Highlight(modeButtons_, mode);
  Highlight(sectionButtons_, section);
  Highlight(customKeyButtons_, option);
}

void RegisterDetailViewerSceneType() {
  // The strings are the keys looked up in the scene data, so renaming one here means renaming it
  // in the template too. The type has to be registered before the overlay is built from that
  // template.
  engine::SceneComponents::Register<DebugDetailViewer>(
      "DebugDetailViewer", [](DebugDetailViewer& c, const engine::SceneFields& f) {
        f.Ref("modalRoot", c.modalRoot);
        f.Ref("closeButton", c.closeButton);
        f.Ref("titleText", c.titleText);
        f.Ref("bodyText", c.bodyText);
        f.Ref("modeRow", c.modeRow);
        f.Ref("remoteModeButton", c.remoteModeButton);
        f.Ref("cacheModeButton", c.cacheModeButton);
        f.Ref("realModeButton", c.realModeButton);
        f.Ref("sectionRow", c.sectionRow);
        f.Ref("overviewButton", c.overviewButton);
        f.Ref("adsButton", c.adsButton);
        f.Ref("mediationButton", c.mediationButton);
        f.Ref("customButton", c.customButton);
        f.Ref("customKeysTitleText", c.customKeysTitleText);
        f.Ref("customKeysRoot", c.customKeysRoot);
        f.Ref("trackingAreaRoot", c.trackingAreaRoot);
        f.Ref("trackingDescriptionToggle", c.trackingDescriptionToggle);
        f.Ref("trackingAllTrackingButton", c.trackingAllTrackingButton);
        f.Ref("trackingFilterPosButton", c.trackingFilterPosButton);
        f.Ref("trackingFilterChannelButton", c.trackingFilterChannelButton);
        f.Ref("trackingFilterDetailRow", c.trackingFilterDetailRow);
        f.Ref("trackingFilterPrimaryButton", c.trackingFilterPrimaryButton);
        f.Ref("trackingFilterSecondaryButton", c.trackingFilterSecondaryButton);
        f.Ref("trackingFilterClearButton", c.trackingFilterClearButton);
        f.Ref("trackingFilterCopyButton", c.trackingFilterCopyButton);
      });
}

}  // namespace tarn
