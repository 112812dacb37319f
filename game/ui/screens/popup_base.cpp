/*
 * Keeps one process-wide list of popups by identifier and opens or closes them through it. A popup
 * enters the list in Awake and leaves it in OnDestroy; between the two, a call by name finds it,
 * runs its hook and then starts its animation. Since no open state is kept, repeated calls run the
 * hook and animation again.
 */
#include "game/ui/screens/popup_base.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "game/ui/screens/ui_errors.h"

namespace game {

namespace {

// A vector keeps registration order, which closing all relies on. The references are weak, so an
// entry can outlive its popup and has to be checked before use.
struct Registry {
  std::vector<std::pair<EPopupName, engine::WeakRef<PopupBase>>> popups;
};

Registry& R() {
  static Registry* r = [] {
    auto* registry = new Registry();
    // The reset assigns over the same object, so the captured pointer stays valid however often it
    // runs.
    engine::Statics::OnReset("game.ui.popups", [registry] { *registry = Registry{}; });
    return registry;
  }();
  return *r;
}

// The iterator points into the live list, so adding or erasing an entry invalidates it. The entry
// found may belong to a popup that is gone.
auto Find(EPopupName name) {
  auto& popups = R().popups;
  return std::find_if(popups.begin(), popups.end(), [name](const auto& e) { return e.first == name; });
}

PopupBase* Require(EPopupName name) {
  auto it = Find(name);
  // An entry whose popup is gone counts as missing, so callers never receive null.
  PopupBase* popup = it != R().popups.end() ? it->second.get() : nullptr;
  if (!popup) throw NullReferenceException("Cant find popup " + ToString(name) + " in available popup in games");
  return popup;
}

}  // namespace

std::string ToString(EPopupName name) {
  switch (name) {
    case EPopupName::RATE:
      return "RATE";
  }
  // Reached by values without an enumerator: 2 gives "2".
  return std::to_string(static_cast<std::int32_t>(name));
}

// ---- PopupBase ----

void PopupBase::Awake() {
  PopupAnyWhere::RegisterPopup(this);  // a duplicate throws here, and the popup stays out
  OnPopupAwake();
}

void PopupBase::OnDestroy() {
  PopupAnyWhere::UnRegisterPopup(this);
  OnPopupDestroy();
}

// The hook comes first; if it throws, the animation does not start and nothing is logged.
void PopupBase::Open() {
  OnPopupOpen();
  if (auto* animation = Animation.get())
    animation->Show(nullptr);
  else
    engine::Debug::LogWarning([&] { return "[PopupAnyWhere] " + ToString(PopupName) + " has no animation"; });
  engine::Debug::Log([&] { return "[PopupAnyWhere] Open " + ToString(PopupName); });
}

void PopupBase::Close() {
  OnPopupClose();
  if (auto* animation = Animation.get())
    animation->Hide(nullptr);
  else
    engine::Debug::LogWarning([&] { return "[PopupAnyWhere] " + ToString(PopupName) + " has no animation"; });
  engine::Debug::Log([&] { return "[PopupAnyWhere] Close " + ToString(PopupName); });
}

// ---- PopupAnyWhere ----

void PopupAnyWhere::RegisterPopup(PopupBase* popup) {
  if (!popup) return;
  auto it = Find(popup->PopupName);
  if (it != R().popups.end()) {
    if (it->second) {
      throw DuplicateKeyException("An item with the same key has already been added. Key: " +
                                  ToString(popup->PopupName));
    }
    // The old popup is gone, so its identifier is free again; the new entry goes to the end of the
    // order.
    R().popups.erase(it);
  }
  R().popups.emplace_back(popup->PopupName, popup);
}

// Entries whose popups are gone are swept out in the same pass.
void PopupAnyWhere::UnRegisterPopup(PopupBase* popup) {
  if (!popup) return;
  // Only this popup's own entry: a duplicate that failed to register must not take the real one out.
  std::erase_if(R().popups, [popup](const auto& e) { return e.second.get() == popup || !e.second; });
}

void PopupAnyWhere::OpenPopup(EPopupName name) { Require(name)->Open(); }

void PopupAnyWhere::ClosePopup(EPopupName name) { Require(name)->Close(); }

void PopupAnyWhere::OpenPopupAndCloseAllPopup(EPopupName name) {
  // The names are copied first because a close hook may create or destroy popups, which would
  // invalidate a loop over the list itself. The popup to open is closed as well, and it is looked
  // up again only after all the closes.
  std::vector<EPopupName> names;
  for (const auto& e : R().popups) names.push_back(e.first);
  for (EPopupName n : names) ClosePopup(n);
  OpenPopup(name);
}

std::vector<std::pair<EPopupName, PopupBase*>> PopupAnyWhere::allAvailablePopupInGames() {
  std::vector<std::pair<EPopupName, PopupBase*>> out;
  for (const auto& e : R().popups)
    if (PopupBase* p = e.second.get()) out.emplace_back(e.first, p);
  return out;
}

// Gives null for a missing popup where Require throws.
PopupBase* PopupAnyWhere::Get(EPopupName name) {
  auto it = Find(name);
  return it != R().popups.end() ? it->second.get() : nullptr;
}

}  // namespace game
