#pragma once
// Panels shown over the current screen and the static registry that opens and closes them by
// identifier, with no open state of its own.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "game/ui/tween_animation/tween_animation_base.h"

namespace game {

// Popup identifiers; the numbers are stored in scene data.
enum class EPopupName : std::int32_t {
  RATE = 1,
};

// The enumerator's name, or its number when the value has none.
std::string ToString(EPopupName name);

// A popup: registers under its identifier when created and leaves the registry when destroyed. Every
// open and close goes through to its hook and animation, shown or not. Fields are scene data.
class PopupBase : public engine::MonoBehaviour {
 public:
  EPopupName PopupName = EPopupName::RATE;
  engine::WeakRef<Kestrum::TweenAnimation::TweenAnimationBase> Animation;

  // The popup's own set-up, then its show animation, without a completion callback.
  void Open();
  // The popup's own tear-down, then its hide animation, without a completion callback.
  void Close();

 protected:
  virtual void OnPopupOpen() = 0;
  virtual void OnPopupClose() = 0;
  virtual void OnPopupAwake() {}
  virtual void OnPopupDestroy() {}

  void Awake() override;
  void OnDestroy() override;
};

// Every popup by identifier, in registration order. It does not own the popups.
class PopupAnyWhere {
 public:
  // Throws DuplicateKeyException when the identifier is taken; the popup is then not registered.
  static void RegisterPopup(PopupBase* popup);
  // Removes the popup's entry, only when that entry is this popup.
  static void UnRegisterPopup(PopupBase* popup);
  // An identifier no popup holds throws NullReferenceException
  // "Cant find popup <name> in available popup in games".
  static void OpenPopup(EPopupName name);
  static void ClosePopup(EPopupName name);
  // Closes every registered popup in registration order, then opens this one.
  static void OpenPopupAndCloseAllPopup(EPopupName name);

  static std::vector<std::pair<EPopupName, PopupBase*>> allAvailablePopupInGames();
  static PopupBase* Get(EPopupName name);
};

}  // namespace game
