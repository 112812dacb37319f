/*
 * Holds the process-wide list of screens together with the current and the previous one, and moves
 * between them by identifier. A screen joins the list in Awake and leaves it in OnDestroy. Opening
 * and closing by name check IsShow, let the screen run its hook and animation, and only then
 * record it as current or previous. Going back skips those checks and swaps the two references.
 */
#include "game/ui/screens/ui_base.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "game/ui/screens/ui_errors.h"

namespace game {

namespace {

struct Registry {
  // Registration order matters here: it decides the order of closing all, and so which screen ends
  // up as previous.
  std::vector<std::pair<EUIName, engine::WeakRef<UIBase>>> screens;
  engine::WeakRef<UIBase> current;
  engine::WeakRef<UIBase> previous;
};

Registry& R() {
  static Registry* r = [] {
    auto* registry = new Registry();
    // Resetting in place clears the list and both references together, and the captured pointer
    // stays valid.
    engine::Statics::OnReset("game.ui.screens", [registry] { *registry = Registry{}; });
    return registry;
  }();
  return *r;
}

auto Find(EUIName name) {
  auto& screens = R().screens;
  return std::find_if(screens.begin(), screens.end(), [name](const auto& e) { return e.first == name; });
}

// The screen under the identifier; a missing one is the caller's error.
UIBase* Require(EUIName name) {
  auto it = Find(name);
  // An entry whose screen is gone is treated like no entry at all.
  UIBase* ui = it != R().screens.end() ? it->second.get() : nullptr;
  if (!ui) throw NullReferenceException("Cant find popup " + ToString(name) + " in available popup in games");
  return ui;
}

}  // namespace

std::string ToString(EUIName name) {
  switch (name) {
    case EUIName::HOME:
      return "HOME";
    case EUIName::GARAGE:
      return "GARAGE";
    case EUIName::SETTING:
      return "SETTING";
    case EUIName::UNLOCK_CAR:
      return "UNLOCK_CAR";
    case EUIName::CUSTOMIZE:
      return "CUSTOMIZE";
    case EUIName::VIEW_CAR:
      return "VIEW_CAR";
    case EUIName::DAILY_LOGIN:
      return "DAILY_LOGIN";
  }
  return std::to_string(static_cast<std::int32_t>(name));
}

// ---- UIBase ----

void UIBase::Awake() {
  UIAnyWhere::RegisterPopup(this);  // a duplicate throws here, and the screen stays out
  OnUIAwake();
}

void UIBase::OnDestroy() {
  // Leaves the registry before the hook runs, so OnUIDestroy can no longer find this screen by
  // name.
  UIAnyWhere::UnRegisterPopup(this);
  OnUIDestroy();
}

// A throwing hook ends the opening before the animation starts and before IsShow changes.
void UIBase::Open() {
  OnUIOpen();
  // Taken after the hook, so callbacks the hook adds still count for this opening; later ones wait
  // for the next. It is empty when none are registered.
  std::function<void()> done = OnOpenComplete.Snapshot();
  if (auto* animation = Animation.get()) {
    animation->Show(std::move(done));
  } else {
    engine::Debug::LogWarning([&] { return "[UIAnyWhere] " + ToString(UIName) + " has no animation; shown at once"; });
    // The callbacks run here while IsShow still has its old value; it changes only below.
    if (done) done();
  }
  // Set when the animation has been started, not when it ends, so opening by name again during the
  // animation does nothing.
  IsShow = true;
  engine::Debug::Log([&] { return "[UIAnyWhere] Open " + ToString(UIName); });
}

void UIBase::Close() {
  OnUIClose();
  std::function<void()> done = OnCloseComplete.Snapshot();
  if (auto* animation = Animation.get()) {
    animation->Hide(std::move(done));
  } else {
    engine::Debug::LogWarning([&] { return "[UIAnyWhere] " + ToString(UIName) + " has no animation; hidden at once"; });
    if (done) done();
  }
  // Already false while the hide animation runs, so the screen can be opened again before it has
  // finished.
  IsShow = false;
  engine::Debug::Log([&] { return "[UIAnyWhere] Close " + ToString(UIName); });
}

// ---- UIAnyWhere ----

void UIAnyWhere::RegisterPopup(UIBase* ui) {
  if (!ui) return;
  auto it = Find(ui->UIName);
  if (it != R().screens.end()) {
    if (it->second) {
      throw DuplicateKeyException("An item with the same key has already been added. Key: " + ToString(ui->UIName));
    }
    R().screens.erase(it);  // the entry of a screen that is gone
  }
  R().screens.emplace_back(ui->UIName, ui);
}

void UIAnyWhere::UnRegisterPopup(UIBase* ui) {
  if (!ui) return;
  // Only this screen's own entry: a duplicate that failed to register must not take the real one out.
  std::erase_if(R().screens, [ui](const auto& e) { return e.second.get() == ui || !e.second; });
}

void UIAnyWhere::OpenPopup(EUIName name) {
  UIBase* ui = Require(name);
  if (ui->IsShow) return;
  ui->Open();
  // Recorded only after Open returns; if it throws, the former current screen stays.
  R().current = ui;
}

void UIAnyWhere::ClosePopup(EUIName name) {
  UIBase* ui = Require(name);
  if (!ui->IsShow) return;
  ui->Close();
  // The current reference is left alone, so after closing the current screen both references name
  // it.
  R().previous = ui;
}

void UIAnyWhere::OpenPopupAndCloseAllPopup(EUIName name) {
  // Copied because the hooks run by the closes may add or remove screens, which would invalidate a
  // loop over the list. Each close also sets previous, so with SETTING and HOME showing in that
  // order, HOME ends as previous.
  std::vector<EUIName> names;
  for (const auto& e : R().screens) names.push_back(e.first);
  for (EUIName n : names) ClosePopup(n);
  OpenPopup(name);
}

void UIAnyWhere::BackToPreviousUIBase() {
  // Both are read before any hook runs, so the swap uses the pair as it stood: current GARAGE and
  // previous HOME become current HOME and previous GARAGE.
  UIBase* current = R().current.get();
  UIBase* previous = R().previous.get();
  if (!current || !previous) {
    engine::Debug::LogWarning("[UIAnyWhere] BackToPreviousUIBase needs a current and a previous screen");
    return;
  }
  current->Close();
  previous->Open();
  R().current = previous;
  R().previous = current;
}

void UIAnyWhere::SetPreviousUI(EUIName name) { R().previous = Require(name); }

void UIAnyWhere::RegisterCallBackUIOpen(EUIName name, engine::HandlerKey key, std::function<void()> callback) {
  Require(name)->OnOpenComplete.Add(key, std::move(callback));
}

void UIAnyWhere::UnRegisterCallBackUIOpen(EUIName name, const engine::HandlerKey& key) {
  // Whether anything was removed is not reported; an unknown key changes nothing, while an unknown
  // screen throws.
  Require(name)->OnOpenComplete.Remove(key);
}

void UIAnyWhere::RegisterCallBackUIClose(EUIName name, engine::HandlerKey key, std::function<void()> callback) {
  Require(name)->OnCloseComplete.Add(key, std::move(callback));
}

void UIAnyWhere::UnRegisterCallBackUIClose(EUIName name, const engine::HandlerKey& key) {
  Require(name)->OnCloseComplete.Remove(key);
}

std::vector<std::pair<EUIName, UIBase*>> UIAnyWhere::allAvailableUIInGames() {
  std::vector<std::pair<EUIName, UIBase*>> out;
  for (const auto& e : R().screens)
    if (UIBase* ui = e.second.get()) out.emplace_back(e.first, ui);
  return out;
}

// Null for an unknown or destroyed screen, where Require would throw.
UIBase* UIAnyWhere::Get(EUIName name) {
  auto it = Find(name);
  return it != R().screens.end() ? it->second.get() : nullptr;
}

// Null when no screen was opened yet or when the one recorded has been destroyed.
UIBase* UIAnyWhere::currentUIBase() { return R().current.get(); }
UIBase* UIAnyWhere::previousUIBase() { return R().previous.get(); }

}  // namespace game
