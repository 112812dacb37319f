/*
 * Makes the order of hook and animation calls visible as plain strings in a journal that the test
 * owns. The Make functions build an object while it is inactive, fill in its fields and then
 * activate it, so that it registers under the right identifier. Opening or closing it writes the
 * hook's line and then the animation's, and the animation holds the completion callback until the
 * test calls FinishShow or FinishHide.
 */
#pragma once
// Test support for the screen and popup registries: an animation that records its calls and finishes
// on demand, and screens and popups that journal their hooks.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/ui/screens/popup_base.h"
#include "game/ui/screens/ui_base.h"
#include "game/ui/tween_animation/tween_animation_base.h"

namespace game::testing {

using Journal = std::vector<std::string>;

// Records show and hide and keeps their callbacks until the test finishes them.
class RecordingAnimation : public Kestrum::TweenAnimation::TweenAnimationBase {
 public:
  // Borrowed from the test; it must be set before the first show or hide, which write through it
  // unchecked.
  Journal* journal = nullptr;
  std::string label;
  // Holds one callback at a time: another Show before FinishShow replaces it, and the earlier one
  // never runs.
  std::function<void()> pendingShow;
  std::function<void()> pendingHide;

  void Show(std::function<void()> callback) override {
    journal->push_back(label + ".Show");
    pendingShow = std::move(callback);
  }
  void Hide(std::function<void()> callback) override {
    journal->push_back(label + ".Hide");
    pendingHide = std::move(callback);
  }
  void Kill() override {}
  void Complete() override {}

  bool FinishShow() { return Finish(pendingShow); }
  bool FinishHide() { return Finish(pendingHide); }

 private:
  // Returns false when there is nothing to run: no show or hide yet, one given an empty callback,
  // or one already finished.
  static bool Finish(std::function<void()>& pending) {
    auto callback = std::move(pending);
    // Cleared before the call, so a callback that starts another show can store a new pending one
    // without losing it. The explicit null is needed because a moved-from std::function has an
    // unspecified value.
    pending = nullptr;
    if (!callback) return false;
    callback();
    return true;
  }
};

class TestScreen : public UIBase {
 public:
  Journal* journal = nullptr;
  bool throwOnOpen = false;
  std::string label() const { return ToString(UIName); }

 protected:
  void OnUIOpen() override {
    // Written before the throw, so the journal proves that the hook was reached.
    journal->push_back(label() + ".OnUIOpen");
    if (throwOnOpen) throw std::runtime_error("content failed");
  }
  void OnUIClose() override { journal->push_back(label() + ".OnUIClose"); }
  void OnUIAwake() override { journal->push_back(label() + ".OnUIAwake"); }
  void OnUIDestroy() override { journal->push_back(label() + ".OnUIDestroy"); }
};

class TestPopup : public PopupBase {
 public:
  Journal* journal = nullptr;
  std::string label() const { return ToString(PopupName); }

 protected:
  void OnPopupOpen() override { journal->push_back(label() + ".OnPopupOpen"); }
  void OnPopupClose() override { journal->push_back(label() + ".OnPopupClose"); }
  void OnPopupAwake() override { journal->push_back(label() + ".OnPopupAwake"); }
  void OnPopupDestroy() override { journal->push_back(label() + ".OnPopupDestroy"); }
};

// A screen object as scene data builds it: fields set before it wakes.
inline TestScreen* MakeScreen(EUIName name, Journal* journal, bool isShow = false) {
  engine::GameObject* go = engine::GameObject::Create("Screen " + ToString(name));
  // Held inactive so that Awake waits; otherwise the screen would register under the default HOME
  // before its name is set.
  go->SetActive(false);
  auto* animation = go->AddComponent<RecordingAnimation>();
  animation->journal = journal;
  animation->label = ToString(name);
  auto* screen = go->AddComponent<TestScreen>();
  screen->journal = journal;
  screen->UIName = name;
  // Lets a screen count as open from the start, without an Open call or any journal lines.
  screen->IsShow = isShow;
  screen->Animation = animation;
  go->SetActive(true);
  return screen;
}

// The screen holds its animation as the base type, which has no FinishShow or FinishHide, so the
// recording one is fetched from the object.
inline RecordingAnimation* AnimationOf(const UIBase* screen) {
  return screen->gameObject()->GetComponent<RecordingAnimation>();
}

// Returns the popup even when its identifier was taken and registration failed; the duplicate test
// relies on this.
inline TestPopup* MakePopup(EPopupName name, Journal* journal) {
  engine::GameObject* go = engine::GameObject::Create("Popup " + ToString(name));
  go->SetActive(false);
  auto* animation = go->AddComponent<RecordingAnimation>();
  animation->journal = journal;
  animation->label = ToString(name);
  auto* popup = go->AddComponent<TestPopup>();
  popup->journal = journal;
  popup->PopupName = name;
  popup->Animation = animation;
  // Awake runs here, registers the popup and writes its OnPopupAwake line.
  go->SetActive(true);
  return popup;
}

}  // namespace game::testing
